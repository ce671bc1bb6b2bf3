/*
 * Builds the square board of a level and then keeps its rules while tiles are laid and the car
 * drives. OnStart creates cells, end tiles, car, coins and blocks in that order. After that
 * PlaceRoad takes in each new tile: it updates the frontier of cells open for placement, starts
 * the car if it stands still and closes the board once a tile joins the end. The car's queries
 * read the same tile array and coin map. Cells are addressed by index, and world positions are
 * derived from them; isGameOver stops further placement, frontier and highlight changes.
 */
#include "Scripts/GameMechanism/GridManager.h"

#include "Scripts/Camera/GridMapCameraController.h"
#include "Scripts/GameMechanism/CarMovement.h"
#include "Scripts/GameMechanism/HintSystem.h"
#include "Scripts/GameMechanism/RoadPiece.h"
#include "Scripts/LevelManager/LevelManager.h"
#include "Scripts/LevelManager/PrefKeys.h"
#include "Scripts/Settings/PlayerSettings.h"
#include "Scripts/SoundManager/SoundManager.h"
#include "Scripts/UI/EnvironmentManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Preferences.h"
#include "engine/core/Random.h"
#include "engine/physics/Physics.h"
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <string>
#include <utility>

using eng::IVec2;
using eng::Vec3;

// Direction indices run +y, +x, -y, -x, where grid y is world z. Both tables must keep this order,
// since one index serves both, and opposite directions must stay two places apart for Opposite to
// work.
const std::array<IVec2, 4> GridManager::dirOffsets = {IVec2(0, 1), IVec2(1, 0), IVec2(0, -1), IVec2(-1, 0)};
const std::array<Vec3, 4> GridManager::worldDirections = {Vec3(0, 0, 1), Vec3(1, 0, 0), Vec3(0, 0, -1),
                                                          Vec3(-1, 0, 0)};

namespace {

constexpr float kCoinHeight = 0.5f;
constexpr float kHighlightProbeRadius = 0.1f;
constexpr int kFrameRate = 60;

int Opposite(int d) {
    // For example, 3 (-x) gives (3 + 2) % 4 = 1 (+x).
    return (d + 2) % 4;
}

} // namespace

// --- geometry -------------------------------------------------------------------------------------

Vec3 GridManager::CellToWorld(int x, int y) const {
    return Vec3(cellSize * static_cast<float>(x), 0.0f, cellSize * static_cast<float>(y));
}

// Gives the nearest cell: with a cellSize of 2, x = 4.6 is 2.3 cells and becomes 2. The result is
// not checked against the board, so a position outside it yields an index that RoadAt answers with
// null.
IVec2 GridManager::GetGridPosition(const Vec3& position) const {
    return IVec2(eng::RoundHalfEven(position.x / cellSize), eng::RoundHalfEven(position.z / cellSize));
}

bool GridManager::IsValidGridPosition(int x, int y) const {
    return x >= 0 && x < gridWidth && y >= 0 && y < gridHeight;
}

// Null stands for a cell off the board, a cell without a tile and a board not yet built, so
// neighbour loops need no edge test of their own. The array's size is tested too, because
// gridWidth can be set while placedRoads is still empty.
RoadPiece* GridManager::RoadAt(int x, int y) const {
    if (!IsValidGridPosition(x, y) || x >= placedRoads.width() || y >= placedRoads.height()) {
        return nullptr;
    }
    return placedRoads(x, y).get();
}

// --- the build ------------------------------------------------------------------------------------

