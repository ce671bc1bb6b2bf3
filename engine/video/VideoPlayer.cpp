/*
 * Steps a clip through time and puts the matching frame's sprite into an image. Play() records the
 * request, and OnUpdate() counts the preparation down and then advances time_. The frame index is
 * worked out anew from time_ at each step, so a slow update skips frames instead of slowing the
 * clip.
 */
#include "engine/video/VideoPlayer.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace eng {

void VideoPlayer::Prepare() {
    if (prepared_ || preparing_) {
        return;
    }
    if (!clip) {
        Log::Warning("VideoPlayer: no clip to prepare");
        return;
    }
    preparing_ = true;
    updatesLeft_ = std::max(prepareUpdates, 0);
    // A count of zero or less makes the player ready inside this call, so Play() shows a frame at
    // once.
    if (updatesLeft_ == 0) {
        preparing_ = false;
        prepared_ = true;
    }
}

void VideoPlayer::Play() {
    playRequested_ = true;
    Prepare();
    if (prepared_) {
        playing_ = true;
        ShowFrame(static_cast<int>(std::floor(time_ * clip->frameRate)));
    }
}

void VideoPlayer::Stop() {
    playRequested_ = false;
    playing_ = false;
    time_ = 0.0;
    frame_ = -1;
}

void VideoPlayer::OnUpdate() {
    if (preparing_ && --updatesLeft_ <= 0) {
        preparing_ = false;
        prepared_ = true;
        if (playRequested_) {
            playing_ = true;
            ShowFrame(0);
            return; // the first frame is shown for a whole update
        }
    }
    if (!playing_ || !clip || clip->frames.empty()) {
        return;
    }
    time_ += Time::Get().deltaTime;
    const double len = clip->length();
    if (time_ >= len) {
        if (isLooping && len > 0.0) {
            // Keeps the overshoot, so loops do not drift: a 2 s clip at 2.05 s goes on from 0.05
            // s.
            time_ = std::fmod(time_, len);
        } else {
            time_ = len;
            playing_ = false;
            playRequested_ = false;
            ShowFrame(static_cast<int>(clip->frames.size()) - 1);
            return;
        }
    }
    ShowFrame(static_cast<int>(std::floor(time_ * clip->frameRate)));
}

void VideoPlayer::ShowFrame(int index) {
    if (!clip || clip->frames.empty()) {
        return;
    }
    // When time_ equals the length, the computed index is one past the last frame.
    index = std::clamp(index, 0, static_cast<int>(clip->frames.size()) - 1);
    frame_ = index;
    if (Image* image = targetImage.get()) {
        image->sprite = clip->frames[static_cast<std::size_t>(index)];
    }
}

} // namespace eng
