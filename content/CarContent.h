/// @file CarContent.h The game scene's car parts, the water that catches a falling car, and the
/// bindings of the in-game buttons to the level controller.
#pragma once

namespace eng {
class Object;
class World;
} // namespace eng

class WaterSplash;

namespace content {

class GameAssets;
struct GameSceneParts;

class CarContent {
public:
    /// Top of the water trigger: below the road, above the bottom of every fall (two units down).
    static constexpr float kWaterTop = -0.8f;

    struct Parts {
        WaterSplash* water = nullptr;          ///< the water trigger below the board
        eng::Object* pausePanel = nullptr;     ///< shown while the game is paused
        eng::Object* splashTemplate = nullptr; ///< the scene's default splash effect
    };

    /// Makes the default car drivable, lays the water trigger under the board and binds the pause,
    /// resume, slow-down, fast-forward and shop buttons. Call it once the board, the level controller
    /// and the HUD with its buttons exist.
    static Parts Build(eng::World& world, const GameAssets& assets, const GameSceneParts& scene);

    /// Gives a car template its driving component, with the template's own root as the body that the
    /// crash and the fall move: the collider tagged "Car" sits on that root, so the water sees the
    /// fall. Safe to call again on the same template.
    static void MakeDrivable(eng::Object& carTemplate);
};

} // namespace content