void GridManager::OnStart() {
    if (!LevelManager::Instance) {
        eng::Log::Error("GridManager: no level controller in the scene; the board is not built.");
        return;
    }
    LevelManager& level = *LevelManager::Instance;
    gridWidth = level.GridCount();
    gridHeight = level.GridCount();
    if (gridWidth < 2) {
        // Start and end would share a cell; only absurd scene data gets here.
        eng::Log::Error("GridManager: a board of side " + std::to_string(gridWidth) + " cannot be built.");
        return;
    }
    gridManager = level.gridManager;
    if (gridMapCameraController) {
        gridMapCameraController->PositionCamera(IVec2(gridWidth, gridHeight));
    }
    eng::Time::Get().targetFrameRate = kFrameRate;
    numberOfCoins = level.CoinCount();
    numberOfBlocks = level.BlockRoadCount();

    // The order matters. The arrays must exist before the end tiles go in, the frontier is read
    // from the start tile, coins need endPoint and the laid tiles to find free cells, and blocks
    // are placed last because they keep clear of coins.
    GenerateGrid();
    PlaceStartAndEndPoints();
    UpdateValidPositions(0, 0);
    SpawnCar();
    SpawnCoins();
    PlaceBlockTiles(GenerateValidPath());
}

void GridManager::GenerateGrid() {
    gridCells = CellArray<eng::Ref<eng::Object>>(gridWidth, gridHeight);
    placedRoads = CellArray<eng::Ref<RoadPiece>>(gridWidth, gridHeight);
    eng::World& world = object().world();
    for (int x = 0; x < gridWidth; ++x) {
        for (int y = 0; y < gridHeight; ++y) {
            eng::Object& cell =
                world.Instantiate(*gridCellPrefab, CellToWorld(x, y), eng::IdentityQuat(), BoardRoot());
            cell.tag = "GridCell";
            gridCells(x, y) = &cell;
        }
    }
}

void GridManager::PlaceStartAndEndPoints() {
    eng::World& world = object().world();
    eng::Object& start =
        world.Instantiate(*startRoadPrefab, CellToWorld(0, 0), eng::IdentityQuat(), BoardRoot());
    eng::Object& end = world.Instantiate(*endRoadPrefab, CellToWorld(gridWidth - 1, gridHeight - 1),
                                         eng::IdentityQuat(), BoardRoot());
    start.tag = "Road";
    end.tag = "Road";

    const IVec2 startCell = GetGridPosition(start.transform().position());
    const IVec2 endCell = GetGridPosition(end.transform().position());
    // Written straight into the array instead of through PlaceRoad, so laying the two end tiles
    // neither starts the car nor tests for a finished road.
    placedRoads(startCell.x, startCell.y) = start.GetComponent<RoadPiece>();
    placedRoads(endCell.x, endCell.y) = end.GetComponent<RoadPiece>();
    endPoint = endCell;
}

void GridManager::SpawnCar() {
    if (!carPrefab) {
        return;
    }
    eng::Object& car =
        object().world().Instantiate(*carPrefab, CellToWorld(carPosition), eng::IdentityQuat(), BoardRoot());
    carInstance = &car;
    FindCarMovement(car);
    carTransform = &car;
}

void GridManager::SpawnCoins() {
    eng::Random random;
    // Never loop forever on a level that asks for more coins than free cells.
    int freeCells = 0;
    for (int x = 0; x < gridWidth; ++x) {
        for (int y = 0; y < gridHeight; ++y) {
            if (RoadAt(x, y) == nullptr) {
                ++freeCells;
            }
        }
    }
    int wanted = numberOfCoins;
    // Each cell takes one coin at most. On a 3 x 3 board with both end tiles laid, 7 cells are
    // free, so a level asking for 10 coins gets 7.
    if (wanted > freeCells) {
        eng::Log::Warning("Only " + std::to_string(freeCells) + " cells can take a coin; placing " +
                          std::to_string(freeCells) + " of " + std::to_string(numberOfCoins) + " coins.");
        wanted = freeCells;
    }

    eng::World& world = object().world();
    int placed = 0;
    // Draws cells at random and draws again when one is taken; only a coin really laid counts, so
    // the cap above is what lets the loop end.
    while (placed < wanted) {
        const int x = random.Range(0, gridWidth);
        const int y = random.Range(0, gridHeight);
        const IVec2 cell(x, y);
        if (cell == IVec2(0, 0) || cell == endPoint || RoadAt(x, y) != nullptr ||
            std::find(coinPositions.begin(), coinPositions.end(), cell) != coinPositions.end()) {
            continue;
        }
        Vec3 position = CellToWorld(x, y);
        position.y = kCoinHeight;
        eng::Object& coin = world.Instantiate(*coinPrefab, position, eng::IdentityQuat(), BoardRoot());
        // CollectCoin later erases from coinObjects only, so that map holds the coins still lying
        // there while coinPositions keeps the cells where coins were laid.
        coinObjects[cell] = &coin;
        coinPositions.push_back(cell);
        ++placed;
    }
}

