/// @file TutorialContent.h The game scene's first-play tutorial: overlay, hand pointer and marker.
#pragma once

namespace eng {
class Object;
class World;
} // namespace eng

class TutorialManager;

namespace content {

class GameAssets;

/// Adds the tutorial to the game scene being built and hands it to the tray and to placement,
/// which tell it what the player does. Call it once the tray and placement exist.
class TutorialContent {
public:
    struct Parts {
        TutorialManager* tutorial = nullptr;
        eng::Object* canvas = nullptr;      ///< the tutorial's canvas, over the tray
        eng::Object* overlay = nullptr;     ///< guide text with next and skip; authored hidden
        eng::Object* hand = nullptr;        ///< the hand pointer; authored hidden
        eng::Object* destination = nullptr; ///< the marker over the end cell; authored hidden
    };

    static Parts Build(eng::World& world, const GameAssets& assets);
};

} // namespace content
