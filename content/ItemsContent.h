/// @file ItemsContent.h The seven cars, the four worlds, their use in the game scene, and the item
/// cards of the home screen.
#pragma once

#include "Scripts/UI/EnvironmentConfig.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Ref.h"

#include <array>

namespace eng {
class Object;
class World;
} // namespace eng

class CarSelector;
class CustomizableManager;
class EnvironmentManager;

namespace content {

class GameAssets;
struct GameSceneParts;

class ItemsContent {
public:
    /// The cars by car number (0 is the scene's default car) and the world skins by world number.
    struct Items {
        std::array<eng::Ref<eng::Object>, 7> cars;
        std::array<EnvironmentConfigPtr, 4> worlds;
    };

    struct GameParts {
        CarSelector* carSelector = nullptr;
        EnvironmentManager* environment = nullptr;
    };

    /// What the cards and the shop call each car and world, by number.
    static const std::array<const char*, 7> kCarTitles;
    static const std::array<const char*, 4> kWorldTitles;

    /// Hint colours of worlds 0 to 3: yellow, cyan, orange, lime.
    static const std::array<eng::Vec4, 4> kHintColors;

    /// The car templates and world skins, made once per engine from the game's templates.
    static const Items& Get(eng::World& world, const GameAssets& assets);

    /// Adds the car selection and the world application to the game scene being built. Call it
    /// once the board, the scenery ("Island", "Scenery") and the water trigger exist, after the default car
    /// has been made drivable.
    static GameParts BuildGameSceneItems(eng::World& world, const GameAssets& assets,
                                         const GameSceneParts& scene);

    /// The item cards: a panel filling `parent` (a UI element on a canvas, best 1000 x 620 or more)
    /// with the card manager, a row of the seven car cards along its top that scrolls sideways and
    /// a row of the four world cards along its bottom. For the scene that stays under the shop
    /// (the home scene).
    static CustomizableManager& BuildItemCards(eng::World& world, eng::Object& parent);
};

} // namespace content
