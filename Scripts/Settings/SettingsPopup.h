/// @file SettingsPopup.h The game scene's settings panel: sound, music and vibration, pause, home.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"

namespace eng {
class Button;
class Image;
class Object;
} // namespace eng

/// Every operation is bound to a button of the scene. The three settings are read once when the
/// scene starts and written back, and saved, at each toggle. While the panel is open the time
/// scale is 0, so everything on scaled time stands still.
class SettingsPopup : public eng::Behaviour<SettingsPopup> {
public:
    /// The scene loaded by ExitToHome, in place of every loaded scene.
    static constexpr const char* kHomeSceneName = "HomeScene";

    eng::Ref<eng::Button> soundToggleButton;     ///< bound to ToggleSound by the scene
    eng::Ref<eng::Button> musicToggleButton;     ///< bound to ToggleMusic by the scene
    eng::Ref<eng::Button> vibrationToggleButton; ///< bound to ToggleVibration by the scene
    eng::Ref<eng::Object> settingsPanel;         ///< shown while the settings are open
    eng::Ref<eng::Image> soundIcon;              ///< state icon of the sound toggle
    eng::Ref<eng::Image> musicIcon;              ///< state icon of the music toggle
    eng::Ref<eng::Image> vibrationIcon;          ///< state icon of the vibration toggle
    eng::SpritePtr on;                           ///< icon sprite of a setting that is on
    eng::SpritePtr off;                          ///< icon sprite of a setting that is off

    void OnStart() override;

    void ToggleSound();
    void ToggleMusic();
    void ToggleVibration();
    void OpenSettings();
    void CloseSettings();
    void ExitToHome();

    bool IsSoundOn() const { return isSoundOn; }
    bool IsMusicOn() const { return isMusicOn; }
    bool IsVibrationOn() const { return isVibrationOn; }

private:
    void UpdateUI();
    void UpdateIconSprite(eng::Image* icon, bool isOn);

    bool isSoundOn = true;     ///< the panel's copy of "Sound"
    bool isMusicOn = true;     ///< the panel's copy of "Music"
    bool isVibrationOn = true; ///< the panel's copy of "Vibration"
};
