/// @file AudioPlayer.h Plays one clip at a time on its object, once or in a loop.
#pragma once

#include "engine/core/AudioClip.h"
#include "engine/core/Component.h"

namespace eng {

/// Sound runs on real time: it goes on while the time scale is 0. Hiding or destroying the player
/// stops it. The clip, volume and loop flag are read at Play; volume changes also reach a voice
/// that plays. A copy starts silent.
class AudioPlayer final : public Behaviour<AudioPlayer> {
public:
    AudioClipPtr clip;   ///< what Play plays
    float volume = 1.0f; ///< 0..1, scaled by the listener volume
    bool loop = false;   ///< repeats until stopped

    /// Starts the clip from its beginning (again, if it was playing). Without a clip, or while
    /// the object is hidden, nothing plays.
    void Play();
    void Stop();
    /// Playing until stopped (loops), or until the clip's length has passed in real time.
    bool isPlaying() const;
    /// Real seconds since the current play began; 0 when silent.
    float time() const;

    void OnHide() override;

private:
    friend class Audio;
    struct Voice {
        int id = 0;           ///< 0 = silent
        double started = 0.0; ///< real time at Play
        float length = 0.0f;  ///< of the clip at Play
        bool loop = false;    ///< at Play
        float sentVolume = 0.0f;
        Voice() = default;
        Voice(const Voice&) {}
        Voice& operator=(const Voice&) { return *this; }
    };
    Voice voice_;
};

} // namespace eng
