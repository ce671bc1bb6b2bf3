#include "Scripts/SoundManager/SoundManager.h"

#include "Scripts/Settings/PlayerSettings.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace {

constexpr const char* kMusicTitle = "BackgroundSound";

} // namespace

void SoundManager::OnCreate() {
    if (Instance && Instance.get() != this) {
        // A later scene brought its own copy; the first one keeps playing.
        object().world().Destroy(object());
        return;
    }
    Instance = this;
    object().world().MarkPersistent(object());
    // Created once, at the first scene with sound: the stored mute holds from the first click on.
    PlayerSettings::ApplyStoredSound();
}

SoundPtr SoundManager::GetSoundByTitle(const std::string& title) const {
    for (const SoundEntry& entry : sounds) {
        if (entry.title == title) {
            return entry.sound;
        }
    }
    eng::Log::Warning("Sound with title '" + title + "' not found!");
    return nullptr;
}

void SoundManager::PlaySound(const std::string& title) {
    const SoundPtr sound = GetSoundByTitle(title);
    if (!sound) {
        eng::Log::Info("Sound null");
        return;
    }
    if (!sound->loop) {
        // Each call gets a player of its own, so a one-shot can overlap itself. Without a clip
        // nothing sounds and the player goes at once.
        eng::AudioPlayer& player = AddPlayer(*sound, false);
        const float length = sound->clip ? sound->clip->length : 0.0f;
        object().world().Destroy(player, length);
        return;
    }
    if (activeSounds.count(title) != 0 && activeSounds[title]) {
        return; // the loop goes on; it is not restarted
    }
    activeSounds[title] = &AddPlayer(*sound, true);
}

void SoundManager::StopSound(const std::string& title) {
    auto it = activeSounds.find(title);
    if (it == activeSounds.end()) {
        return;
    }
    if (eng::AudioPlayer* player = it->second.get()) {
        player->Stop();
        object().world().Destroy(*player);
    }
    activeSounds.erase(it);
}

void SoundManager::UpdateMusicState() {
    if (PlayerSettings::IsMusicOn()) {
        PlaySound(kMusicTitle);
    } else {
        StopSound(kMusicTitle);
    }
}

eng::AudioPlayer& SoundManager::AddPlayer(const Sound& sound, bool loop) {
    eng::AudioPlayer& player = object().AddComponent<eng::AudioPlayer>();
    player.clip = sound.clip;
    player.volume = sound.volume;
    player.loop = loop;
    player.Play();
    return player;
}