// Walks from the start to the far corner in steps of +x or +y only, so it cannot cross itself and
// has width + height - 1 cells: 9 on a 5 x 5 board. PlaceBlockTiles keeps blocks off these cells,
// which leaves at least one unblocked route to the end.
std::vector<IVec2> GridManager::GenerateValidPath() {
    eng::Random random;
    std::vector<IVec2> path{IVec2(0, 0)};
    IVec2 current(0, 0);
    const IVec2 end(gridWidth - 1, gridHeight - 1);
    while (current != end) {
        IVec2 candidates[2];
        int count = 0;
        if (current.x < gridWidth - 1) {
            candidates[count++] = IVec2(current.x + 1, current.y);
        }
        if (current.y < gridHeight - 1) {
            candidates[count++] = IVec2(current.x, current.y + 1);
        }
        if (count == 0) {
            break; // an empty board has no end to walk to
        }
        // At the right or upper edge one candidate is left, so from there the walk runs straight
        // to the corner.
        current = candidates[random.Index(count)];
        path.push_back(current);
    }
    return path;
}

bool GridManager::CanTakeBlock(IVec2 cell, const std::set<IVec2, CellLess>& path,
                               bool checkCoinNeighbours) const {
    // These refusals hold in both placement passes; only the coin rule below can be lifted.
    if (path.count(cell) != 0 || blockedPositions.count(cell) != 0 || coinObjects.count(cell) != 0 ||
        RoadAt(cell.x, cell.y) != nullptr || cell == IVec2(0, 0) || cell == endPoint) {
        return false;
    }
    if (!checkCoinNeighbours) {
        return true;
    }
    const IVec2 neighbours[4] = {IVec2(cell.x + 1, cell.y), IVec2(cell.x - 1, cell.y),
                                 IVec2(cell.x, cell.y + 1), IVec2(cell.x, cell.y - 1)};
    int coins = 0;
    for (const IVec2& n : neighbours) {
        coins += static_cast<int>(coinObjects.count(n));
    }
    // Refuses a cell that touches two or more coins: coins at (1, 2) and (3, 2) keep (2, 2) free
    // of a block, while one of them alone would not. Neighbours off the board count as 0, since
    // the map has no entry for them.
    return coins <= 1;
}

// Goes through one shuffled list of all cells, first with the coin rule and then, if blocks are
// still missing, without it. Both passes share the count of placed blocks. Even the second can
// fall short when too few cells qualify, which is only logged.
void GridManager::PlaceBlockTiles(const std::vector<IVec2>& path) {
    // Shuffle by sorting on random keys; a stable sort keeps equal keys in list order.
    eng::Random random;
    std::vector<std::pair<int, IVec2>> keyed;
    keyed.reserve(static_cast<std::size_t>(gridWidth * gridHeight));
    for (int x = 0; x < gridWidth; ++x) {
        for (int y = 0; y < gridHeight; ++y) {
            keyed.emplace_back(random.NextNonNegative31(), IVec2(x, y));
        }
    }
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });

    const std::set<IVec2, CellLess> onPath(path.begin(), path.end());
    eng::World& world = object().world();
    int placed = 0;
    auto pass = [&](bool checkCoinNeighbours) {
        for (const auto& [key, cell] : keyed) {
            if (placed >= numberOfBlocks) {
                return;
            }
            if (!CanTakeBlock(cell, onPath, checkCoinNeighbours)) {
                continue;
            }
            world.Instantiate(*blockTilePrefab, CellToWorld(cell), eng::IdentityQuat(), BoardRoot());
            // A block is recorded here and not in placedRoads, so RoadAt stays null for its cell;
            // code looking for an open cell has to ask IsBlockedPosition as well. The entry also
            // keeps the second pass from using the cell again.
            blockedPositions.insert(cell);
            ++placed;
        }
    };

    pass(true);
    if (placed >= numberOfBlocks) {
        return;
    }
    eng::Log::Warning("Only placed " + std::to_string(placed) + "/" + std::to_string(numberOfBlocks) +
                      " block tiles due to constraints.");
    pass(false);
    eng::Log::Info("Fallback block placement complete. Final blocks placed: " + std::to_string(placed) + "/" +
                   std::to_string(numberOfBlocks));
}

