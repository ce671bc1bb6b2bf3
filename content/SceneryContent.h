/// @file SceneryContent.h Trees and pebbles on the island around the board.
#pragma once

class EnvironmentManager;

namespace eng {
class World;
} // namespace eng

namespace content {

class GameAssets;

/// Dresses the island's rim, outside the largest board, so no level ever has scenery on a cell.
class SceneryContent {
public:
    static void Build(eng::World& world, const GameAssets& assets);

    /// Gives the world application the tree crowns and the pebbles that Build made, for the world's
    /// skin to dress.
    static void AddTo(EnvironmentManager& environment, const eng::World& world);
};

} // namespace content
