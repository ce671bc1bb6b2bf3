/// @file Audio.h The engine's audio facility: the listener volume and the voices of every player.
#pragma once

#include "engine/core/AudioOutput.h"

#include <memory>
#include <vector>

namespace eng {

class AudioPlayer;
class Engine;

/// Engine::Service. Owns the output that makes sound; until a backend installs its own, a
/// NullAudioOutput records what would have played.
class Audio {
public:
    explicit Audio(Engine& engine);
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    static Audio& Get();

    /// Scales every player, music included; clamped to 0..1. Starts at 1.
    float listenerVolume() const { return listenerVolume_; }
    void SetListenerVolume(float volume);

    AudioOutput& output() { return *output_; }
    /// Installs a backend's output; do it before anything plays (voices in flight stay on the old one).
    void SetOutput(std::unique_ptr<AudioOutput> output);

    /// Players whose voice is sounding now.
    std::vector<AudioPlayer*> PlayingPlayers() const;

    /// Real seconds since boot, the clock of every voice.
    double Now() const;

private:
    friend class AudioPlayer;
    void Start(AudioPlayer& player);
    void Stop(AudioPlayer& player);
    /// Each frame: drops voices that ran out and passes on volume changes.
    void Update();

    Engine* engine_;
    std::unique_ptr<AudioOutput> output_;
    std::vector<AudioPlayer*> active_;
    float listenerVolume_ = 1.0f;
    int nextVoice_ = 1;
};

} // namespace eng