// --- frontier and connection rule -----------------------------------------------------------------

bool GridManager::InFrontier(const Vec3& position) const {
    // Compares whole positions, so callers pass what CellToWorld returns for a cell, not the
    // position of some object standing near it.
    return std::find(validPlacementPositions.begin(), validPlacementPositions.end(), position) !=
           validPlacementPositions.end();
}

void GridManager::RemoveFromFrontier(const Vec3& position) {
    auto it = std::find(validPlacementPositions.begin(), validPlacementPositions.end(), position);
    if (it != validPlacementPositions.end()) {
        validPlacementPositions.erase(it);
    }
}

// Takes the cell itself off the frontier, then adds each free neighbour its tile has a road
// toward. With only the start tile laid and roads in directions 0 and 1, the frontier becomes (0,
// 1) and (1, 0).
void GridManager::UpdateValidPositions(int x, int y) {
    if (isGameOver) {
        return;
    }
    const Vec3 here = CellToWorld(x, y);
    RemoveFromFrontier(here);
    HighlightCell(here, false);

    const RoadPiece* tile = RoadAt(x, y);
    if (tile == nullptr) {
        return;
    }
    for (int d = 0; d < 4; ++d) {
        const IVec2 n = IVec2(x, y) + dirOffsets[d];
        if (!IsInsideGrid(n) || RoadAt(n.x, n.y) != nullptr || IsBlockedPosition(n.x, n.y) ||
            !tile->HasRoad(d)) {
            continue;
        }
        const Vec3 position = CellToWorld(n);
        // A cell that two tiles lead to is listed once; RemoveFromFrontier erases a single entry
        // and relies on that.
        if (!InFrontier(position)) {
            validPlacementPositions.push_back(position);
        }
    }
}

// Every neighbouring tile has to agree with the new one about their shared edge: road on both
// sides or on neither. One mismatch refuses the place, and so does having no neighbour at all. For
// a tile at (1, 0) beside the start, d is 3, so the start's road 1 is compared with the new tile's
// road 3.
bool GridManager::CheckValidConnection(int x, int y, const RoadPiece& newRoad) const {
    bool found = false;
    for (int d = 0; d < 4; ++d) {
        const IVec2 n = IVec2(x, y) + dirOffsets[d];
        const RoadPiece* neighbour = RoadAt(n.x, n.y);
        if (neighbour == nullptr) {
            continue;
        }
        if (neighbour->HasRoad(Opposite(d)) != newRoad.HasRoad(d)) {
            return false;
        }
        found = true;
    }
    return found;
}

bool GridManager::IsBlockedPosition(int x, int y) const {
    return blockedPositions.count(IVec2(x, y)) != 0;
}

// Ignores a cell that is off the board or taken, and any call after the game is over. The
// connection rule and blocked cells are not tested here; that is left to the caller.
void GridManager::PlaceRoad(int x, int y, RoadPiece& road) {
    if (x < 0 || isGameOver || y < 0 || x >= gridWidth || y >= gridHeight) {
        return;
    }
    if (RoadAt(x, y) != nullptr) {
        return;
    }
    // Registered before anything else, because UpdateValidPositions and HasConnectedToEnd look the
    // tile up through RoadAt.
    placedRoads(x, y) = &road;
    const Vec3 here = CellToWorld(x, y);
    RemoveFromFrontier(here);
    HighlightCell(here, false);
    UpdateValidPositions(x, y);
    ClearHintHighlights();
    StartCarOn(road);
    // Tested last: GameOver sets isGameOver, after which UpdateValidPositions and HighlightCell
    // return at once and could no longer tidy up around this tile.
    if (HasConnectedToEnd(IVec2(x, y))) {
        GameOver();
    }
}

