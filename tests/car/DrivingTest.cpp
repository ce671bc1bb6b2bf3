// The car driving the built road on the real game scene: its speed, its turning, the visited marks
// and the coins it picks up on the way.

#include "tests/car/CarSceneFixture.h"

#include "engine/core/Math.h"

#include <string>

namespace eng::testkit {
namespace {

using Driving = CarSceneFixture;

/// Degrees between the car's facing and a world direction on the ground.
float DegreesOff(const CarMovement& car, const Vec3& direction) {
    return Angle(car.transform().forward(), direction);
}

TEST_F(Driving, TheSceneStartGivesTheCarItsLevelsSpeed) {
    struct Case {
        int level;
        float speed;
    };
    for (const Case c : {Case{1, 0.25f}, Case{51, 0.75f}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        Load([&](LevelManager& lm) {
            lm.overrideLevel = true;
            lm.testLevel = c.level;
        });
        EXPECT_FLOAT_EQ(car().speed, c.speed) << "not the board's own carSpeed";
    }
}

TEST_F(Driving, TheNextScenesCarTakesOverTheInstance) {
    LoadEmptyBoard(1.0f);
    CarMovement* first = CarMovement::instance.get();
    LoadEmptyBoard(1.0f);
    ASSERT_TRUE(CarMovement::instance);
    EXPECT_NE(CarMovement::instance.get(), first);
    EXPECT_EQ(CarMovement::instance.get(), board().carMovement.get());
}

TEST_F(Driving, OnlyTheFirstTileStartsTheCarWhichTurnsTowardItAtHalfACircleASecond) {
    LoadEmptyBoard(1.0f);
    EXPECT_FALSE(car().isMoving);
    EXPECT_LT(DegreesOff(car(), Vec3(0, 0, 1)), 1e-3f) << "made facing the board's up direction";

    Lay({1, 0}, kLeftRight);
    ASSERT_TRUE(car().isMoving);
    EXPECT_EQ(car().currentRoad, board().placedRoads(1, 0));
    EXPECT_FALSE(car().lastRoad);

    // A quarter turn toward the first tile takes half a second, while the car already drives there
    // in a straight line.
    const double started = Now();
    tw.Advance(0.25f);
    const float turned = DegreesOff(car(), Vec3(0, 0, 1));
    EXPECT_NEAR(turned, 180.0f * static_cast<float>(Now() - started), 4.0f);
    EXPECT_NEAR(car().transform().position().z, 0.0f, 1e-5f) << "the path is straight, only the facing lags";
    tw.Advance(0.3f);
    EXPECT_LT(DegreesOff(car(), Vec3(1, 0, 0)), 1e-3f) << "the look rotation is taken exactly";

    // A tile registered while the car drives does not start it again: it is reached by the query.
    Lay({2, 0}, kLeftRight);
    EXPECT_EQ(car().currentRoad, board().placedRoads(1, 0));
    ASSERT_TRUE(StepUntilReached({2, 0}, 300));
    EXPECT_EQ(car().lastRoad, board().placedRoads(1, 0));
}

TEST_F(Driving, ATileIsMarkedVisitedOnArrivalAtTheNextAndTheLastAndTheStartNever) {
    LoadEmptyBoard(2.0f);
    for (int y = 1; y <= 3; ++y) {
        Lay({0, y}, kUpDown);
    }
    ASSERT_TRUE(StepUntilReached({0, 1}));
    EXPECT_FALSE(board().placedRoads(0, 1)->isVisited) << "not on arrival at itself";
    ASSERT_TRUE(StepUntilReached({0, 2}));
    EXPECT_TRUE(board().placedRoads(0, 1)->isVisited);
    EXPECT_FALSE(board().placedRoads(0, 2)->isVisited);
    ASSERT_TRUE(StepUntilReached({0, 3}));
    EXPECT_TRUE(board().placedRoads(0, 2)->isVisited);

    ASSERT_TRUE(tw.StepUntil([&] { return !car().isMoving; }, 600));
    EXPECT_FALSE(board().placedRoads(0, 3)->isVisited) << "the tile the car stops on";
    EXPECT_FALSE(board().placedRoads(0, 0)->isVisited) << "the start tile";
    EXPECT_EQ(car().visitedPositions.count(board().CellToWorld(0, 0)), 0u) << "the car never stands on it";
}

TEST_F(Driving, TheCoinOfACellIsTakenOnArrivalBeforeTheTileWait) {
    LoadEmptyBoard(1.0f);
    Object& coin = tw.world().CreateObject("Coin", board().gridManager.get());
    coin.transform().SetPosition(board().CellToWorld(0, 2));
    board().coinObjects[{0, 2}] = &coin;
    Lay({0, 1}, kUpDown);
    Lay({0, 2}, kUpDown);

    ASSERT_TRUE(StepUntilReached({0, 1}));
    EXPECT_EQ(level().CollectedCoinsThisLevel(), 0) << "a cell passed on the way is not the car's cell";
    ASSERT_TRUE(StepUntilReached({0, 2}));
    EXPECT_EQ(level().CollectedCoinsThisLevel(), 1);
    EXPECT_EQ(board().coinObjects.count({0, 2}), 0u);
    EXPECT_EQ(car().currentRoad, board().placedRoads(0, 2)) << "still within the 0.05 s wait";
}

TEST_F(Driving, AtSpeedFourACornerLeavesTheCarFortyFiveDegreesOffAndAStraightThereFalls) {
    LoadEmptyBoard(4.0f);
    InstallSounds();
    Lay({0, 1}, kRightDown);
    Lay({1, 1}, kLeftRight);
    ASSERT_TRUE(StepUntilReached({1, 1}));
    EXPECT_NEAR(DegreesOff(car(), Vec3(1, 0, 0)), 45.0f, 5.0f);

    // The road runs straight on and the cell ahead is free, but the heading is along no board
    // direction: a fall with half a unit of roll, not a wait.
    const double arrived = Now();
    ASSERT_TRUE(tw.StepUntil([&] { return !car().isMoving; }, 120));
    EXPECT_NEAR(Now() - arrived, 0.05, 0.04);
    const Vec3 leg = car().carTransform->transform().position();
    ASSERT_TRUE(tw.StepUntil([&] { return car().carTransform->transform().position().y < 0.0f; }, 120));
    const Vec3 rolledTo = car().carTransform->transform().position();
    EXPECT_GT(glm::distance(Vec3(rolledTo.x, 0.0f, rolledTo.z), leg), 0.45f) << "rolled 0.5, not 0.25";
    ASSERT_TRUE(tw.StepUntil([&] { return FailPopupShown(); }, 300));
}

} // namespace
} // namespace eng::testkit
