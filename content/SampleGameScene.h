/// @file SampleGameScene.h The game scene: board, level controller, HUD, popups, tray and cameras.
#pragma once

namespace eng {
class Object;
class World;
struct Scene;
} // namespace eng

class GridManager;
class GridMapCameraController;
class LevelManager;

namespace content {

class GameAssets;

/// The objects that the parts of the scene wire to each other; each part reads what the parts
/// before it made.
struct GameSceneParts {
    GridMapCameraController* boardCamera = nullptr;
    eng::Object* boardRoot = nullptr; ///< parent of everything the board makes
    GridManager* board = nullptr;
    LevelManager* level = nullptr;
    eng::Object* hud = nullptr;      ///< the HUD canvas
    eng::Object* trayRoot = nullptr; ///< the tray's canvas
    eng::Object* popups = nullptr;   ///< the canvas of the win and fail popups
};

/// Builds "SampleGameScene" into the world from the shared templates.
GameSceneParts BuildSampleGameScene(eng::World& world, const GameAssets& assets);

} // namespace content
