/// @file ScriptedPlayer.h Plays the real game scene as a player would: picks tiles in the tray and taps
/// cells through the board camera.
#pragma once

#include "engine/core/MathTypes.h"
#include "tests/support/TestWorld.h"

#include <array>
#include <cstddef>
#include <vector>

class CarMovement;
class GridManager;
class LevelManager;
class ObjectViewer;
class PlacementManager;

namespace eng::testkit {

using Sides = std::array<bool, 4>; ///< open sides: up, right, down, left

class ScriptedPlayer {
public:
    explicit ScriptedPlayer(TestWorld& tw) : tw_(tw) {}

    GridManager& board() const;
    LevelManager& level() const;
    CarMovement& car() const;
    ObjectViewer& tray() const;
    PlacementManager& placement() const;

    /// The tray's tile template with exactly these open sides, or null.
    Object* TileWithSides(const Sides& sides) const;
    /// Where a cell's centre shows on the screen through the board camera.
    Vec2 CellScreenPoint(IVec2 cell) const;

    /// Picks the tile with these sides through the tray and presses the cell (one frame). True when
    /// the press dropped a tile.
    bool Tap(IVec2 cell, const Sides& sides);
    /// Taps, then steps until the board has registered the tile there.
    bool Lay(IVec2 cell, const Sides& sides, int maxFrames = 120);

    /// A shortest block-free road from the start to the end cell, the one passing most coins. Being
    /// shortest, no tile on it touches another one but its neighbours on the road.
    std::vector<IVec2> PlanRoute() const;
    /// The sides a tile at route[i] opens: toward route[i - 1] and route[i + 1].
    static Sides SidesOnRoute(const std::vector<IVec2>& route, std::size_t i);
    /// Direction index from a cell to its neighbour.
    static int DirectionTo(IVec2 from, IVec2 to);

    /// Lays the planned road tile by tile, presses fast-forward when asked to once it shows, and
    /// steps until the win popup shows or maxFrames ran. Returns whether the level was won.
    bool PlayLevel(bool fastForward, int maxFrames = 20000);

    /// Coins lying on the cells of a route right now.
    int CoinsOn(const std::vector<IVec2>& route) const;

private:
    TestWorld& tw_;
};

} // namespace eng::testkit
