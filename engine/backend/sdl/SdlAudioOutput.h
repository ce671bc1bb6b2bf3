/// @file SdlAudioOutput.h The engine's sound output through SDL2_mixer: one mixer channel per voice.
#pragma once

#include "engine/core/AudioOutput.h"

#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

struct Mix_Chunk;

namespace eng {

class SdlAudioOutput : public AudioOutput {
public:
    /// Opens the audio device (44.1 kHz stereo); ok() is false when there is none.
    explicit SdlAudioOutput(std::filesystem::path assetDirectory, int channels = 32);
    ~SdlAudioOutput() override;
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    bool ok() const { return ok_; }

    void Play(int voice, const AudioClip& clip, float volume, bool loop) override;
    void Stop(int voice) override;
    void SetVolume(int voice, float volume) override;
    void SetListenerVolume(float volume) override;

    /// Whether the voice is still sounding on its channel.
    bool IsPlaying(int voice) const;
    /// Mixer volume 0..128 of the voice's channel, or -1 when it has none.
    int ChannelVolume(int voice) const;
    /// Channels sounding now, over every voice.
    int PlayingCount() const;
    std::size_t loadedClips() const { return chunks_.size(); }

private:
    Mix_Chunk* Load(const std::string& path);
    int ChannelOf(int voice) const;
    void ApplyVolume(int channel, float volume);

    std::filesystem::path assetDirectory_;
    bool ok_ = false;
    float listener_ = 1.0f;
    std::unordered_map<std::string, Mix_Chunk*> chunks_;
    struct ChannelVoice {
        int voice = 0;       ///< 0 = free
        float volume = 1.0f; ///< the player's own
    };
    std::vector<ChannelVoice> channels_;
};

} // namespace eng
