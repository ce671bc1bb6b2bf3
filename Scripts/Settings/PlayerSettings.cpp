/*
 * Reads the sound, music and vibration switches from the store at each call, so a changed setting
 * counts at the next query. Sound acts through the listener's volume.
 */
#include "Scripts/Settings/PlayerSettings.h"

#include "Scripts/LevelManager/PrefKeys.h"
#include "engine/audio/Audio.h"
#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/core/Preferences.h"

namespace {

constexpr int kOn = 1;

// A missing key counts as on; a stored value other than 1, such as 0 or 2, counts as off.
bool IsOn(const char* key) {
    return eng::Engine::Current().prefs().GetInt(key, kOn) == kOn;
}

} // namespace

bool PlayerSettings::IsSoundOn() {
    return IsOn(PrefKeys::Sound);
}

bool PlayerSettings::IsMusicOn() {
    return IsOn(PrefKeys::Music);
}

bool PlayerSettings::IsVibrationOn() {
    return IsOn(PrefKeys::Vibration);
}

void PlayerSettings::ApplySound(bool on) {
    eng::Audio::Get().SetListenerVolume(on ? 1.0f : 0.0f);
}

void PlayerSettings::ApplyStoredSound() {
    ApplySound(IsSoundOn());
}

void PlayerSettings::VibrateIfEnabled() {
    if (IsVibrationOn()) {
        eng::Engine::Current().device().Vibrate();
    }
}
