#include "content/SettingsContent.h"

#include "Scripts/GameMechanism/FPSDisplay.h"
#include "Scripts/LevelManager/LevelManager.h"
#include "Scripts/Settings/SettingsPopup.h"
#include "Scripts/UI/UIGlow.h"
#include "content/GameAssets.h"
#include "content/Look.h"
#include "content/SampleGameScene.h"
#include "content/UiKit.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <string>

namespace content {

namespace {

using eng::Vec2;
using eng::Vec4;
using namespace UiKit;

// Above the HUD (0), the tray (1) and the end-of-level popups (10): the panel covers them all.
constexpr int kSettingsCanvasOrder = 20;

const Vec4 kGlowGold{1.0f, 0.85f, 0.25f, 0.1f};

struct Toggle {
    eng::Button* button = nullptr;
    eng::Image* icon = nullptr;
};

/// One row of the panel: the setting's name on the left, its switch on the right. The switch's
/// face is the state icon itself, whose knob and word say on or off without relying on colour.
Toggle ToggleRow(eng::World& world, eng::Object& panel, const std::string& name, const std::string& caption,
                 float y) {
    Label(world, panel, name + "Caption", caption, Vec2(-150.0f, y), Vec2(420.0f, 110.0f), 56.0f,
          look::kPanelText)
        .alignment = eng::TextAlignment::Left;
    eng::Object& o = Node(world, panel, name + "Toggle", Vec2(220.0f, y), Vec2(240.0f, 110.0f));
    Toggle toggle;
    toggle.icon = &Picture(o, "toggle_on");
    toggle.button = &o.AddComponent<eng::Button>();
    return toggle;
}

/// Calls a panel operation while the panel lives; a scene listener outlives nothing it captures.
template <class Op> void Bind(eng::Button& button, SettingsPopup& settings, Op op) {
    eng::Ref<SettingsPopup> ref(&settings);
    button.onClick.AddSceneListener([ref, op] {
        if (SettingsPopup* s = ref.get()) {
            (s->*op)();
        }
    });
}

void GlowOnFastForward(SettingsContent::Parts& out, GameSceneParts& scene) {
    eng::Object* button = scene.level ? scene.level->carFastForwardBtn.get() : nullptr;
    if (button == nullptr) {
        return;
    }
    auto& outline = button->AddComponent<eng::Outline>();
    outline.effectColor = kGlowGold;
    outline.effectDistance = Vec2(8.0f, -8.0f);
    out.fastForwardGlow = &button->AddComponent<UIGlow>();
}

/// The canvas, the panel and its toggles and buttons; the exit home only where there is a home to
/// go back to.
SettingsContent::Parts BuildPanel(eng::World& world, bool withHomeButton) {
    SettingsContent::Parts out;
    eng::Object& canvas = world.CreateObject("SettingsCanvas");
    canvas.AddComponent<eng::RectTransform>();
    canvas.AddComponent<eng::Canvas>().sortOrder = kSettingsCanvasOrder;
    SettingsPopup& settings = canvas.AddComponent<SettingsPopup>();
    settings.on = GameAssets::SpriteAsset("toggle_on");
    settings.off = GameAssets::SpriteAsset("toggle_off");
    out.settings = &settings;

    // The dim backdrop takes every press meant for the HUD while the panel is open.
    eng::Object& root = Stretched(world, canvas, "SettingsPanel");
    Picture(root, "", look::kDim);
    settings.settingsPanel = &root;

    eng::Object& panel = Node(world, root, "Panel", Vec2(0.0f), Vec2(860.0f, 1100.0f));
    Picture(panel, "panel");
    Label(world, panel, "Title", "SETTINGS", Vec2(0.0f, 440.0f), Vec2(700.0f, 130.0f), 80.0f,
          look::kPanelText);

    const Toggle sound = ToggleRow(world, panel, "Sound", "SOUND", 260.0f);
    const Toggle music = ToggleRow(world, panel, "Music", "MUSIC", 110.0f);
    const Toggle vibration = ToggleRow(world, panel, "Vibration", "VIBRATION", -40.0f);
    settings.soundToggleButton = sound.button;
    settings.musicToggleButton = music.button;
    settings.vibrationToggleButton = vibration.button;
    settings.soundIcon = sound.icon;
    settings.musicIcon = music.icon;
    settings.vibrationIcon = vibration.icon;
    Bind(*sound.button, settings, &SettingsPopup::ToggleSound);
    Bind(*music.button, settings, &SettingsPopup::ToggleMusic);
    Bind(*vibration.button, settings, &SettingsPopup::ToggleVibration);

    Bind(LabelledButton(world, panel, "ResumeBtn", "button_green", "RESUME", Vec2(0.0f, -210.0f),
                        Vec2(480.0f, 130.0f)),
         settings, &SettingsPopup::CloseSettings);
    if (withHomeButton) {
        Bind(LabelledButton(world, panel, "HomeBtn", "button_orange", "HOME", Vec2(0.0f, -350.0f),
                            Vec2(480.0f, 130.0f)),
             settings, &SettingsPopup::ExitToHome);
    }

    // The frame-rate display sits on the always-shown canvas, so it measures from the scene's start
    // and keeps counting while the game is frozen; its label shows only inside the open panel.
    FPSDisplay& fps = canvas.AddComponent<FPSDisplay>();
    fps.fpsText = &Label(world, panel, "FpsLabel", "", Vec2(0.0f, -460.0f), Vec2(600.0f, 60.0f), 36.0f,
                         look::kPanelText);
    out.fps = &fps;
    root.SetActive(false);
    return out;
}

} // namespace

SettingsContent::Parts SettingsContent::Build(eng::World& world, GameSceneParts& scene) {
    Parts out = BuildPanel(world, true);
    SettingsPopup& settings = *out.settings;

    eng::Object* openObject = scene.hud ? scene.hud->Find("TopBar/SettingsButton") : nullptr;
    eng::Button* open = openObject ? openObject->GetComponent<eng::Button>() : nullptr;
    if (open != nullptr) {
        Bind(*open, settings, &SettingsPopup::OpenSettings);
    } else {
        eng::Log::Warning("SettingsContent: the HUD has no SettingsButton to open the panel");
    }

    GlowOnFastForward(out, scene);
    return out;
}

SettingsContent::Parts SettingsContent::BuildHomePanel(eng::World& world, eng::Button& open) {
    Parts out = BuildPanel(world, false);
    Bind(open, *out.settings, &SettingsPopup::OpenSettings);
    return out;
}

} // namespace content
