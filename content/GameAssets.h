/// @file GameAssets.h The game scene's templates and materials, made once per world.
#pragma once

#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"

#include <array>
#include <memory>
#include <string>

namespace eng {
class Object;
class World;
} // namespace eng

namespace content {

/// Templates live outside every scene, so one set serves every load of the game scene, and a world
/// skin written into a tile template stays for the levels after it.
class GameAssets {
public:
    using MaterialPtr = std::shared_ptr<eng::Material>;

    struct Materials {
        MaterialPtr cell, road, roadVisited, lane, chequer, flag, flagPole, coin, boulder;
        MaterialPtr ground, water, carBody, carCabin, wheel, trunk, leaves, pebble;
    };

    /// Makes every material and template in the world.
    explicit GameAssets(eng::World& world);

    /// A generated sprite by its asset name ("tile_3", "coin", ...).
    static eng::SpritePtr SpriteAsset(const std::string& name);

    Materials materials;
    eng::Ref<eng::Object> cell;      ///< one board cell: collider on the board layer, "Highlight/Top" marker
    eng::Ref<eng::Object> startTile; ///< open up and right
    eng::Ref<eng::Object> endTile;   ///< open down and left
    std::array<eng::Ref<eng::Object>, 11> tiles; ///< the tray's tiles, by pieceIndex
    eng::Ref<eng::Object> coin;
    eng::Ref<eng::Object> blockTile;
    eng::Ref<eng::Object> car;    ///< the default car
    eng::Ref<eng::Object> tree;   ///< a low-poly tree for the island around the board
    eng::Ref<eng::Object> pebble; ///< a small rock for the island

private:
    void MakeMaterials();
    void MakeCell(eng::World& world);
    void MakeTiles(eng::World& world);
    void MakePieces(eng::World& world);
    void MakeCar(eng::World& world);
    void MakeScenery(eng::World& world);
};

} // namespace content
