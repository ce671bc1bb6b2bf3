#include "Scripts/Settings/SettingsPopup.h"

#include "Scripts/LevelManager/PrefKeys.h"
#include "Scripts/Settings/PlayerSettings.h"
#include "Scripts/SoundManager/SoundManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Preferences.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"

namespace {

void PlayButtonSound() {
    if (SoundManager::Instance) {
        SoundManager::Instance->PlaySound("ButtonSound");
    }
}

/// Flips a setting and stores it as 1 or 0, saved at once.
bool FlipAndStore(bool& flag, const char* key) {
    flag = !flag;
    eng::Preferences& prefs = eng::Engine::Current().prefs();
    prefs.SetInt(key, flag ? 1 : 0);
    prefs.Save();
    return flag;
}

} // namespace

void SettingsPopup::OnStart() {
    // The listener volume already follows "Sound": the sound service applied it at launch.
    isSoundOn = PlayerSettings::IsSoundOn();
    isMusicOn = PlayerSettings::IsMusicOn();
    isVibrationOn = PlayerSettings::IsVibrationOn();
    UpdateUI();
}

void SettingsPopup::ToggleSound() {
    // The click starts while the old volume still holds, so turning sound off still clicks.
    PlayButtonSound();
    PlayerSettings::ApplySound(FlipAndStore(isSoundOn, PrefKeys::Sound));
    UpdateUI();
}

void SettingsPopup::ToggleMusic() {
    PlayButtonSound();
    FlipAndStore(isMusicOn, PrefKeys::Music);
    if (SoundManager::Instance) {
        SoundManager::Instance->UpdateMusicState();
    }
    UpdateUI();
}

void SettingsPopup::ToggleVibration() {
    PlayButtonSound();
    FlipAndStore(isVibrationOn, PrefKeys::Vibration);
    UpdateUI();
}

void SettingsPopup::OpenSettings() {
    if (eng::Object* panel = settingsPanel.get()) {
        panel->SetActive(true);
    }
    UpdateUI();
    eng::Time::Get().timeScale = 0.0f;
}

void SettingsPopup::CloseSettings() {
    if (eng::Object* panel = settingsPanel.get()) {
        panel->SetActive(false);
    }
    eng::Time::Get().timeScale = 1.0f;
}

void SettingsPopup::ExitToHome() {
    PlayButtonSound();
    // The time scale outlives the scene: the home screen must not start frozen.
    eng::Time::Get().timeScale = 1.0f;
    object().world().LoadScene(kHomeSceneName, eng::LoadMode::Single);
}

void SettingsPopup::UpdateUI() {
    UpdateIconSprite(soundIcon.get(), isSoundOn);
    UpdateIconSprite(musicIcon.get(), isMusicOn);
    UpdateIconSprite(vibrationIcon.get(), isVibrationOn);
}

void SettingsPopup::UpdateIconSprite(eng::Image* icon, bool isOn) {
    if (icon != nullptr) {
        icon->sprite = isOn ? on : off;
    }
}
