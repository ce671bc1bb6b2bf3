/// @file SoundManager.h The game's one sound service: plays sounds by title, switches the music.
#pragma once

#include "Scripts/SoundManager/Sound.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <map>
#include <string>
#include <vector>

namespace eng {
class AudioPlayer;
}

/// Lives on an object that survives scene loads; every player it makes sits on that object, so
/// the music plays on across loads. Muting is the listener volume's job: the first copy sets it
/// from the stored "Sound" when it is created, and the settings panel at each toggle.
class SoundManager : public eng::Behaviour<SoundManager> {
public:
    /// One row of the sound list.
    struct SoundEntry {
        std::string title; ///< key callers use; compared exactly, letter case included
        SoundPtr sound;    ///< the record played for that title
    };

    /// The live service; set by the first copy on creation, never cleared.
    static inline eng::Ref<SoundManager> Instance;

    std::vector<SoundEntry> sounds;                                 ///< the sound list; earlier entries win
    std::map<std::string, eng::Ref<eng::AudioPlayer>> activeSounds; ///< looping players now playing

    void OnCreate() override;

    /// Plays the sound listed under title: once on a fresh player, or as the title's one loop.
    void PlaySound(const std::string& title);
    /// Ends the looping sound of title, if one plays.
    void StopSound(const std::string& title);
    /// Starts the background music when "Music" is 1 (the default), stops it otherwise.
    void UpdateMusicState();
    /// The record of the first entry with this title, or null (with a warning when none matches).
    SoundPtr GetSoundByTitle(const std::string& title) const;

private:
    eng::AudioPlayer& AddPlayer(const Sound& sound, bool loop);
};
