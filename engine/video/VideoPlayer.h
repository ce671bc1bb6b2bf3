/// @file VideoPlayer.h Plays a clip into an image: prepare, play, stop, length.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/video/VideoClip.h"

namespace eng {

class Image;

/// Like a decoder, the player is not ready the moment it is asked to play: Play() starts the
/// preparation, which ends at a later update, and playback begins then. Playback runs on scaled
/// time and draws the current frame into targetImage.
class VideoPlayer final : public Behaviour<VideoPlayer> {
public:
    VideoClipPtr clip;      ///< what is played; without one the player never becomes prepared
    Ref<Image> targetImage; ///< where frames are drawn; may be absent
    bool isLooping = true;  ///< start again at the end instead of stopping on the last frame
    int prepareUpdates = 1; ///< updates that preparation takes

    /// Starts preparing; does nothing when already prepared or preparing.
    void Prepare();
    /// Prepares if needed, then plays from the current time once prepared.
    void Play();
    /// Stops and rewinds; the clip stays prepared.
    void Stop();

    bool isPrepared() const { return prepared_; }
    bool isPlaying() const { return playing_; }
    /// The clip's length in seconds; 0 without a clip.
    double length() const { return clip ? clip->length() : 0.0; }
    /// Seconds played so far.
    double time() const { return time_; }
    /// Index of the frame shown, or -1 before the first one.
    int frame() const { return frame_; }

    void OnUpdate() override;

private:
    void ShowFrame(int index);

    bool preparing_ = false;
    bool prepared_ = false;
    bool playRequested_ = false;
    bool playing_ = false;
    int updatesLeft_ = 0;
    double time_ = 0.0;
    int frame_ = -1;
};

} // namespace eng
