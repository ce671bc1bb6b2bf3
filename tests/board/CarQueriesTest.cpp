/*
 * Checks the questions a driving car asks of the board: which tile comes next, whether it is at
 * the end, what happens to a coin on its cell, and where the next tile may be laid once the car is
 * under way. Most tests lay a few tiles by hand on an empty board, then compare the returned tile,
 * the frontier of valid positions and the cell markers. The coin test loads level 1 instead, since
 * it needs real coin objects. Directions are numbered with 0 up, 1 right and 3 left.
 */
#include "tests/board/GameSceneFixture.h"

#include "Scripts/LevelManager/PrefKeys.h"
#include "engine/core/Device.h"

#include <optional>

using namespace eng;
using namespace eng::testkit;

namespace {

class CarQueries : public GameSceneFixture {
protected:
    void SetUp() override { LoadEmptyBoard(); }
    std::vector<Vec3>& frontier() { return board().validPlacementPositions; }
};

// Every neighbour is open toward the junction, so only the search order decides. The upper tile is
// passed as the previous one but never put in visited, which shows that the previous tile is ruled
// out by itself. The others drop out one by one as their positions are added.
TEST_F(CarQueries, AtAJunctionUpComesFirstThenRightDownLeft) {
    RoadPiece& junction = PlaceTile(2, 2, kCross);
    RoadPiece& up = PlaceTile(2, 3, kDownOnly);
    RoadPiece& right = PlaceTile(3, 2, kLeftOnly);
    RoadPiece& down = PlaceTile(2, 1, kUpOnly);
    RoadPiece& left = PlaceTile(1, 2, kRightOnly);
    GridManager::PositionSet visited;
    EXPECT_EQ(board().GetNextRoadInPath(junction, nullptr, visited), &up);
    EXPECT_EQ(board().GetNextRoadInPath(junction, &up, visited), &right) << "never the tile it came from";
    visited.insert(right.transform().position());
    EXPECT_EQ(board().GetNextRoadInPath(junction, &up, visited), &down) << "never a tile already reached";
    visited.insert(down.transform().position());
    EXPECT_EQ(board().GetNextRoadInPath(junction, &up, visited), &left);
    visited.insert(left.transform().position());
    EXPECT_EQ(board().GetNextRoadInPath(junction, &up, visited), nullptr);
}

TEST_F(CarQueries, BothFacingSidesMustBeOpen) {
    RoadPiece& current = PlaceTile(2, 2, kUpRight);
    PlaceTile(2, 3, kUpDown); // open toward current, which is open up: fits
    PlaceTile(3, 2, kUpDown); // closed toward current
    PlaceTile(2, 1, kUpDown); // open toward current, but current is closed down
    GridManager::PositionSet visited;
    EXPECT_EQ(board().GetNextRoadInPath(current, nullptr, visited), board().placedRoads(2, 3).get());
    // Visited tiles are known by world position, so the cell's position is enough here. With the
    // upper tile gone, the right and lower ones are still refused.
    visited.insert(Vec3(2, 0, 3));
    EXPECT_EQ(board().GetNextRoadInPath(current, nullptr, visited), nullptr);
}

// The tile opens down onto the start at (0, 0), and both the previous tile and the visited set are
// empty, so nothing but the rule about the start can exclude it.
TEST_F(CarQueries, TheStartTileIsNeverTheNextTile) {
    RoadPiece& first = PlaceTile(0, 1, kUpDown);
    EXPECT_EQ(board().GetNextRoadInPath(first, nullptr, {}), nullptr)
        << "it fits and was never reached, but the car never drives back onto the start";
}

TEST_F(CarQueries, TheEndTileIsReturnedLikeAnyOther) {
    RoadPiece& last = PlaceTile(4, 3, kUpDown);
    RoadPiece* end = board().placedRoads(4, 4).get();
    EXPECT_EQ(board().GetNextRoadInPath(last, nullptr, {}), end);
    EXPECT_TRUE(board().IsAtEndPoint(*end));
    EXPECT_FALSE(board().IsAtEndPoint(last));
    EXPECT_FALSE(board().IsAtEndPoint(*board().placedRoads(0, 0)));
}

// Only a stored 1 or a missing setting vibrates. The value 2 is there to show that other non-zero
// numbers count as off.
struct VibrationCase {
    std::optional<int> stored; ///< "Vibration", or absent
    int vibrations;            ///< expected per collected coin
};

class CoinPickup : public GameSceneFixture, public ::testing::WithParamInterface<VibrationCase> {};

TEST_P(CoinPickup, CountsEachCoinOnceAndVibratesOnlyWhenSwitchedOn) {
    Load(); // level 1: three coins
    InstallCoinSound();
    // An absent value must leave the key unwritten, because storing any default would hide the
    // fresh install case.
    if (GetParam().stored) {
        prefs().SetInt(PrefKeys::Vibration, *GetParam().stored);
    }
    GridManager& b = board();
    ASSERT_EQ(b.coinPositions.size(), 3u);
    const IVec2 cell = b.coinPositions[1];
    // Taken before the pickup, while the map still has the entry, so that it can show afterwards
    // that the object itself is gone.
    Ref<Object> coin = b.coinObjects.at(cell);
    const int before = tw.engine().device().VibrationCount();

    b.CollectCoin(cell);
    EXPECT_FALSE(coin) << "the coin object is destroyed";
    EXPECT_EQ(b.coinObjects.count(cell), 0u);
    EXPECT_EQ(b.coinPositions.size(), 3u) << "the placement record keeps it";
    EXPECT_EQ(level().CollectedCoinsThisLevel(), 1);
    EXPECT_EQ(tw.engine().device().VibrationCount(), before + GetParam().vibrations);
    EXPECT_EQ(CoinSoundsPlayed(), 1);

    // The second call finds no coin on the cell, so the count, the vibration and the sound must
    // all stay as they were.
    b.CollectCoin(cell);
    EXPECT_EQ(level().CollectedCoinsThisLevel(), 1);
    EXPECT_EQ(tw.engine().device().VibrationCount(), before + GetParam().vibrations);
    EXPECT_EQ(CoinSoundsPlayed(), 1) << "a collected coin is gone";
}

INSTANTIATE_TEST_SUITE_P(Vibration, CoinPickup,
                         // A fresh install vibrates: the settings panel shows vibration on.
                         ::testing::Values(VibrationCase{std::nullopt, 1}, VibrationCase{0, 0},
                                           VibrationCase{1, 1}, VibrationCase{2, 0}));

// Vibration is on and a sound is installed, so silence can only come from the missing coin. A cell
// off the board is treated like an empty one.
TEST_F(CarQueries, NoCoinOnTheCellIsSilent) {
    prefs().SetInt(PrefKeys::Vibration, 1);
    InstallCoinSound();
    board().CollectCoin(IVec2(2, 2));
    board().CollectCoin(IVec2(-1, 7));
    EXPECT_EQ(level().CollectedCoinsThisLevel(), 0);
    EXPECT_EQ(tw.engine().device().VibrationCount(), 0);
    EXPECT_EQ(CoinSoundsPlayed(), 0);
}

TEST_F(CarQueries, FrontOnlyNarrowsTheFrontierToTheCellAhead) {
    // The cross adds (0, 2) and (1, 1) to the (1, 0) that the start tile already offers, which
    // makes three. Its left side faces off the board.
    PlaceTile(0, 1, kCross);
    board().HighlightCell(Vec3(1, 0, 0), true);
    ASSERT_EQ(frontier().size(), 3u);
    board().UpdateValidPositionFrontOnly(0, 1, 0);
    EXPECT_EQ(frontier(), std::vector<Vec3>{Vec3(0, 0, 2)});
    EXPECT_TRUE(Marker(0, 2).activeSelf());
    EXPECT_FALSE(Marker(1, 0).activeSelf()) << "the old frontier's markers are hidden";

    // The side branch is gone for good: a tile registered later adds only its own neighbours.
    PlaceTile(0, 2, kUpDown);
    EXPECT_EQ(frontier(), std::vector<Vec3>{Vec3(0, 0, 3)});
}

// Headings outside 0 to 3 must change neither the frontier nor the markers. After GameOver even a
// good heading is refused: the cell ahead gets no marker and the one lit at (1, 1) stays lit.
TEST_F(CarQueries, FrontOnlyRefusesABadHeadingAndAClosedBoard) {
    PlaceTile(0, 1, kCross);
    board().HighlightCell(Vec3(1, 0, 1), true);
    const auto before = frontier();
    for (int dir : {-1, 4, 100}) {
        board().UpdateValidPositionFrontOnly(0, 1, dir);
        EXPECT_EQ(frontier(), before) << dir;
        EXPECT_TRUE(Marker(1, 1).activeSelf()) << dir;
    }
    board().GameOver();
    board().UpdateValidPositionFrontOnly(0, 1, 0);
    EXPECT_TRUE(frontier().empty());
    EXPECT_FALSE(Marker(0, 2).activeSelf());
    EXPECT_TRUE(Marker(1, 1).activeSelf());
}

struct AheadCase {
    const char* what;
    IVec2 from;
    int dir;
};

// Each case has a different reason why the cell ahead can't take a tile. The result must be an
// empty frontier, not the old one kept.
TEST_F(CarQueries, FrontOnlyTowardANonFreeCellLeavesNothingToLay) {
    PlaceTile(0, 1, kCross);
    PlaceTile(1, 1, kCross);
    PlaceTile(0, 2, kLeftRight);
    board().blockedPositions.insert(IVec2(2, 1));
    const std::vector<AheadCase> cases = {
        {"off the board", IVec2(0, 1), 3},         {"a block tile", IVec2(1, 1), 1},
        {"a laid tile", IVec2(0, 1), 0},           {"a closed side", IVec2(0, 2), 0},
        {"no tile under the car", IVec2(3, 3), 0},
    };
    for (const AheadCase& c : cases) {
        // The call empties the frontier, so every case needs a position put back and lit again.
        // Otherwise the later cases would pass with nothing to clear.
        board().validPlacementPositions.push_back(Vec3(4, 0, 0));
        board().HighlightCell(Vec3(4, 0, 0), true);
        board().UpdateValidPositionFrontOnly(c.from.x, c.from.y, c.dir);
        EXPECT_TRUE(frontier().empty()) << c.what;
        EXPECT_FALSE(Marker(4, 0).activeSelf()) << c.what;
        for (int x = 0; x < 5; ++x) {
            for (int y = 0; y < 5; ++y) {
                EXPECT_FALSE(Marker(x, y).activeSelf()) << c.what << " shows no marker at " << x << ", " << y;
            }
        }
    }
}

} // namespace
