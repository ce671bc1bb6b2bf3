/// @file NullAudioOutput.h An audio output without a device that records every call for tests.
#pragma once

#include "engine/core/AudioOutput.h"

#include <string>
#include <string_view>
#include <vector>

namespace eng {

class NullAudioOutput : public AudioOutput {
public:
    enum class EventKind { Play, Stop, Volume, Listener };

    struct Event {
        EventKind kind = EventKind::Play;
        int voice = 0;               ///< 0 for listener changes
        std::string clip;            ///< clip name of the voice
        float volume = 0.0f;         ///< the voice's own volume (the listener's, for Listener)
        bool loop = false;           ///< for Play
        float listenerVolume = 1.0f; ///< in force when the event happened
        double time = 0.0;           ///< scaled seconds since boot
        double realTime = 0.0;       ///< real seconds since boot
    };

    void Play(int voice, const AudioClip& clip, float volume, bool loop) override;
    void Stop(int voice) override;
    void SetVolume(int voice, float volume) override;
    void SetListenerVolume(float volume) override;

    const std::vector<Event>& events() const { return events_; }
    std::vector<Event> Plays() const;
    int PlayCount(std::string_view clip) const;
    int StopCount(std::string_view clip) const;
    /// Names of the clips sounding now, in the order they began: played, not stopped, and either
    /// looping or within their length.
    std::vector<std::string> Sounding() const;
    float listenerVolume() const { return listener_; }
    void Clear() { events_.clear(); }

private:
    struct VoiceInfo {
        int voice;
        std::string clip;
        float length;
        bool loop;
        double started;
        bool stopped;
    };
    Event Make(EventKind kind, int voice, float volume) const;
    const VoiceInfo* Find(int voice) const;

    std::vector<Event> events_;
    std::vector<VoiceInfo> voices_;
    float listener_ = 1.0f;
};

} // namespace eng
