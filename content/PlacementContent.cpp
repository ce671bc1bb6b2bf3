#include "content/PlacementContent.h"

#include "Scripts/Camera/GridMapCameraController.h"
#include "Scripts/GameMechanism/HintSystem.h"
#include "Scripts/GameMechanism/ObjectViewer.h"
#include "Scripts/GameMechanism/PlacementManager.h"
#include "Scripts/LevelManager/LevelManager.h"
#include "content/GameAssets.h"
#include "content/Look.h"
#include "content/SampleGameScene.h"
#include "engine/core/Engine.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace content {

namespace {

using eng::Vec2;

/// The engine keeps the button template for every later load of the scene.
struct Templates {
    eng::Ref<eng::Object> button;
};

// The tray's three slots, in canvas units.
const Vec2 kSlotSize{180.0f, 180.0f};
constexpr float kSlotSpacing = 30.0f;

/// Lays the tray's buttons out in one row, left to right in slot order.
eng::Object& TraySlots(eng::World& world, eng::Object& trayCanvas) {
    eng::Object* slots = trayCanvas.Find("Tray");
    if (slots == nullptr) {
        slots = &world.CreateObject("Tray", &trayCanvas);
        auto& rect = slots->AddComponent<eng::RectTransform>();
        rect.anchorMin = rect.anchorMax = rect.pivot = Vec2(0.5f, 0.0f);
        rect.anchoredPosition = Vec2(0.0f, 60.0f);
        rect.sizeDelta = Vec2(600.0f, 220.0f);
    }
    auto& grid = slots->AddComponent<eng::GridLayout>();
    grid.cellSize = kSlotSize;
    grid.spacing = Vec2(kSlotSpacing, 0.0f);
    grid.constraint = eng::GridConstraint::FixedRowCount;
    grid.constraintCount = 1;
    grid.padding.top = 20;
    return *slots;
}

} // namespace

eng::Object& PlacementContent::ButtonTemplate(eng::World& world) {
    // One template per engine: the scene is built again for every level, the template is not.
    eng::Ref<eng::Object>& button = eng::Engine::Current().Service<Templates>().button;
    if (!button) {
        eng::Object& root = world.CreateTemplate(kButtonName);
        auto& rect = root.AddComponent<eng::RectTransform>();
        rect.sizeDelta = kSlotSize;
        // The icon is the button's face: the tray shows the tile's icon on the first image it finds.
        root.AddComponent<eng::Image>();
        root.AddComponent<eng::Button>();
        button = &root;
    }
    return *button;
}

PlacementContent::Parts PlacementContent::Build(eng::World& world, const GameAssets& assets,
                                                const GameSceneParts& scene) {
    Parts parts;

    eng::Object& placementObject = world.CreateObject("PlacementManager");
    auto& placement = placementObject.AddComponent<PlacementManager>();
    placement.gridManager = scene.board;
    placement.gridCamera =
        scene.boardCamera ? scene.boardCamera->object().GetComponent<eng::Camera>() : nullptr;
    placement.gridLayerMask = eng::Physics::LayerBit(look::kBoardLayer);
    parts.placement = &placement;

    parts.hints = &world.CreateObject("HintSystem").AddComponent<HintSystem>();

    eng::Object& slots = TraySlots(world, *scene.trayRoot);
    auto& tray = slots.AddComponent<ObjectViewer>();
    tray.allRoadPrefabs.assign(assets.tiles.begin(), assets.tiles.end());
    tray.buttonPrefab = &ButtonTemplate(world);
    tray.imageParent = &slots;
    if (scene.level != nullptr) {
        tray.insufficientPopup = scene.level->insufficientPopup;
        if (eng::Button* shuffle = scene.level->tileRefreshButton.get()) {
            eng::Ref<ObjectViewer> target(&tray);
            shuffle->onClick.AddSceneListener([target] {
                if (ObjectViewer* t = target.get()) {
                    t->RefreshSelection();
                }
            });
        }
    }
    parts.tray = &tray;
    return parts;
}

} // namespace content
