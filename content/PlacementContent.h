/// @file PlacementContent.h The game scene's tap-to-place, tile tray and placement hints.
#pragma once

namespace eng {
class Object;
class World;
} // namespace eng

class HintSystem;
class ObjectViewer;
class PlacementManager;

namespace content {

class GameAssets;
struct GameSceneParts;

/// Adds the placement, hint and tray components to the game scene being built, with the tray's
/// button template and slot layout, and binds the shuffle button to the tray. Call it once the
/// board, the camera, the level controller, its buttons and the tray canvas exist; the shuffle
/// toast is the level controller's token toast, so call it after the popups too.
class PlacementContent {
public:
    struct Parts {
        PlacementManager* placement = nullptr;
        HintSystem* hints = nullptr;
        ObjectViewer* tray = nullptr;
    };

    /// Name of the tray button template; the tutorial's hand finds the buttons by it.
    static constexpr const char* kButtonName = "RoadPieceButton";

    static Parts Build(eng::World& world, const GameAssets& assets, const GameSceneParts& scene);

    /// The tray button template, made once per world.
    static eng::Object& ButtonTemplate(eng::World& world);
};

} // namespace content
