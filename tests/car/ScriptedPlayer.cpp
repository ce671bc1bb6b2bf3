/*
 * Plays the game scene the way a person would: picks a tray tile, presses on a board cell and
 * steps the world until the result shows. A whole level is played by planning a route over the
 * board's current state, deriving each tile's open sides from its neighbours on that route, and
 * laying the tiles one after another. The board, tray and managers are looked up anew on each
 * call, so a scene has to be loaded first and none of them is held across a reload.
 */
#include "tests/car/ScriptedPlayer.h"

#include "Scripts/GameMechanism/CarMovement.h"
#include "Scripts/GameMechanism/GridManager.h"
#include "Scripts/GameMechanism/ObjectViewer.h"
#include "Scripts/GameMechanism/PlacementManager.h"
#include "Scripts/GameMechanism/RoadPiece.h"
#include "Scripts/LevelManager/LevelManager.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"

#include <algorithm>
#include <deque>
#include <limits>

namespace eng::testkit {

GridManager& ScriptedPlayer::board() const {
    return *tw_.world().FindObjectOfType<GridManager>(true);
}
LevelManager& ScriptedPlayer::level() const {
    return *LevelManager::Instance;
}
CarMovement& ScriptedPlayer::car() const {
    return *CarMovement::instance;
}
ObjectViewer& ScriptedPlayer::tray() const {
    return *tw_.world().FindObjectOfType<ObjectViewer>(true);
}
PlacementManager& ScriptedPlayer::placement() const {
    return *PlacementManager::instance;
}

// The sides must match exactly, as no tile is rotated to fit; the first match in tray order wins,
// and null means the tray has no such shape.
Object* ScriptedPlayer::TileWithSides(const Sides& sides) const {
    for (const Ref<Object>& prefab : tray().allRoadPrefabs) {
        const RoadPiece* piece = prefab ? prefab->GetComponent<RoadPiece>() : nullptr;
        if (piece != nullptr && piece->hasRoad == sides) {
            return prefab.get();
        }
    }
    return nullptr;
}

Vec2 ScriptedPlayer::CellScreenPoint(IVec2 cell) const {
    const Vec3 p = placement().gridCamera->WorldToScreenPoint(board().CellToWorld(cell));
    return Vec2(p.x, p.y);
}

bool ScriptedPlayer::Tap(IVec2 cell, const Sides& sides) {
    Object* tile = TileWithSides(sides);
    if (tile == nullptr) {
        return false;
    }
    tray().SelectRoad(tile);
    const bool wasPending = placement().IsPlacementPending();
    tw_.Press(CellScreenPoint(cell));
    // True only if this press began the placement. With an earlier one still pending the press is
    // sent all the same, but the result is false.
    return !wasPending && placement().IsPlacementPending();
}

bool ScriptedPlayer::Lay(IVec2 cell, const Sides& sides, int maxFrames) {
    if (!Tap(cell, sides)) {
        return false;
    }
    // An accepted tap is not yet a tile on the board: it is registered some frames later, so step
    // until the cell holds a live one.
    return tw_.StepUntil(
        [&] {
            GridManager& b = board();
            return b.IsInsideGrid(cell) && b.placedRoads(cell.x, cell.y).live();
        },
        maxFrames);
}

int ScriptedPlayer::DirectionTo(IVec2 from, IVec2 to) {
    for (int d = 0; d < 4; ++d) {
        if (from + GridManager::dirOffsets[d] == to) {
            return d;
        }
    }
    return -1;
}

// For the route (0,0), (1,0), (1,1) and i = 1, the way back is left (3) and the way on is up (0),
// giving {true, false, false, true}. Consecutive cells must be neighbours, since the -1 of
// DirectionTo is no valid index.
Sides ScriptedPlayer::SidesOnRoute(const std::vector<IVec2>& route, std::size_t i) {
    Sides sides{false, false, false, false};
    if (i > 0) {
        sides[static_cast<std::size_t>(DirectionTo(route[i], route[i - 1]))] = true;
    }
    if (i + 1 < route.size()) {
        sides[static_cast<std::size_t>(DirectionTo(route[i], route[i + 1]))] = true;
    }
    return sides;
}

std::vector<IVec2> ScriptedPlayer::PlanRoute() const {
    const GridManager& b = board();
    const int w = b.gridWidth;
    const int h = b.gridHeight;
    const IVec2 start(0, 0);
    const IVec2 end = b.endPoint;
    const RoadPiece* startTile = b.placedRoads(start.x, start.y).get();
    const RoadPiece* endTile = b.placedRoads(end.x, end.y).get();
    auto index = [h](IVec2 c) { return static_cast<std::size_t>(c.x * h + c.y); };
    constexpr int kUnreached = std::numeric_limits<int>::max();
    std::vector<int> dist(static_cast<std::size_t>(w * h), kUnreached);
    std::vector<int> coins(static_cast<std::size_t>(w * h), -1);
    std::vector<IVec2> previous(static_cast<std::size_t>(w * h), IVec2(-1));

    // Breadth first, so every cell is reached by a shortest road; among those the one with most coins.
    std::deque<IVec2> open{start};
    dist[index(start)] = 0;
    coins[index(start)] = 0;
    while (!open.empty()) {
        const IVec2 c = open.front();
        open.pop_front();
        // The end is never expanded, so no route passes through it.
        if (c == end) {
            continue;
        }
        for (int d = 0; d < 4; ++d) {
            const IVec2 n = c + GridManager::dirOffsets[d];
            if (!b.IsInsideGrid(n) || n == start || b.IsBlockedPosition(n.x, n.y)) {
                continue;
            }
            if (c == start && (startTile == nullptr || !startTile->HasRoad(d))) {
                continue;
            }
            // Entering by direction d needs the opposite side open: moving right (1) needs the end
            // tile's left (3).
            if (n == end && (endTile == nullptr || !endTile->HasRoad((d + 2) % 4))) {
                continue;
            }
            if (n != end && b.placedRoads(n.x, n.y).live()) {
                continue;
            }
            const int nd = dist[index(c)] + 1;
            const int nc = coins[index(c)] + static_cast<int>(b.coinObjects.count(n));
            if (dist[index(n)] == kUnreached) {
                dist[index(n)] = nd;
                coins[index(n)] = nc;
                previous[index(n)] = c;
                open.push_back(n);
            } else if (dist[index(n)] == nd && nc > coins[index(n)]) {
                coins[index(n)] = nc;
                previous[index(n)] = c;
            }
        }
    }
    if (dist[index(end)] == kUnreached) {
        return {};
    }
    std::vector<IVec2> route;
    // The start keeps its initial previous of (-1, -1), which ends the walk back.
    for (IVec2 c = end; c != IVec2(-1); c = previous[index(c)]) {
        route.push_back(c);
    }
    std::reverse(route.begin(), route.end());
    return route;
}

// Counts only coins still on the board, so the number drops once the car has collected some.
int ScriptedPlayer::CoinsOn(const std::vector<IVec2>& route) const {
    int n = 0;
    for (const IVec2& c : route) {
        n += static_cast<int>(board().coinObjects.count(c));
    }
    return n;
}

bool ScriptedPlayer::PlayLevel(bool fastForward, int maxFrames) {
    // Planned once, before the first tap, because cells with laid tiles are closed to the search.
    // Fewer than three cells means no route or nothing to lay between start and end.
    const std::vector<IVec2> route = PlanRoute();
    if (route.size() < 3) {
        return false;
    }
    const std::uint64_t firstFrame = tw_.time().frameCount;
    for (std::size_t i = 1; i + 1 < route.size(); ++i) {
        if (!Lay(route[i], SidesOnRoute(route, i))) {
            return false;
        }
    }
    LevelManager& lm = level();
    // Clicked only after the last tile is down, so the car does not speed up while road is still
    // being laid.
    if (fastForward && lm.carFastForwardBtn && lm.carFastForwardBtn->activeInHierarchy()) {
        lm.carFastForwardBtn->GetComponent<Button>()->Click();
    }
    // Frames spent laying count against the limit: with maxFrames 1000 and 300 used, 700 remain
    // for the drive.
    const int used = static_cast<int>(tw_.time().frameCount - firstFrame);
    return tw_.StepUntil([&] { return lm.winPopup && lm.winPopup->activeSelf(); },
                         std::max(0, maxFrames - used));
}

} // namespace eng::testkit
