// What the car does when the road runs out, on the real game scene: win, crash, fall or a wait.

#include "tests/car/CarSceneFixture.h"

#include "engine/core/Device.h"
#include "engine/core/Math.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace eng::testkit {
namespace {

enum class Outcome { Win, Crash, Fall, WaitThenFall };

struct RoadCase {
    const char* name;
    std::vector<std::pair<IVec2, Sides>> road; ///< laid in this order
    std::vector<IVec2> blocks;                 ///< block cells added before the road
    Outcome outcome;
};

// On an empty 5 x 5 board the start tile opens up and right and the end tile (4, 4) down and left.
const std::vector<std::pair<IVec2, Sides>> kRoadToEnd = {
    {{1, 0}, kLeftRight}, {{2, 0}, kLeftRight}, {{3, 0}, kLeftRight}, {{4, 0}, kLeftUp},
    {{4, 1}, kUpDown},    {{4, 2}, kUpDown},    {{4, 3}, kUpDown},
};

const RoadCase kRoadCases[] = {
    {"EndTileWinsWithABlockAhead", kRoadToEnd, {{4, 5}}, Outcome::Win},
    {"BlockAheadOfAStraightCrashes", {{{0, 1}, kUpDown}}, {{0, 2}}, Outcome::Crash},
    {"BlockAheadOfABendCrashesRatherThanFalls", {{{0, 1}, kRightDown}}, {{0, 2}}, Outcome::Crash},
    {"BendWithItsExitEmptyFallsAtOnce", {{{0, 1}, kRightDown}}, {}, Outcome::Fall},
    {"DeadEndFallsAtOnce", {{{0, 1}, kDownOnly}}, {}, Outcome::Fall},
    {"StraightWithAFreeCellAheadWaitsThenFalls", {{{0, 1}, kUpDown}}, {}, Outcome::WaitThenFall},
    {"StraightOffTheBoardWaitsThenFalls",
     {{{0, 1}, kUpDown}, {{0, 2}, kUpDown}, {{0, 3}, kUpDown}, {{0, 4}, kUpDown}},
     {},
     Outcome::WaitThenFall},
};

class RoadRunsOut : public CarSceneFixture, public ::testing::WithParamInterface<RoadCase> {};

TEST_P(RoadRunsOut, EndsAsTheTableSays) {
    const RoadCase& c = GetParam();
    constexpr float kSpeed = 1.0f;
    LoadEmptyBoard(kSpeed);
    InstallSounds();
    for (const IVec2& b : c.blocks) {
        board().blockedPositions.insert(b);
    }
    for (const auto& [cell, sides] : c.road) {
        Lay(cell, sides);
    }
    const IVec2 last = c.road.back().first;
    const Vec3 lastCentre = board().CellToWorld(last);
    ASSERT_TRUE(StepUntilReached(last));
    const double arrived = Now();

    ASSERT_TRUE(tw.StepUntil([&] { return !car().isMoving || car().HasWon(); }, 600));
    const double decided = Now() - arrived;

    if (c.outcome == Outcome::Win) {
        EXPECT_TRUE(car().isMoving) << "a win leaves the car moving";
        EXPECT_TRUE(WinPopupShown());
        EXPECT_FALSE(FailPopupShown());
        EXPECT_FALSE(Shown(level().gridManager));
        EXPECT_FALSE(level().isPlayerInputDisabled);
        EXPECT_EQ(car().transform().position(), lastCentre + Vec3(0, 0, 1))
            << "the car stands on the end tile";
        EXPECT_EQ(Played("SuccessSound"), 1);
        EXPECT_EQ(Played("FailSound"), 0);
        return;
    }

    EXPECT_TRUE(level().isPlayerInputDisabled);
    EXPECT_TRUE(car().HasFailed());
    EXPECT_FALSE(Shown(level().pauseButton)) << "the sequence hides the in-game buttons at once";
    // The decision follows 0.05 s after the arrival; a wait adds 2 / speed seconds.
    const double expectedDecision = 0.05 + (c.outcome == Outcome::WaitThenFall ? 2.0 / kSpeed : 0.0);
    EXPECT_NEAR(decided, expectedDecision, 0.04);

    ASSERT_TRUE(tw.StepUntil([&] { return FailPopupShown(); }, 600));
    EXPECT_FALSE(WinPopupShown());
    EXPECT_FALSE(Shown(level().gridManager));
    EXPECT_FALSE(Shown(level().roadViewerCanvas));

    // The body's last resting place tells the sequences apart: a crash pushes half a unit on at road
    // height; a fall rolls on and drops two units, half a unit further along; a wait creeps first.
    float travel = 0.0f;
    float depth = 0.0f;
    switch (c.outcome) {
    case Outcome::Crash:
        travel = 0.5f;
        break;
    case Outcome::Fall:
        travel = 0.5f + 0.5f;
        depth = 2.0f;
        break;
    default:
        travel = kSpeed * 2.0f + 0.25f + 0.5f;
        depth = 2.0f;
        break;
    }
    const Vec3 rest = car().carTransform->transform().position();
    EXPECT_NEAR(rest.x, lastCentre.x, 1e-4f);
    EXPECT_NEAR(rest.y, -depth, 1e-4f);
    EXPECT_NEAR(rest.z, lastCentre.z + travel, 0.03f);

    EXPECT_EQ(Played("FailSound"), 1);
    EXPECT_EQ(Played("SuccessSound"), 0);
    // Only a car that drops reaches the water.
    EXPECT_EQ(Played("WaterSplash"), c.outcome == Outcome::Crash ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Car, RoadRunsOut, ::testing::ValuesIn(kRoadCases),
                         [](const auto& info) { return std::string(info.param.name); });

using EndOfRoad = CarSceneFixture;

TEST_F(EndOfRoad, TileTappedJustBeforeTheDecisionIsCrashedIntoAndDoesNotRestartTheCar) {
    LoadEmptyBoard(1.0f);
    Lay({0, 1}, kUpDown);
    // Less than 0.2 s before the decision: its drop is still running when the road runs out.
    ASSERT_TRUE(tw.StepUntil([&] { return car().transform().position().z >= 0.92f; }, 600));
    ASSERT_TRUE(player.Tap({0, 2}, kUpDown));
    ASSERT_TRUE(tw.StepUntil([&] { return !car().isMoving; }, 30));
    EXPECT_FALSE(board().placedRoads(0, 2).live()) << "the tile is not on the board yet";
    EXPECT_TRUE(car().HasFailed());

    // Its registration comes during the crash; it must not send the car on under the sequence.
    ASSERT_TRUE(tw.StepUntil([&] { return board().placedRoads(0, 2).live(); }, 30));
    EXPECT_FALSE(car().isMoving);
    ASSERT_TRUE(tw.StepUntil([&] { return FailPopupShown(); }, 600));
    const Vec3 rest = car().carTransform->transform().position();
    EXPECT_NEAR(rest.z, 1.5f, 1e-4f) << "pushed half a unit into the tile, not driven onto it";
    EXPECT_NEAR(rest.y, 0.0f, 1e-4f);

    car().StartMoving(*board().placedRoads(0, 2));
    EXPECT_FALSE(car().isMoving) << "a crashed car refuses to start";
}

TEST_F(EndOfRoad, WaitNarrowsTheFrontierCreepsAndIsAnsweredByATileAhead) {
    LoadEmptyBoard(1.0f);
    Lay({0, 1}, kUpDown);
    ASSERT_TRUE(StepUntilReached({0, 1}));
    tw.Advance(0.05f + 0.5f);

    const Vec3 ahead = board().CellToWorld(0, 2);
    ASSERT_EQ(board().validPlacementPositions, std::vector<Vec3>{ahead});
    EXPECT_TRUE(board().gridCells(0, 2)->Find("Highlight")->activeSelf());
    EXPECT_NEAR(car().transform().position().z, 1.5f, 0.03f) << "half a second of creep at speed 1";
    EXPECT_TRUE(car().isMoving);

    Lay({0, 2}, kUpDown);
    ASSERT_TRUE(StepUntilReached({0, 2}, 120));
    EXPECT_TRUE(car().isMoving);
    EXPECT_FALSE(car().HasFailed());
    EXPECT_EQ(car().lastRoad, board().placedRoads(0, 1));
    EXPECT_TRUE(board().placedRoads(0, 1)->isVisited) << "the tile left is marked on arrival at the next";

    // A new decision at the new end of the road, with its own narrowed frontier.
    tw.Advance(0.1f);
    EXPECT_EQ(board().validPlacementPositions, std::vector<Vec3>{board().CellToWorld(0, 3)});
}

TEST_F(EndOfRoad, TurnOntoATileRegisteredOnAnOpenSideDuringTheWait) {
    LoadEmptyBoard(1.0f);
    Lay({0, 1}, Sides{true, true, true, false}); // a T open up, right and down
    // Tapped before the car narrows the frontier, registered while it waits.
    ASSERT_TRUE(tw.StepUntil([&] { return car().transform().position().z >= 0.95f; }, 600));
    ASSERT_TRUE(player.Tap({1, 1}, kLeftRight));
    ASSERT_TRUE(StepUntilReached({1, 1}, 300));
    EXPECT_FALSE(car().HasFailed());
}

// Open sides in direction order: up, right, down, left.
constexpr Sides kCross{true, true, true, true};
constexpr Sides kDownLeft{false, false, true, true};

struct LoopCase {
    const char* name;
    std::vector<std::pair<IVec2, Sides>> road; ///< laid in this order through the tray
    Outcome outcome;
};

// Roads that come back to cells the car has already passed.
const LoopCase kLoopCases[] = {
    // Round a square and back along a straight into the cross it crossed first.
    {"StraightIntoAVisitedTileCrashes",
     {{{0, 1}, kCross},
      {{0, 2}, kRightDown},
      {{1, 2}, kLeftRight},
      {{2, 2}, kDownLeft},
      {{2, 1}, kLeftUp},
      {{1, 1}, kLeftRight}},
     Outcome::Crash},
    // The last bend joins the visited cross sideways: the car faces down, where the bend is closed.
    {"BendOntoAVisitedTileFalls",
     {{{0, 1}, kCross}, {{0, 2}, kRightDown}, {{1, 2}, kDownLeft}, {{1, 1}, kLeftUp}},
     Outcome::Fall},
    // Back down onto the start tile: no obstacle, but its cell is taken, so nothing can come.
    {"StraightAtTheStartCellWaitsWithNoCellThenFalls",
     {{{1, 0}, kLeftUp}, {{1, 1}, kUpDown}, {{1, 2}, kDownLeft}, {{0, 2}, kRightDown}, {{0, 1}, kUpDown}},
     Outcome::WaitThenFall},
};

class RoadMeetsItself : public CarSceneFixture, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(RoadMeetsItself, EndsAsTheTableSays) {
    const LoopCase& c = GetParam();
    LoadEmptyBoard(1.0f);
    for (const auto& [cell, sides] : c.road) {
        Lay(cell, sides);
    }
    ASSERT_TRUE(StepUntilReached(c.road.back().first, 3000));
    const double arrived = Now();
    ASSERT_TRUE(tw.StepUntil([&] { return !car().isMoving; }, 600));
    EXPECT_TRUE(car().HasFailed());
    const bool waits = c.outcome == Outcome::WaitThenFall;
    EXPECT_NEAR(Now() - arrived, 0.05 + (waits ? 2.0 : 0.0), 0.04);
    if (waits) {
        EXPECT_TRUE(board().validPlacementPositions.empty());
    }
    ASSERT_TRUE(tw.StepUntil([&] { return FailPopupShown(); }, 600));
    EXPECT_NEAR(car().carTransform->transform().position().y, c.outcome == Outcome::Crash ? 0.0f : -2.0f,
                1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Car, RoadMeetsItself, ::testing::ValuesIn(kLoopCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EndOfRoad, ASpeedChangeDuringTheWaitChangesTheCreepButNotTheWaitsLength) {
    LoadEmptyBoard(1.0f);
    Lay({0, 1}, kUpDown);
    ASSERT_TRUE(StepUntilReached({0, 1}));
    const double arrived = Now();
    tw.Advance(0.05f + 0.5f);
    const float z = car().transform().position().z;
    car().speed = 3.0f;
    tw.Advance(0.5f);
    EXPECT_NEAR(car().transform().position().z - z, 1.5f, 0.06f);
    ASSERT_TRUE(tw.StepUntil([&] { return !car().isMoving; }, 600));
    EXPECT_NEAR(Now() - arrived, 0.05 + 2.0, 0.04) << "the wait keeps the length of speed 1";
}

TEST_F(EndOfRoad, APauseDuringTheWaitSendsTheCarBackToItsTileForANewDecision) {
    LoadEmptyBoard(1.0f);
    Lay({0, 1}, kUpDown);
    ASSERT_TRUE(StepUntilReached({0, 1}));
    tw.Advance(0.05f + 0.5f);
    const Vec3 centre = board().CellToWorld(0, 1);
    ASSERT_GT(car().transform().position().z, centre.z + 0.4f);

    level().IsGamePaused(true);
    tw.Advance(3.0f);
    EXPECT_TRUE(car().isMoving) << "the wait ended with the car's object, not in a fall";
    EXPECT_EQ(board().validPlacementPositions, std::vector<Vec3>{board().CellToWorld(0, 2)});
    level().IsGamePaused(false);

    ASSERT_TRUE(tw.StepUntil([&] { return car().transform().position() == centre; }, 120));
    // Having turned half way round on the way back, the car faces along the closed sides of its
    // straight tile: the new decision is a fall at once.
    ASSERT_TRUE(tw.StepUntil([&] { return !car().isMoving; }, 10));
    EXPECT_TRUE(car().HasFailed());
}

/// Two decisions: a wait answered by a tile, then a wait that times out into a fall.
class Vibration : public CarSceneFixture,
                  public ::testing::WithParamInterface<std::pair<std::optional<int>, int>> {
protected:
    int Run(std::optional<int> setting) {
        if (setting) {
            prefs().SetInt(PrefKeys::Vibration, *setting);
        }
        LoadEmptyBoard(1.0f);
        Lay({0, 1}, kUpDown);
        EXPECT_TRUE(StepUntilReached({0, 1}));
        tw.Advance(0.3f);
        Lay({0, 2}, kUpDown);
        EXPECT_TRUE(tw.StepUntil([&] { return !car().isMoving; }, 600));
        EXPECT_TRUE(tw.StepUntil([&] { return FailPopupShown(); }, 600));
        return tw.engine().device().VibrationCount();
    }
};

TEST_P(Vibration, OncePerDecisionOnlyWhenSwitchedOn) {
    const auto& [setting, expected] = GetParam();
    EXPECT_EQ(Run(setting), expected);
}

INSTANTIATE_TEST_SUITE_P(Car, Vibration,
                         // A fresh install vibrates: the settings panel shows vibration on.
                         ::testing::Values(std::make_pair(std::optional<int>{}, 2),
                                           std::make_pair(std::optional<int>{0}, 0),
                                           std::make_pair(std::optional<int>{1}, 2)));

} // namespace
} // namespace eng::testkit
