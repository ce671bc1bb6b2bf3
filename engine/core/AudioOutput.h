/// @file AudioOutput.h What a backend implements to make sound: voices started, stopped and mixed.
#pragma once

#include "engine/core/AudioClip.h"

namespace eng {

/// One voice per play of a player. The engine keeps time and says when voices end by a stop;
/// a one-shot voice that runs out on its own needs no call.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    /// Starts the clip on a new voice; volume is the player's own (0..1), before the listener's.
    virtual void Play(int voice, const AudioClip& clip, float volume, bool loop) = 0;
    virtual void Stop(int voice) = 0;
    /// A playing voice's own volume changed.
    virtual void SetVolume(int voice, float volume) = 0;
    /// The listener volume (0..1) that scales every voice.
    virtual void SetListenerVolume(float volume) = 0;
};

} // namespace eng
