// The crash and fall sequences: the length of each leg by speed, the arc and the nose dip.

#include "tests/car/CarSceneFixture.h"

#include "engine/core/Math.h"

#include <string>

namespace eng::testkit {
namespace {

enum class Kind { Crash, Fall, TimedOutFall };

struct LegCase {
    float speed;
    Kind kind;
    double firstLeg; ///< crash push or fall roll
    double drop;     ///< 0 for the crash
    double pause;    ///< before the fail popup
};

// Each leg's length is distance / speed held between 0.2 s and 2 s.
const LegCase kLegCases[] = {
    {0.25f, Kind::Crash, 2.0, 0.0, 0.3},        {0.25f, Kind::Fall, 2.0, 2.0, 0.5},
    {0.25f, Kind::TimedOutFall, 1.0, 2.0, 0.5}, {1.0f, Kind::Crash, 0.5, 0.0, 0.3},
    {1.0f, Kind::Fall, 0.5, 2.0, 0.5},          {1.0f, Kind::TimedOutFall, 0.25, 2.0, 0.5},
    {4.0f, Kind::Crash, 0.2, 0.0, 0.3},         {4.0f, Kind::Fall, 0.2, 0.5, 0.5},
    {4.0f, Kind::TimedOutFall, 0.2, 0.5, 0.5},
};

class LegDurations : public CarSceneFixture, public ::testing::WithParamInterface<LegCase> {};

TEST_P(LegDurations, FollowTheSpeedWithinTheirLimits) {
    const LegCase& c = GetParam();
    constexpr double kFrame = 1.0 / 60.0;
    LoadEmptyBoard(c.speed);
    if (c.kind == Kind::Crash) {
        board().blockedPositions.insert({0, 2});
    }
    Lay({0, 1}, c.kind == Kind::Fall ? kRightDown : kUpDown);
    ASSERT_TRUE(tw.StepUntil([&] { return !car().isMoving; }, 2000));
    const double began = Now();
    Transform& body = car().carTransform->transform();
    const Vec3 from = body.position();
    const float distance = c.kind == Kind::Crash ? 0.5f : (c.kind == Kind::Fall ? 0.5f : 0.25f);
    const Vec3 legEnd = from + Vec3(0, 0, distance);

    ASSERT_TRUE(tw.StepUntil([&] { return glm::distance(body.position(), legEnd) < 1e-6f; }, 400));
    const double legEnded = Now();
    EXPECT_NEAR(legEnded - began, c.firstLeg, 1.5 * kFrame);

    double dropEnded = legEnded;
    if (c.kind != Kind::Crash) {
        ASSERT_TRUE(tw.StepUntil([&] { return body.position().y <= -2.0f; }, 400));
        dropEnded = Now();
        // The roll's last frame lands within a hair of its end, so a long roll may be seen to end
        // one frame early: allow that frame here.
        EXPECT_NEAR(dropEnded - legEnded, c.drop, 2.5 * kFrame);
    }
    ASSERT_TRUE(tw.StepUntil([&] { return FailPopupShown(); }, 400));
    EXPECT_NEAR(Now() - dropEnded, c.pause, 1.5 * kFrame);
}

std::string LegCaseName(const ::testing::TestParamInfo<LegCase>& info) {
    static const char* const kKinds[] = {"Crash", "Fall", "TimedOutFall"};
    return std::string(kKinds[static_cast<int>(info.param.kind)]) + "AtSpeed" +
           std::to_string(static_cast<int>(info.param.speed * 100.0f)) + "Hundredths";
}

INSTANTIATE_TEST_SUITE_P(Car, LegDurations, ::testing::ValuesIn(kLegCases), LegCaseName);

using Sequences = CarSceneFixture;

TEST_F(Sequences, FallArcsOverTheStraightDropAndDipsTheNose) {
    LoadEmptyBoard(1.0f);
    Lay({0, 1}, kRightDown);
    ASSERT_TRUE(tw.StepUntil([&] { return !car().isMoving; }, 2000));
    Transform& body = car().carTransform->transform();
    ASSERT_TRUE(tw.StepUntil([&] { return body.position().z >= 1.5f - 1e-5f; }, 400)) << "rolled half a unit";
    const Vec3 fallStart = body.position();

    // Halfway down the two-second drop the arc lifts the car half a unit above the straight line.
    tw.Advance(1.0f);
    const float t = static_cast<float>((body.position().z - fallStart.z) / 0.5f);
    EXPECT_NEAR(body.position().y, 0.5f * std::sin(3.14159265f * t) - 2.0f * t, 0.01f);
    EXPECT_GT(body.position().y, -2.0f * t + 0.45f);

    ASSERT_TRUE(tw.StepUntil([&] { return body.position().y <= -2.0f; }, 400));
    const Vec3 euler = EulerAngles(body.rotation());
    EXPECT_NEAR(euler.x, 45.0f, 1.0f) << "the nose dips by nearly the full 45 degrees";
    EXPECT_LT(Forward(body.rotation()).y, -0.6f);
    EXPECT_NEAR(body.position().z, 2.0f, 1e-4f);
}

TEST_F(Sequences, EachLegTakesTheSpeedOfTheMomentItBegins) {
    constexpr double kFrame = 1.0 / 60.0;
    LoadEmptyBoard(4.0f);
    Lay({0, 1}, kRightDown);
    ASSERT_TRUE(tw.StepUntil([&] { return !car().isMoving; }, 2000));
    // A slow-down that comes during the roll leaves the roll as it was and halves the drop's speed.
    car().speed = 2.0f;
    Transform& body = car().carTransform->transform();
    ASSERT_TRUE(tw.StepUntil([&] { return body.position().y < 0.0f; }, 60));
    const double dropBegan = Now() - kFrame;
    ASSERT_TRUE(tw.StepUntil([&] { return body.position().y <= -2.0f; }, 400));
    EXPECT_NEAR(Now() - dropBegan, 1.0, 2.5 * kFrame) << "2 / speed 2, not 2 / speed 4";
}

TEST_F(Sequences, OnlyTheCarTransformMovesWhenItIsBelowTheCar) {
    LoadEmptyBoard(1.0f);
    Object& body = tw.world().CreateObject("Body", &car().object());
    car().carTransform = &body;
    Lay({0, 1}, kDownOnly);
    ASSERT_TRUE(tw.StepUntil([&] { return FailPopupShown(); }, 2000));
    const Vec3 roadEnd = board().CellToWorld(0, 1);
    EXPECT_EQ(car().transform().position(), roadEnd) << "the car's own object stays where the road ended";
    EXPECT_NEAR(body.transform().position().y, -2.0f, 1e-4f);
    EXPECT_NEAR(body.transform().position().z, roadEnd.z + 1.0f, 1e-4f);
    EXPECT_NEAR(EulerAngles(body.transform().rotation()).x, 45.0f, 1.0f);
}

TEST_F(Sequences, BlockedFailCrashesWithoutLockingInput) {
    LoadEmptyBoard(1.0f);
    Lay({0, 1}, kUpDown);
    Lay({0, 2}, kUpDown);
    car().TriggerBlockedFail();
    EXPECT_FALSE(car().isMoving);
    EXPECT_FALSE(level().isPlayerInputDisabled);
    ASSERT_TRUE(tw.StepUntil([&] { return FailPopupShown(); }, 600));
}

} // namespace
} // namespace eng::testkit