// Looks at the one edge between this cell and the end, not at the way back to the start. On a 5 x
// 5 board only (4, 3) and (3, 4) can pass; from (4, 3) the tile needs road 0 and the end tile road
// 2.
bool GridManager::HasConnectedToEnd(IVec2 cell) const {
    const RoadPiece* tile = RoadAt(cell.x, cell.y);
    if (cell == endPoint || tile == nullptr) {
        return false;
    }
    for (int d = 0; d < 4; ++d) {
        const IVec2 n = cell + dirOffsets[d];
        if (n != endPoint) {
            continue;
        }
        const RoadPiece* end = RoadAt(n.x, n.y);
        if (end != nullptr && tile->HasRoad(d) && end->HasRoad(Opposite(d))) {
            return true;
        }
    }
    return false;
}

// Closes the board for building only. The car's queries do not look at isGameOver, so the car can
// go on driving over the laid tiles.
void GridManager::GameOver() {
    isGameOver = true;
    validPlacementPositions.clear();
}

void GridManager::HighlightCell(const Vec3& position, bool highlight) {
    if (isGameOver) {
        return;
    }
    auto& physics = eng::Engine::Current().Service<eng::Physics>();
    // Cells are found through their colliders, so a cell without one near its centre cannot be
    // highlighted. Other objects may lie within the probe too; those without a "Highlight" child
    // are skipped.
    for (eng::Collider* collider : physics.OverlapSphere(position, kHighlightProbeRadius)) {
        eng::Object* marker = nullptr;
        for (eng::Object* child : collider->object().children()) {
            // Markers are found by name, here and for "Top" below. Renaming either child in the
            // cell template would end the highlight or its tint without a message.
            if (child->name == "Highlight") {
                marker = child;
                break;
            }
        }
        if (marker == nullptr) {
            continue;
        }
        marker->SetActive(highlight);

        eng::Object* top = nullptr;
        for (eng::Object* child : marker->children()) {
            if (child->name == "Top") {
                top = child;
                break;
            }
        }
        eng::SpriteRenderer* sprite = top ? top->GetComponent<eng::SpriteRenderer>() : nullptr;
        if (sprite == nullptr) {
            continue;
        }
        // Set before the lookup, so that when HintColour finds nothing the tint of an earlier call
        // does not remain.
        sprite->color = eng::Vec4(0, 0, 0, 1);
        const int world = eng::Engine::Current().prefs().GetInt(PrefKeys::SelectedWorld, 0);
        eng::Vec4 colour;
        if (HintColour(world, colour)) {
            sprite->color = colour;
        }
    }
}

// --- queries of the car ---------------------------------------------------------------------------

RoadPiece* GridManager::GetNextRoadInPath(const RoadPiece& current, const RoadPiece* last,
                                          const PositionSet& visited) const {
    // Tries the directions in index order and takes the first fit, so at a fork +y wins over +x.
    // Leaving out the last tile, the start cell and visited centres keeps the car from turning
    // back or circling; null means the road ends here.
    const IVec2 c = GetGridPosition(current.transform().position());
    for (int d = 0; d < static_cast<int>(worldDirections.size()); ++d) {
        const IVec2 n = c + dirOffsets[d];
        RoadPiece* next = RoadAt(n.x, n.y);
        if (next == nullptr || next == last || n == IVec2(0, 0) ||
            visited.count(next->transform().position()) != 0) {
            continue;
        }
        // Lying side by side is not enough: both tiles need road on the shared edge, just as in
        // HasConnectedToEnd.
        if (current.HasRoad(d) && next->HasRoad(Opposite(d))) {
            return next;
        }
    }
    return nullptr;
}

// A cell without a coin is ignored, and the entry is erased on pickup, so repeated calls for one
// cell count its coin once.
void GridManager::CollectCoin(IVec2 cell) {
    auto it = coinObjects.find(cell);
    if (it == coinObjects.end()) {
        return;
    }
    PlayerSettings::VibrateIfEnabled();
    PlayCoinSound();
    // The coin's object may already be gone; the pickup still counts.
    if (eng::Object* coin = it->second.get()) {
        object().world().Destroy(*coin);
    }
    coinObjects.erase(it);
    if (LevelManager::Instance) {
        LevelManager::Instance->AddCollectedCoin();
    }
}

