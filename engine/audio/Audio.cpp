/*
 * Gives players numbered voices and tells the current output what to play, stop or change. A
 * voice's state lives in its AudioPlayer, while active_ lists the players that hold one; Start,
 * Stop and Update keep the two in step. The end of a clip is worked out from the engine's real
 * time, not reported by the output.
 */
#include "engine/audio/Audio.h"

#include "engine/audio/AudioPlayer.h"
#include "engine/backend/null/NullAudioOutput.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <algorithm>

namespace eng {

Audio::Audio(Engine& engine) : engine_(&engine), output_(std::make_unique<NullAudioOutput>()) {
    // Never removed: the engine drops its systems before its facilities.
    engine.AddSystem(FramePhase::Update, [this] { Update(); });
}

Audio::~Audio() = default;

Audio& Audio::Get() {
    return Engine::Current().Service<Audio>();
}

double Audio::Now() const {
    return engine_->time().unscaledTime;
}

void Audio::SetListenerVolume(float volume) {
    listenerVolume_ = std::clamp(volume, 0.0f, 1.0f);
    output_->SetListenerVolume(listenerVolume_);
}

void Audio::SetOutput(std::unique_ptr<AudioOutput> output) {
    if (!output) {
        output = std::make_unique<NullAudioOutput>();
    }
    output_ = std::move(output);
    // A new output knows nothing of earlier volume calls, so the stored level is passed on at
    // once.
    output_->SetListenerVolume(listenerVolume_);
}

std::vector<AudioPlayer*> Audio::PlayingPlayers() const {
    std::vector<AudioPlayer*> out;
    for (AudioPlayer* p : active_) {
        if (p->isPlaying()) {
            out.push_back(p);
        }
    }
    return out;
}

void Audio::Start(AudioPlayer& player) {
    // A player holds one voice, so the old one must end before its id is overwritten. This comes
    // before the clip check, so playing without a clip also silences the player.
    Stop(player);
    if (!player.clip) {
        return;
    }
    if (player.destroyed() || !player.object().activeInHierarchy()) {
        Log::Warning("AudioPlayer on '" + player.object().name + "' cannot play while hidden");
        return;
    }
    auto& v = player.voice_;
    v.id = nextVoice_++;
    v.started = Now();
    v.length = player.clip->length;
    v.loop = player.loop;
    v.sentVolume = player.volume;
    active_.push_back(&player);
    output_->Play(v.id, *player.clip, std::clamp(player.volume, 0.0f, 1.0f), player.loop);
}

void Audio::Stop(AudioPlayer& player) {
    auto& v = player.voice_;
    if (v.id == 0) {
        return;
    }
    // Asked before the id is cleared, since isPlaying reads it. A voice that has run past its
    // length gets no stop call.
    if (player.isPlaying()) {
        output_->Stop(v.id);
    }
    v.id = 0;
    std::erase(active_, &player);
}

void Audio::Update() {
    // Walks a copy, because the loop erases from active_.
    for (AudioPlayer* p : std::vector<AudioPlayer*>(active_)) {
        auto& v = p->voice_;
        if (!p->isPlaying()) {
            v.id = 0; // ran out on its own
            std::erase(active_, p);
            continue;
        }
        if (p->volume != v.sentVolume) {
            // Keeps the unclamped value: a volume of 1.5 is sent once as 1.0, whereas storing 1.0
            // would make it differ again every frame.
            v.sentVolume = p->volume;
            output_->SetVolume(v.id, std::clamp(p->volume, 0.0f, 1.0f));
        }
    }
}

} // namespace eng
