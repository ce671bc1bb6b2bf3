/// @file GridManager.h The board of a level: its build, placement frontier, connection rule and car queries.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Ref.h"

#include <array>
#include <map>
#include <set>
#include <vector>

class RoadPiece;
class CarMovement;
class GridMapCameraController;

/// Builds a fresh random board when its scene starts and keeps the state that placement, the tray,
/// the hints and the car read and change. Cells are integer pairs (x, y); cell (x, y) stands at
/// world (cellSize * x, 0, cellSize * y).
class GridManager : public eng::Behaviour<GridManager> {
public:
    /// Orders cells so they can key maps and sets.
    struct CellLess {
        bool operator()(const eng::IVec2& a, const eng::IVec2& b) const {
            return a.x != b.x ? a.x < b.x : a.y < b.y;
        }
    };
    /// Orders positions component by component, comparing exactly.
    struct PositionLess {
        bool operator()(const eng::Vec3& a, const eng::Vec3& b) const {
            if (a.x != b.x) {
                return a.x < b.x;
            }
            return a.y != b.y ? a.y < b.y : a.z < b.z;
        }
    };
    /// A width x height array indexed [x, y].
    template <class T> class CellArray {
    public:
        CellArray() = default;
        CellArray(int width, int height)
            : width_(width), height_(height), cells_(static_cast<std::size_t>(width * height)) {}
        int width() const { return width_; }
        int height() const { return height_; }
        T& operator()(int x, int y) { return cells_[static_cast<std::size_t>(x * height_ + y)]; }
        const T& operator()(int x, int y) const { return cells_[static_cast<std::size_t>(x * height_ + y)]; }

    private:
        int width_ = 0;
        int height_ = 0;
        std::vector<T> cells_;
    };
    using PositionSet = std::set<eng::Vec3, PositionLess>;

    /// Cell offsets of the four directions: up, right, down, left.
    static const std::array<eng::IVec2, 4> dirOffsets;
    /// World directions in the same order: forward, right, back, left.
    static const std::array<eng::Vec3, 4> worldDirections;

    int gridWidth = 11;                             ///< board width in cells, set by the build
    int gridHeight = 11;                            ///< board height in cells, set by the build
    float cellSize = 1.0f;                          ///< distance between cell centres, above 0
    float carSpeed = 2.0f;                          ///< speed given to the car when it is created
    eng::Ref<eng::Object> gridCellPrefab;           ///< one board cell
    eng::Ref<eng::Object> startRoadPrefab;          ///< the start tile, with a RoadPiece
    eng::Ref<eng::Object> endRoadPrefab;            ///< the end tile, with a RoadPiece
    CellArray<eng::Ref<eng::Object>> gridCells;     ///< the cell objects
    CellArray<eng::Ref<RoadPiece>> placedRoads;     ///< the tile on each cell, absent where none
    std::vector<eng::Vec3> validPlacementPositions; ///< the frontier: cells where a tile may go now
    eng::IVec2 endPoint{0, 0};                      ///< the end cell
    bool isGameOver = false;                        ///< true once a tile has joined the end tile
    eng::Ref<eng::Object> carPrefab;                ///< the car; the car selection may replace it
    eng::Ref<eng::Object> carInstance;              ///< the car made by the build
    eng::IVec2 carPosition{0, 0};                   ///< the cell the car is made on
    eng::Ref<CarMovement> carMovement;              ///< the made car's driving component, if any
    eng::Ref<eng::Object> carTransform;    ///< the made car, whose transform the follow camera tracks
    eng::Ref<eng::Object> coinPrefab;      ///< one coin
    int numberOfCoins = 10;                ///< coins to place, set by the build
    std::vector<eng::IVec2> coinPositions; ///< every cell that got a coin, in placement order
    std::map<eng::IVec2, eng::Ref<eng::Object>, CellLess> coinObjects; ///< coins still on the board
    eng::Ref<eng::Object> gridManager;                         ///< the board root, parent of all we make
    eng::Ref<eng::Object> blockTilePrefab;                     ///< one block tile
    int numberOfBlocks = 10;                                   ///< block tiles to place, set by the build
    std::set<eng::IVec2, CellLess> blockedPositions;           ///< cells that hold a block tile
    eng::Ref<GridMapCameraController> gridMapCameraController; ///< frames the board

    void OnStart() override;

    // --- geometry ---------------------------------------------------------------------------------
    /// World position of a cell's centre.
    eng::Vec3 CellToWorld(int x, int y) const;
    eng::Vec3 CellToWorld(eng::IVec2 cell) const { return CellToWorld(cell.x, cell.y); }
    /// The cell of a world position: each quotient rounded to the nearest integer, halves to even.
    eng::IVec2 GetGridPosition(const eng::Vec3& position) const;
    bool IsValidGridPosition(int x, int y) const;
    bool IsInsideGrid(eng::IVec2 cell) const { return IsValidGridPosition(cell.x, cell.y); }

    // --- the build, step by step ------------------------------------------------------------------
    void GenerateGrid();
    void PlaceStartAndEndPoints();
    void SpawnCar();
    void SpawnCoins();
    /// A random staircase from the start to the end cell that only steps right or up.
    std::vector<eng::IVec2> GenerateValidPath();
    void PlaceBlockTiles(const std::vector<eng::IVec2>& path);

    // --- frontier and connection rule -------------------------------------------------------------
    void UpdateValidPositions(int x, int y);
    bool CheckValidConnection(int x, int y, const RoadPiece& newRoad) const;
    bool IsBlockedPosition(int x, int y) const;
    void PlaceRoad(int x, int y, RoadPiece& road);
    bool HasConnectedToEnd(eng::IVec2 cell) const;
    void GameOver();
    void HighlightCell(const eng::Vec3& position, bool highlight);

    // --- queries of the car -----------------------------------------------------------------------
    RoadPiece* GetNextRoadInPath(const RoadPiece& current, const RoadPiece* last,
                                 const PositionSet& visited) const;
    void CollectCoin(eng::IVec2 cell);
    bool IsAtEndPoint(const RoadPiece& road) const;
    void UpdateValidPositionFrontOnly(int x, int y, int dirIndex);

    // --- kept for completeness; nothing in the game calls these -----------------------------------
    void HighlightValidPositions() { UpdateValidPositions(0, 0); }
    void UpdateCoinUI() {}
    RoadPiece* GetNextRoad(eng::IVec2 cell) const;
    bool IsRoadAtPosition(const eng::Vec3& position) const;
    std::vector<eng::IVec2> GetNeighborOffsets() const;

private:
    /// The tile on a cell inside the board, or null.
    RoadPiece* RoadAt(int x, int y) const;
    eng::Object* BoardRoot() const { return gridManager.get(); }
    void RemoveFromFrontier(const eng::Vec3& position);
    bool InFrontier(const eng::Vec3& position) const;
    bool CanTakeBlock(eng::IVec2 cell, const std::set<eng::IVec2, CellLess>& path,
                      bool checkCoinNeighbours) const;

    // Calls into components that come with other parts of the game. Each one does nothing while
    // its component is absent from the scene.
    void FindCarMovement(eng::Object& car);
    void StartCarOn(RoadPiece& road);
    void ClearHintHighlights();
    void PlayCoinSound();
    bool HintColour(int world, eng::Vec4& colour) const;
};
