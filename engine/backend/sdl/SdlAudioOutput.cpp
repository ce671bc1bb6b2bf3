/*
 * Plays the engine's voices on SDL_mixer channels. Play loads a clip through a cache keyed by
 * path, lets the mixer pick a channel and writes the voice number into that channel's slot; the
 * other per-voice calls search the slots to find the channel again. If the constructor could not
 * open the device, the slot table stays empty, so lookups find nothing and the calls have no
 * effect. Loudness is the voice's volume times the listener's, so both are stored and the product
 * is set again when either changes.
 */
#include "engine/backend/sdl/SdlAudioOutput.h"

#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace eng {

SdlAudioOutput::SdlAudioOutput(std::filesystem::path assetDirectory, int channels)
    : assetDirectory_(std::move(assetDirectory)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("No audio device: ") + SDL_GetError());
        return;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        Log::Warning(std::string("No audio device: ") + Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix_AllocateChannels(channels);
    channels_.resize(static_cast<std::size_t>(channels));
    ok_ = true;
}

SdlAudioOutput::~SdlAudioOutput() {
    if (!ok_) {
        return;
    }
    // Playback halts before the chunks it reads are freed, and the chunks go before the mixer
    // closes.
    Mix_HaltChannel(-1);
    for (auto& [path, chunk] : chunks_) {
        if (chunk != nullptr) {
            Mix_FreeChunk(chunk);
        }
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudioOutput::Load(const std::string& path) {
    auto it = chunks_.find(path);
    if (it != chunks_.end()) {
        return it->second;
    }
    std::filesystem::path file(path);
    if (!file.is_absolute()) {
        file = assetDirectory_ / file;
    }
    Mix_Chunk* chunk = Mix_LoadWAV(file.string().c_str());
    if (chunk == nullptr) {
        Log::Warning("Sound not found: " + file.string());
    }
    // A failed load is stored as null too, so a missing file is searched for and warned about
    // once, not on each Play.
    chunks_.emplace(path, chunk);
    return chunk;
}

int SdlAudioOutput::ChannelOf(int voice) const {
    // Free slots hold voice 0, so real voices need nonzero numbers: a search for 0 would return
    // the first free channel.
    for (std::size_t i = 0; i < channels_.size(); ++i) {
        if (channels_[i].voice == voice) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void SdlAudioOutput::ApplyVolume(int channel, float volume) {
    const float v = std::clamp(volume, 0.0f, 1.0f) * std::clamp(listener_, 0.0f, 1.0f);
    // With volume 0.5 and listener 0.5, v is 0.25 and the channel is set to 32 of 128.
    Mix_Volume(channel, static_cast<int>(std::lround(v * MIX_MAX_VOLUME)));
}

void SdlAudioOutput::Play(int voice, const AudioClip& clip, float volume, bool loop) {
    if (!ok_ || clip.path.empty()) {
        return;
    }
    Mix_Chunk* chunk = Load(clip.path);
    if (chunk == nullptr) {
        return;
    }
    // The first -1 asks for any free channel; a loop count of -1 repeats until stopped, and 0
    // plays the clip once.
    const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0) {
        Log::Warning("No free sound channel for " + clip.name);
        return;
    }
    // The channel may have carried an older voice that ran out by itself.
    channels_[static_cast<std::size_t>(channel)] = ChannelVoice{voice, volume};
    ApplyVolume(channel, volume);
}

void SdlAudioOutput::Stop(int voice) {
    const int channel = ChannelOf(voice);
    if (channel < 0) {
        return;
    }
    Mix_HaltChannel(channel);
    channels_[static_cast<std::size_t>(channel)] = ChannelVoice{};
}

void SdlAudioOutput::SetVolume(int voice, float volume) {
    const int channel = ChannelOf(voice);
    if (channel < 0) {
        return;
    }
    // The slot keeps the voice's own volume, without the listener's share, so SetListenerVolume
    // can work out the product afresh.
    channels_[static_cast<std::size_t>(channel)].volume = volume;
    ApplyVolume(channel, volume);
}

void SdlAudioOutput::SetListenerVolume(float volume) {
    listener_ = volume;
    for (std::size_t i = 0; i < channels_.size(); ++i) {
        if (channels_[i].voice != 0) {
            ApplyVolume(static_cast<int>(i), channels_[i].volume);
        }
    }
}

bool SdlAudioOutput::IsPlaying(int voice) const {
    const int channel = ChannelOf(voice);
    return channel >= 0 && Mix_Playing(channel) != 0;
}

int SdlAudioOutput::PlayingCount() const {
    return ok_ ? Mix_Playing(-1) : 0;
}

int SdlAudioOutput::ChannelVolume(int voice) const {
    const int channel = ChannelOf(voice);
    // Passing -1 as the volume reads the current value without changing it.
    return channel < 0 ? -1 : Mix_Volume(channel, -1);
}

} // namespace eng
