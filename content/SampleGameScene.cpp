#include "content/SampleGameScene.h"

#include "Scripts/Camera/GridMapCameraController.h"
#include "Scripts/GameMechanism/GridManager.h"
#include "Scripts/LevelManager/LevelManager.h"
#include "content/CameraContent.h"
#include "content/CarContent.h"
#include "content/GameAssets.h"
#include "content/ItemsContent.h"
#include "content/Look.h"
#include "content/PlacementContent.h"
#include "content/PopupContent.h"
#include "content/SceneryContent.h"
#include "content/SettingsContent.h"
#include "content/TutorialContent.h"
#include "content/UiKit.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace content {

namespace {

using UiKit::Pinned;
using UiKit::PinnedLabel;
using UiKit::Stretched;

using eng::Vec2;
using eng::Vec3;

// --- small builders for interface elements --------------------------------------------------------

/// Anchor points of the canvas (pivot on the same point).
const Vec2 kTopLeft{0.0f, 1.0f};
const Vec2 kTop{0.5f, 1.0f};
const Vec2 kTopRight{1.0f, 1.0f};
const Vec2 kBottomLeft{0.0f, 0.0f};
const Vec2 kBottom{0.5f, 0.0f};
const Vec2 kBottomRight{1.0f, 0.0f};

const eng::Vec4 kTopBand{0.06f, 0.12f, 0.24f, 0.45f}; ///< behind the top bar

eng::Image& Picture(eng::Object& o, const char* sprite, eng::Vec4 tint = eng::Vec4(1.0f)) {
    auto& image = o.AddComponent<eng::Image>();
    image.sprite = GameAssets::SpriteAsset(sprite);
    image.color = tint;
    return image;
}

eng::Button& MakeButton(eng::World& world, eng::Object& parent, const char* name, Vec2 anchor, Vec2 position,
                        Vec2 size, const char* sprite) {
    eng::Object& o = Pinned(world, parent, name, anchor, position, size);
    Picture(o, sprite);
    return o.AddComponent<eng::Button>();
}

eng::Object& CanvasRoot(eng::World& world, const char* name, int sortOrder) {
    eng::Object& o = world.CreateObject(name);
    o.AddComponent<eng::RectTransform>();
    o.AddComponent<eng::Canvas>().sortOrder = sortOrder;
    return o;
}

// --- the parts of the scene -----------------------------------------------------------------------

void MakeBoardCamera(eng::World& world, GameSceneParts& parts) {
    eng::Object& o = world.CreateObject("BoardCamera");
    o.tag = "MainCamera";
    auto& camera = o.AddComponent<eng::Camera>();
    // Wide enough that the first board's side corners stand clear of a 9:16 screen's edges; a
    // narrower phone sees as much across as a 9:16 one.
    camera.fieldOfView = 68.0f;
    camera.minAspect = 9.0f / 16.0f;
    camera.clearColor = look::kWater;
    parts.boardCamera = &o.AddComponent<GridMapCameraController>();
}

/// The island under the board and the water around it. Sized for the largest board (9 x 9).
void MakeScenery(eng::World& world, const GameAssets& assets) {
    eng::Object& island = world.CreateObject("Island");
    island.transform().localPosition = Vec3(4.0f, -0.45f, 4.0f);
    island.transform().localScale = Vec3(11.0f, 0.5f, 11.0f);
    auto& ground = island.AddComponent<eng::MeshRenderer>();
    ground.mesh = eng::Mesh::Cube();
    ground.sharedMaterial = assets.materials.ground;

    eng::Object& water = world.CreateObject("Water");
    // Only as wide as the island's surroundings: beyond it the camera's clear colour is the same
    // water, and a surface reaching behind the camera costs the software rasteriser a whole frame.
    water.transform().localPosition = Vec3(4.0f, -0.6f, 4.0f);
    water.transform().localScale = Vec3(16.0f, 0.1f, 16.0f);
    auto& surface = water.AddComponent<eng::MeshRenderer>();
    surface.mesh = eng::Mesh::Cube();
    surface.sharedMaterial = assets.materials.water;
}

void MakeBoard(eng::World& world, const GameAssets& assets, GameSceneParts& parts) {
    eng::Object& root = world.CreateObject("GridManager");
    auto& board = root.AddComponent<GridManager>();
    board.gridCellPrefab = assets.cell;
    board.startRoadPrefab = assets.startTile;
    board.endRoadPrefab = assets.endTile;
    board.carPrefab = assets.car;
    board.coinPrefab = assets.coin;
    board.blockTilePrefab = assets.blockTile;
    board.gridMapCameraController = parts.boardCamera;
    parts.boardRoot = &root;
    parts.board = &board;
}

void MakeLevelController(eng::World& world, GameSceneParts& parts) {
    eng::Object& o = world.CreateObject("LevelManager");
    auto& level = o.AddComponent<LevelManager>();
    level.gridManager = parts.boardRoot;
    parts.level = &level;
}

/// Top bar: pause, the level number, the coin balance, shop and settings. The level and coin labels
/// are left for the controller to find by name.
void MakeHud(eng::World& world, GameSceneParts& parts) {
    eng::Object& hud = CanvasRoot(world, "HUD", 0);
    eng::Object& bar = Stretched(world, hud, "TopBar");
    // A dark band behind the white labels and icons keeps them readable over a snow-white or a
    // sandy island. It takes no presses.
    eng::Object& band = world.CreateObject("Band", &bar);
    auto& bandRect = band.AddComponent<eng::RectTransform>();
    bandRect.anchorMin = Vec2(0.0f, 1.0f);
    bandRect.anchorMax = Vec2(1.0f, 1.0f);
    bandRect.pivot = Vec2(0.5f, 1.0f);
    bandRect.sizeDelta = Vec2(0.0f, 160.0f); // one row, above the first board's far corner
    auto& bandImage = band.AddComponent<eng::Image>();
    bandImage.color = kTopBand;
    bandImage.raycastTarget = false;

    // One row: pause at the left, the level in the middle, then the coins, shop and settings at the
    // right. The balance's box ends short of the shop button and a long balance shrinks inside it.
    LevelManager& level = *parts.level;
    level.pauseButton =
        &MakeButton(world, bar, "PauseButton", kTopLeft, Vec2(30, -25), Vec2(110, 110), "icon_pause")
             .object();
    PinnedLabel(world, bar, "LevelCaption", kTop, Vec2(0, -12), Vec2(200, 40), "LEVEL", 32);
    PinnedLabel(world, bar, "LevelCounter", kTop, Vec2(0, -50), Vec2(200, 90), "", 72);
    MakeButton(world, bar, "ShopButton", kTopRight, Vec2(-140, -28), Vec2(104, 104), "icon_shop");
    MakeButton(world, bar, "SettingsButton", kTopRight, Vec2(-24, -28), Vec2(104, 104), "icon_settings");
    Picture(Pinned(world, bar, "CoinIcon", kTopRight, Vec2(-368, -48), Vec2(64, 64)), "coin");
    PinnedLabel(world, bar, "TotalCoinCounter", kTopRight, Vec2(-246, -40), Vec2(118, 80), "", 50).alignment =
        eng::TextAlignment::Left;
    parts.hud = &hud;
}

/// Bottom row: shuffle on the left, slow-down on the right, fast-forward in the slow-down's place.
void MakeInGameButtons(eng::World& world, GameSceneParts& parts) {
    eng::Object& hud = *parts.hud;
    LevelManager& level = *parts.level;

    eng::Button& shuffle =
        MakeButton(world, hud, "ShuffleButton", kBottomLeft, Vec2(60, 90), Vec2(180, 180), "token_shuffle");
    level.tileRefreshButton = &shuffle;
    level.shuffleTokensCountText = &PinnedLabel(world, shuffle.object(), "ShuffleTokensCount", kBottom,
                                                Vec2(0, -50), Vec2(180, 60), "", 44);

    eng::Button& slowDown = MakeButton(world, hud, "SlowDownButton", kBottomRight, Vec2(-60, 90),
                                       Vec2(180, 180), "token_slowdown");
    level.carControllerButton = &slowDown;
    level.slowdownTokensCountText = &PinnedLabel(world, slowDown.object(), "SlowdownTokensCount", kBottom,
                                                 Vec2(0, -50), Vec2(180, 60), "", 44);

    eng::Button& fastForward = MakeButton(world, hud, "FastForwardButton", kBottomRight, Vec2(-60, 90),
                                          Vec2(180, 180), "icon_fastforward");
    fastForward.object().SetActive(false);
    level.carFastForwardBtn = &fastForward.object();
}

/// The tray's canvas with its three slots in the middle of the bottom row.
void MakeTray(eng::World& world, GameSceneParts& parts) {
    eng::Object& canvas = CanvasRoot(world, "RoadViewerCanvas", 1);
    Pinned(world, canvas, "Tray", kBottom, Vec2(0, 60), Vec2(600, 220));
    parts.level->roadViewerCanvas = &canvas;
    parts.trayRoot = &canvas;
}

} // namespace

GameSceneParts BuildSampleGameScene(eng::World& world, const GameAssets& assets) {
    GameSceneParts parts;
    MakeBoardCamera(world, parts);
    MakeScenery(world, assets);
    SceneryContent::Build(world, assets);
    MakeBoard(world, assets, parts);
    MakeLevelController(world, parts);
    MakeHud(world, parts);
    MakeInGameButtons(world, parts);
    MakeTray(world, parts);
    PopupContent::Build(world, parts);
    SettingsContent::Build(world, parts);
    PlacementContent::Build(world, assets, parts);
    TutorialContent::Build(world, assets);
    CarContent::Build(world, assets, parts);
    ItemsContent::BuildGameSceneItems(world, assets, parts);
    CameraContent::Build(parts);
    return parts;
}

} // namespace content