bool GridManager::IsAtEndPoint(const RoadPiece& road) const {
    return GetGridPosition(road.transform().position()) == endPoint;
}

// Narrows the frontier to the single cell ahead. An index outside 0 to 3, such as the -1
// HeadingIndex gives for no clear heading, leaves the frontier as it was.
void GridManager::UpdateValidPositionFrontOnly(int x, int y, int dirIndex) {
    if (dirIndex < 0 || dirIndex > 3 || isGameOver) {
        return;
    }
    const std::vector<Vec3> old = std::move(validPlacementPositions);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly before new
    // entries go in.
    validPlacementPositions.clear();
    for (const Vec3& position : old) {
        HighlightCell(position, false);
    }
    const RoadPiece* tile = RoadAt(x, y);
    // The old frontier is already dropped here, so without a tile on the cell no placement is
    // open.
    if (tile == nullptr) {
        return;
    }
    // From (2, 1) with dirIndex 1 this is (3, 1), which opens only if it is on the board, free of
    // tile and block, and the tile has road 1.
    const IVec2 n = IVec2(x, y) + dirOffsets[dirIndex];
    if (IsInsideGrid(n) && RoadAt(n.x, n.y) == nullptr && !IsBlockedPosition(n.x, n.y) &&
        tile->HasRoad(dirIndex)) {
        const Vec3 position = CellToWorld(n);
        validPlacementPositions.push_back(position);
        HighlightCell(position, true);
    }
}

// --- operations nothing calls ---------------------------------------------------------------------

RoadPiece* GridManager::GetNextRoad(IVec2 cell) const {
    return RoadAt(cell.x, cell.y);
}

bool GridManager::IsRoadAtPosition(const Vec3& position) const {
    const IVec2 cell = GetGridPosition(position);
    return RoadAt(cell.x, cell.y) != nullptr;
}

std::vector<IVec2> GridManager::GetNeighborOffsets() const {
    // The order differs from dirOffsets, so a position in this list is not a direction index.
    return {IVec2(0, 1), IVec2(0, -1), IVec2(-1, 0), IVec2(1, 0)};
}

// --- calls into components of other parts ---------------------------------------------------------

void GridManager::FindCarMovement(eng::Object& car) {
    carMovement = car.GetComponent<CarMovement>();
    if (carMovement) {
        // The car takes the level's speed when it starts; until then it has the board's.
        carMovement->speed = carSpeed;
    }
}

void GridManager::StartCarOn(RoadPiece& road) {
    // Only the first registered tile starts the car; later ones it finds by its own queries.
    if (carMovement && !carMovement->isMoving) {
        carMovement->StartMoving(road);
    }
}

void GridManager::ClearHintHighlights() {
    if (HintSystem* hints = HintSystem::instance.get()) {
        hints->ClearHighlights();
    }
}

void GridManager::PlayCoinSound() {
    // A game scene started on its own has no sound service: the pickup is then silent.
    if (SoundManager* sound = SoundManager::Instance.get()) {
        sound->PlaySound("CoinCollectSound");
    }
}

bool GridManager::HintColour(int world, eng::Vec4& colour) const {
    // Without a world application in the scene there is no hint colour: the marker stays black.
    const EnvironmentManager* environment = EnvironmentManager::Instance.get();
    if (environment == nullptr) {
        return false;
    }
    // Any number other than 0 to 3 returns false and leaves colour untouched, so the caller must
    // test the result before using it.
    switch (world) {
    case 0:
        colour = environment->greenIslandHintColor;
        return true;
    case 1:
        colour = environment->desertHintColor;
        return true;
    case 2:
        colour = environment->frozenIslandHintColor;
        return true;
    case 3:
        colour = environment->volcanoHintColor;
        return true;
    default:
        return false;
    }
}
