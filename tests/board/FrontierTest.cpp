#include "tests/board/GameSceneFixture.h"

#include "Scripts/GameMechanism/CarMovement.h"
#include "Scripts/GameMechanism/HintSystem.h"
#include "Scripts/LevelManager/PrefKeys.h"
#include "Scripts/UI/EnvironmentManager.h"
#include "engine/render/SpriteRenderer.h"

using namespace eng;
using namespace eng::testkit;

namespace {

// An empty 5 x 5 board: start open up and right at (0, 0), end open down and left at (4, 4), no
// coins and no block tiles.
class Frontier : public GameSceneFixture {
protected:
    void SetUp() override { LoadEmptyBoard(); }
    std::vector<Vec3>& frontier() { return board().validPlacementPositions; }
    /// Gives the start tile other sides and recomputes the first frontier from it.
    void ReopenStart(std::array<bool, 4> sides) {
        board().placedRoads(0, 0)->hasRoad = sides;
        frontier().clear();
        board().UpdateValidPositions(0, 0);
    }
    RoadPiece& Template(std::array<bool, 4> sides) {
        probes.push_back(std::make_unique<RoadPiece>());
        probes.back()->hasRoad = sides;
        return *probes.back();
    }
    std::vector<std::unique_ptr<RoadPiece>> probes;
};

TEST_F(Frontier, ATileNeedsAtLeastOneNeighbouringTile) {
    board().blockedPositions.insert(IVec2(2, 3));
    for (auto sides : {kCross, kUpDown, kLeftRight}) {
        EXPECT_FALSE(board().CheckValidConnection(2, 2, Template(sides)))
            << "empty cells, block tiles and the edge impose nothing, but count for nothing either";
    }
    // Open sides may point at the board's edge; only the start tile below (0, 1) has a say.
    EXPECT_TRUE(board().CheckValidConnection(0, 1, Template(kCross)));
}

TEST_F(Frontier, StartOpenUpOnlyOffersTheCellAboveToVerticalTiles) {
    ReopenStart(kUpOnly);
    EXPECT_EQ(frontier(), std::vector<Vec3>{Vec3(0, 0, 1)});
    EXPECT_TRUE(board().CheckValidConnection(0, 1, Template(kUpDown)));
    EXPECT_FALSE(board().CheckValidConnection(0, 1, Template(kLeftRight)))
        << "its closed down side faces the start's open up side";
}

TEST_F(Frontier, ClosedAgainstClosedAgreesButEveryNeighbourMustAgree) {
    // (1, 1): the start tile is no neighbour; a tile at (1, 0) open up faces it, and a tile at
    // (0, 1) open only up faces it with a closed side.
    PlaceTile(1, 0, kLeftUp);
    PlaceTile(0, 1, kUpDown);
    EXPECT_TRUE(board().CheckValidConnection(1, 1, Template(kDownOnly)));
    EXPECT_FALSE(board().CheckValidConnection(1, 1, Template(kCross))) << "open left against a closed right";
    EXPECT_FALSE(board().CheckValidConnection(1, 1, Template(kLeftRight)))
        << "closed down against an open up";
}

TEST_F(Frontier, BesideTheEndATileMustMatchBothTheEndAndTheRoad) {
    PlaceTile(3, 3, kCross);
    // (4, 3) faces the end tile's open down side above it and (3, 3)'s open right side.
    EXPECT_TRUE(board().CheckValidConnection(4, 3, Template(kLeftUp)));
    EXPECT_FALSE(board().CheckValidConnection(4, 3, Template(kLeftOnly)))
        << "closed toward the end's open side";
    EXPECT_FALSE(board().CheckValidConnection(4, 3, Template(kUpOnly)))
        << "closed toward the road's open side";
}

TEST_F(Frontier, RegistrationGrowsTheFrontierAtEveryOpenEnd) {
    PlaceTile(0, 1, kNoLeft); // up, right, down: down faces the start
    EXPECT_EQ(frontier(), (std::vector<Vec3>{Vec3(1, 0, 0), Vec3(0, 0, 2), Vec3(1, 0, 1)}))
        << "the start's other branch stays; no cell twice, no filled cell";
    PlaceTile(1, 0, kLeftUp); // its up side points at (1, 1), already in the frontier
    EXPECT_EQ(frontier(), (std::vector<Vec3>{Vec3(0, 0, 2), Vec3(1, 0, 1)}));
}

TEST_F(Frontier, ABlockedNeighbourOfTheStartStaysButNothingEntersABlockedCell) {
    board().blockedPositions.insert(IVec2(1, 0));
    EXPECT_EQ(frontier().size(), 2u) << "the first frontier was made before any block existed";
    EXPECT_TRUE(board().IsBlockedPosition(1, 0));
    board().blockedPositions.insert(IVec2(0, 2));
    PlaceTile(0, 1, kUpDown);
    EXPECT_EQ(frontier(), std::vector<Vec3>{Vec3(1, 0, 0)});
}

TEST_F(Frontier, UpdatingABoxedInCellOnlyRemovesItself) {
    // A cross on (0, 1) with a block above it, a tile to its right, the start below and the edge
    // to its left.
    PlaceTile(0, 1, kCross);
    board().blockedPositions.insert(IVec2(0, 2));
    PlaceTile(1, 1, kLeftOnly);
    const auto before = frontier();
    frontier().push_back(Vec3(0, 0, 1));
    board().UpdateValidPositions(0, 1);
    EXPECT_EQ(frontier(), before);
}

TEST_F(Frontier, RefusedRegistrationsChangeNothing) {
    ASSERT_TRUE(board().carMovement);
    RoadPiece* startTile = board().placedRoads(0, 0).get();
    const auto start = frontier();
    RoadPiece& stray = MakeTile(0, 1, kCross);
    for (IVec2 off : {IVec2(-1, 2), IVec2(5, 0), IVec2(0, 5), IVec2(2, -1)}) {
        board().PlaceRoad(off.x, off.y, stray);
    }
    board().PlaceRoad(0, 0, stray); // the start cell is filled
    EXPECT_EQ(board().placedRoads(0, 0).get(), startTile);
    EXPECT_EQ(frontier(), start);
    EXPECT_FALSE(board().carMovement->isMoving) << "a refused registration starts no car";

    RoadPiece& first = PlaceTile(0, 1, kUpDown);
    const auto before = frontier();
    board().PlaceRoad(0, 1, stray);
    EXPECT_EQ(board().placedRoads(0, 1).get(), &first);
    EXPECT_EQ(frontier(), before);
    EXPECT_FALSE(board().isGameOver);
}

TEST_F(Frontier, RegistrationClearsTheHintsAndTheFirstTileStartsTheCar) {
    ASSERT_TRUE(HintSystem::instance);
    ASSERT_TRUE(board().carMovement);
    CarMovement& car = *board().carMovement;
    EXPECT_EQ(&car.object(), board().carInstance.get());
    EXPECT_FALSE(car.isMoving) << "the car waits for the first tile";
    board().HighlightCell(Vec3(1, 0, 0), true); // lit as a hint would light it

    RoadPiece& first = PlaceTile(0, 1, kUpDown);
    EXPECT_FALSE(Marker(1, 0).activeSelf()) << "the hints are cleared";
    EXPECT_TRUE(car.isMoving);
    EXPECT_EQ(car.currentRoad.get(), &first);

    PlaceTile(0, 2, kUpDown);
    EXPECT_EQ(car.currentRoad.get(), &first) << "a later tile does not restart the drive";
}

TEST_F(Frontier, TheCarIsMadeWithTheBoardsSpeed) {
    board().carSpeed = 3.5f;
    board().SpawnCar();
    ASSERT_TRUE(board().carMovement);
    EXPECT_EQ(board().carMovement->speed, 3.5f) << "until the car takes the level's speed at its start";
    EXPECT_EQ(board().carTransform.get(), &board().carMovement->object());
}

TEST_F(Frontier, JoiningTheEndClosesTheBoardForGood) {
    PlaceTile(3, 3, kCross);
    // (1, 1) is off the frontier, so the hints' clearing at registration passes it over.
    board().HighlightCell(Vec3(1, 0, 1), true);
    EXPECT_FALSE(board().HasConnectedToEnd(IVec2(3, 3))) << "(3, 3) does not touch the end";
    EXPECT_FALSE(board().HasConnectedToEnd(IVec2(4, 4))) << "the end itself";
    EXPECT_FALSE(board().HasConnectedToEnd(IVec2(4, 3))) << "an empty cell";

    PlaceTile(4, 3, kLeftUp);
    EXPECT_TRUE(board().isGameOver);
    EXPECT_TRUE(frontier().empty());
    EXPECT_TRUE(Marker(1, 1).activeSelf()) << "markers that show stay as they are";

    RoadPiece& late = MakeTile(2, 3, kCross);
    board().PlaceRoad(2, 3, late);
    EXPECT_FALSE(board().placedRoads(2, 3));
    board().UpdateValidPositions(3, 3);
    EXPECT_TRUE(frontier().empty());
    board().HighlightCell(Vec3(1, 0, 1), false);
    EXPECT_TRUE(Marker(1, 1).activeSelf());
}

TEST_F(Frontier, AJoinNeedsBothFacingSidesOpen) {
    PlaceTile(3, 3, kCross);
    PlaceTile(3, 4, kDownOnly); // a closed right side toward the end's open left side
    EXPECT_FALSE(board().isGameOver);
    board().placedRoads(4, 4)->hasRoad = kLeftOnly;
    PlaceTile(4, 3, kUpOnly); // an open up side toward the end's now closed down side
    EXPECT_FALSE(board().isGameOver);
    board().placedRoads(4, 4)->hasRoad = {false, false, true, true};
    PlaceTile(4, 2, kUpDown);
    EXPECT_FALSE(board().isGameOver) << "the end test looks only at the cell just registered";
    EXPECT_TRUE(board().HasConnectedToEnd(IVec2(4, 3)));
}

TEST_F(Frontier, SpareQueriesAnswerForTheBoardAndItsEdges) {
    GridManager& b = board();
    RoadPiece& tile = PlaceTile(0, 1, kUpDown);
    EXPECT_EQ(b.GetNextRoad(IVec2(0, 1)), &tile);
    EXPECT_EQ(b.GetNextRoad(IVec2(1, 1)), nullptr);
    EXPECT_EQ(b.GetNextRoad(IVec2(-1, 0)), nullptr);
    EXPECT_EQ(b.GetNextRoad(IVec2(0, 5)), nullptr);
    EXPECT_TRUE(b.IsRoadAtPosition(Vec3(0.2f, 3, 0.6f)));
    EXPECT_TRUE(b.IsRoadAtPosition(Vec3(4, 0, 4)));
    EXPECT_FALSE(b.IsRoadAtPosition(Vec3(2, 0, 2)));
    EXPECT_FALSE(b.IsRoadAtPosition(Vec3(-1, 0, 0)));
    EXPECT_FALSE(b.IsRoadAtPosition(Vec3(0, 0, 5)));
    for (IVec2 c : {IVec2(0, 0), IVec2(4, 4), IVec2(4, 0)}) {
        EXPECT_TRUE(b.IsValidGridPosition(c.x, c.y));
        EXPECT_TRUE(b.IsInsideGrid(c));
    }
    for (IVec2 c : {IVec2(-1, 0), IVec2(0, -1), IVec2(5, 0), IVec2(0, 5)}) {
        EXPECT_FALSE(b.IsValidGridPosition(c.x, c.y));
        EXPECT_FALSE(b.IsInsideGrid(c));
    }
    // Not the direction order: up, down, left, right.
    EXPECT_EQ(b.GetNeighborOffsets(),
              (std::vector<IVec2>{IVec2(0, 1), IVec2(0, -1), IVec2(-1, 0), IVec2(1, 0)}));

    // The old frontier entry point is the start cell's frontier update.
    frontier().clear();
    b.HighlightValidPositions();
    EXPECT_EQ(frontier(), std::vector<Vec3>{Vec3(1, 0, 0)}) << "(0, 1) holds a tile now";
}

TEST_F(Frontier, HighlightShowsAndHidesTheCellMarkerInBlackWithoutAWorld) {
    EnvironmentManager::Instance = nullptr; // a scene without the world application
    prefs().SetInt(PrefKeys::SelectedWorld, 2);
    Object& marker = Marker(1, 2);
    EXPECT_FALSE(marker.activeSelf());
    board().HighlightCell(Vec3(1, 0, 2), true);
    EXPECT_TRUE(marker.activeSelf());
    auto* top = marker.Find("Top")->GetComponent<SpriteRenderer>();
    EXPECT_EQ(top->color, Vec4(0, 0, 0, 1));
    EXPECT_FALSE(Marker(1, 1).activeSelf()) << "only the cell at the position";
    board().HighlightCell(Vec3(1, 0, 2), false);
    EXPECT_FALSE(marker.activeSelf());

    // The start tile and the car stand on (0, 0); only the cell has a marker.
    board().HighlightCell(Vec3(0, 0, 0), true);
    EXPECT_TRUE(Marker(0, 0).activeSelf());
}

TEST_F(Frontier, HighlightTakesTheSelectedWorldsHintColour) {
    auto& environment = tw.world().CreateObject("Environment").AddComponent<EnvironmentManager>();
    ASSERT_EQ(EnvironmentManager::Instance.get(), &environment);
    const std::array<Vec4, 4> colours = {Vec4(0.1f, 0.9f, 0.2f, 1), Vec4(0.9f, 0.7f, 0.3f, 1),
                                         Vec4(0.6f, 0.8f, 1.0f, 1), Vec4(1.0f, 0.3f, 0.1f, 1)};
    environment.greenIslandHintColor = colours[0];
    environment.desertHintColor = colours[1];
    environment.frozenIslandHintColor = colours[2];
    environment.volcanoHintColor = colours[3];
    auto* top = Marker(2, 2).Find("Top")->GetComponent<SpriteRenderer>();
    for (int world = 0; world < 4; ++world) {
        prefs().SetInt(PrefKeys::SelectedWorld, world);
        board().HighlightCell(Vec3(2, 0, 2), true);
        EXPECT_EQ(top->color, colours[static_cast<std::size_t>(world)]) << world;
    }
    // Hiding sets the colour too; an unknown world leaves it black.
    for (int world : {7, -1}) {
        top->color = Vec4(1);
        prefs().SetInt(PrefKeys::SelectedWorld, world);
        board().HighlightCell(Vec3(2, 0, 2), false);
        EXPECT_EQ(top->color, Vec4(0, 0, 0, 1)) << world;
    }
}

} // namespace
