/*
 * Hands play and stop to the shared Audio service and derives the playing state and time from the
 * voice's start on the real-time clock.
 */
#include "engine/audio/AudioPlayer.h"

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"

namespace eng {

void AudioPlayer::Play() {
    Audio::Get().Start(*this);
}

void AudioPlayer::Stop() {
    Audio::Get().Stop(*this);
}

bool AudioPlayer::isPlaying() const {
    if (voice_.id == 0) {
        return false;
    }
    // A 2 s clip started at 5.0 is over at exactly 7.0.
    return voice_.loop || Audio::Get().Now() - voice_.started < static_cast<double>(voice_.length);
}

float AudioPlayer::time() const {
    return isPlaying() ? static_cast<float>(Audio::Get().Now() - voice_.started) : 0.0f;
}

void AudioPlayer::OnHide() {
    // Without a current engine there is no Audio service to reach.
    if (Engine::HasCurrent()) {
        Audio::Get().Stop(*this);
    }
}

} // namespace eng
