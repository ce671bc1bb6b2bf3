#include "content/CarContent.h"

#include "Scripts/GameMechanism/CarMovement.h"
#include "Scripts/LevelManager/LevelManager.h"
#include "Scripts/SoundManager/WaterSplash.h"
#include "content/GameAssets.h"
#include "content/Look.h"
#include "content/SampleGameScene.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/ParticleEffect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace content {

namespace {

using eng::Vec2;
using eng::Vec3;
using eng::Vec4;

// The largest board is 9 x 9 cells from the origin; the water reaches well past every edge a car can
// roll off.
const Vec3 kWaterCentre{4.0f, CarContent::kWaterTop - 0.4f, 4.0f};
const Vec3 kWaterSize{40.0f, 0.8f, 40.0f};
// The car meets the trigger a little below the surface; lift the splash up to it.
const Vec3 kSplashOffset{0.0f, 0.25f, 0.0f};

const Vec4 kSplashStart{0.80f, 0.92f, 1.00f, 1.0f};
const Vec4 kSplashEnd{0.35f, 0.60f, 0.95f, 0.0f};

/// Binds a click to a level controller operation; a click after the controller is gone does nothing.
template <class Fn> void Bind(eng::Object* buttonObject, LevelManager& level, Fn action) {
    eng::Button* button = buttonObject ? buttonObject->GetComponent<eng::Button>() : nullptr;
    if (button == nullptr) {
        return;
    }
    button->onClick.AddSceneListener([controller = eng::Ref<LevelManager>(&level), action] {
        if (controller) {
            action(*controller);
        }
    });
}

eng::Object& UiNode(eng::World& world, eng::Object& parent, const char* name, Vec2 anchorMin, Vec2 anchorMax,
                    Vec2 size) {
    eng::Object& o = world.CreateObject(name, &parent);
    auto& rect = o.AddComponent<eng::RectTransform>();
    rect.anchorMin = anchorMin;
    rect.anchorMax = anchorMax;
    rect.pivot = Vec2(0.5f);
    rect.sizeDelta = size;
    return o;
}

/// A dimmed screen over the board's place with one button that resumes play. It lies on the popup
/// canvas, so it takes every press while it shows.
eng::Object* MakePausePanel(eng::World& world, const GameSceneParts& scene) {
    eng::Object* canvas = scene.popups != nullptr ? scene.popups : scene.hud;
    if (canvas == nullptr) {
        return nullptr;
    }
    eng::Object& panel = UiNode(world, *canvas, "PausePanel", Vec2(0.0f), Vec2(1.0f), Vec2(0.0f));
    panel.AddComponent<eng::Image>().color = look::kDim;

    eng::Object& caption = UiNode(world, panel, "Caption", Vec2(0.5f), Vec2(0.5f), Vec2(700, 160));
    caption.GetComponent<eng::RectTransform>()->anchoredPosition = Vec2(0, 220);
    auto& text = caption.AddComponent<eng::Text>();
    text.text = "PAUSED";
    text.fontSize = 96;
    text.bold = true;
    text.color = look::kHudText;

    eng::Object& resume = UiNode(world, panel, "ResumeButton", Vec2(0.5f), Vec2(0.5f), Vec2(420, 160));
    auto& face = resume.AddComponent<eng::Image>();
    face.sprite = GameAssets::SpriteAsset("button_green");
    resume.AddComponent<eng::Button>();
    eng::Object& label = UiNode(world, resume, "Label", Vec2(0.0f), Vec2(1.0f), Vec2(0.0f));
    auto& labelText = label.AddComponent<eng::Text>();
    labelText.text = "RESUME";
    labelText.fontSize = 56;
    labelText.bold = true;
    labelText.color = look::kHudText;

    panel.SetActive(false);
    return &panel;
}

void BindButtons(const GameSceneParts& scene, eng::Object* pausePanel) {
    if (scene.level == nullptr) {
        return;
    }
    LevelManager& level = *scene.level;
    const eng::Ref<eng::Object> panel(pausePanel);

    Bind(level.pauseButton.get(), level, [panel](LevelManager& lm) {
        lm.IsGamePaused(true);
        if (panel) {
            panel->SetActive(true);
        }
    });
    if (pausePanel != nullptr) {
        Bind(pausePanel->Find("ResumeButton"), level, [panel](LevelManager& lm) {
            if (panel) {
                panel->SetActive(false);
            }
            lm.IsGamePaused(false);
        });
    }
    if (level.carControllerButton) {
        Bind(&level.carControllerButton->object(), level, [](LevelManager& lm) { lm.CarController(); });
    }
    Bind(level.carFastForwardBtn.get(), level, [](LevelManager& lm) { lm.OnCarFastForwardClicked(); });
    if (scene.hud != nullptr) {
        Bind(scene.hud->Find("TopBar/ShopButton"), level, [](LevelManager& lm) { lm.OpenShop(); });
    }
}

/// A burst of spray. It stays a shown scene object that never plays: the water copies it for each
/// splash, and the copies play.
eng::Object& MakeSplash(eng::World& world, eng::Object& water) {
    eng::Object& splash = world.CreateObject("Splash", &water);
    auto& effect = splash.AddComponent<eng::ParticleEffect>();
    effect.count = 40;
    effect.startColor = kSplashStart;
    effect.endColor = kSplashEnd;
    effect.lifetime = 0.8f;
    effect.speed = 2.5f;
    effect.size = 0.12f;
    effect.gravity = 6.0f;
    effect.playOnAwake = false;
    return splash;
}

} // namespace

void CarContent::MakeDrivable(eng::Object& carTemplate) {
    CarMovement* car = carTemplate.GetComponent<CarMovement>();
    if (car == nullptr) {
        car = &carTemplate.AddComponent<CarMovement>();
    }
    if (!car->carTransform) {
        car->carTransform = &carTemplate;
    }
    carTemplate.tag = WaterSplash::kCarTag;
    if (carTemplate.GetComponent<eng::Collider>() == nullptr) {
        auto& box = carTemplate.AddComponent<eng::BoxCollider>();
        box.size = Vec3(0.36f, 0.3f, 0.56f);
        box.center = Vec3(0.0f, 0.2f, 0.0f);
    }
}

CarContent::Parts CarContent::Build(eng::World& world, const GameAssets& assets,
                                    const GameSceneParts& scene) {
    Parts parts;
    if (assets.car) {
        MakeDrivable(*assets.car);
    }

    eng::Object& water = world.CreateObject("WaterTrigger");
    water.transform().localPosition = kWaterCentre;
    auto& trigger = water.AddComponent<eng::BoxCollider>();
    trigger.size = kWaterSize;
    trigger.isTrigger = true;
    auto& splash = water.AddComponent<WaterSplash>();
    splash.splashOffset = kSplashOffset;
    eng::Object& effect = MakeSplash(world, water);
    splash.splashPrefab = &effect;
    parts.water = &splash;
    parts.splashTemplate = &effect;

    parts.pausePanel = MakePausePanel(world, scene);
    BindButtons(scene, parts.pausePanel);
    return parts;
}

} // namespace content
