/// @file PlayerSettings.h The player's sound, music and vibration switches as the store keeps them.
#pragma once

/// Each switch is an integer key: exactly 1 is on, any other value off, and an absent key on, as the
/// settings panel shows it on a fresh install. Every reader goes through here, so that what the
/// panel shows is what the game does.
class PlayerSettings {
public:
    static bool IsSoundOn();
    static bool IsMusicOn();
    static bool IsVibrationOn();

    /// Sets the listener volume, which every player obeys, music included: full or silent.
    static void ApplySound(bool on);
    /// Applies the stored "Sound", once when the game starts.
    static void ApplyStoredSound();
    /// One short buzz when vibration is on.
    static void VibrateIfEnabled();
};
