/*
 * Checks the engine's float, vector, quaternion and matrix helpers against hand-worked values and
 * against one another, for instance by turning angles into a rotation and back. Angles are in
 * degrees, and the frame is left-handed with +x right, +y up and +z forward. Comparisons that pass
 * through trigonometry or square roots allow a tolerance, while exact equality marks results that
 * must land precisely on a value. Each test builds its own inputs, so the tests can run in any
 * order.
 */
#include "engine/core/Math.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using eng::Quat;
using eng::Vec3;

// The tolerance applies to each axis separately, not to the distance between the points. The
// default suits expected values written out to four decimals.
void ExpectNear(const Vec3& expected, const Vec3& actual, float tol = 1e-4f) {
    EXPECT_NEAR(expected.x, actual.x, tol);
    EXPECT_NEAR(expected.y, actual.y, tol);
    EXPECT_NEAR(expected.z, actual.z, tol);
}

// Same rotation (q and -q are the same rotation).
void ExpectSameRotation(const Quat& expected, const Quat& actual) {
    // The limit is in degrees, so two rotations pass when they lie less than a twentieth of a
    // degree apart.
    EXPECT_LT(eng::Angle(expected, actual), 0.05f);
}

TEST(Math, BoardCameraEulerLooksDownAndAcross) {
    const Quat q = eng::Euler(60.0f, 45.0f, 0.0f);
    // Pitch 60 gives y = -sin 60 = -0.8660 and leaves a horizontal length of cos 60 = 0.5. Yaw 45
    // splits that evenly: 0.5 * 0.7071 = 0.3536 on x and on z.
    ExpectNear(Vec3(0.3536f, -0.8660f, 0.3536f), eng::Forward(q));
    // Left-handed: right stays horizontal, along +x turned by 45 degrees towards -z.
    ExpectNear(Vec3(0.7071f, 0.0f, -0.7071f), eng::Right(q));
}

TEST(Math, EulerAppliesZThenXThenY) {
    const Quat q = eng::Euler(30.0f, 50.0f, 70.0f);
    // A quaternion product applies its rightmost factor first, so this reads as z, then x, then y.
    const Quat manual =
        eng::Euler(0.0f, 50.0f, 0.0f) * eng::Euler(30.0f, 0.0f, 0.0f) * eng::Euler(0.0f, 0.0f, 70.0f);
    ExpectSameRotation(manual, q);
    // Yaw alone turns forward towards +x.
    ExpectNear(Vec3(1.0f, 0.0f, 0.0f), eng::Forward(eng::Euler(0.0f, 90.0f, 0.0f)));
}

TEST(Math, EulerAnglesRoundTripInZeroTo360) {
    // Each pitch here is within 60 degrees of level, counting 300 as -60. A pitch of 120 could not
    // round trip as numbers, because it is the same rotation as pitch 60 with yaw and roll both
    // turned by 180.
    const Vec3 cases[] = {
        {60.0f, 45.0f, 0.0f},   {0.0f, 0.0f, 0.0f},      {10.0f, 200.0f, 300.0f},
        {350.0f, 1.0f, 359.0f}, {300.0f, 90.0f, 180.0f}, {0.0f, 270.0f, 0.0f},
    };
    for (const Vec3& angles : cases) {
        SCOPED_TRACE(testing::Message() << angles.x << "," << angles.y << "," << angles.z);
        const Vec3 back = eng::EulerAngles(eng::Euler(angles));
        ExpectNear(angles, back, 2e-3f);
        ExpectSameRotation(eng::Euler(angles), eng::Euler(back));
    }
    // Negative input comes back in range; straight down keeps the rotation.
    ExpectNear(Vec3(350.0f, 315.0f, 0.0f), eng::EulerAngles(eng::Euler(-10.0f, -45.0f, 0.0f)), 2e-3f);
    // At pitch 90 or 270, yaw and roll turn about the same axis, so many angle triples describe
    // one rotation. The angles may therefore come back different, and just the rotation is
    // compared.
    for (const Quat& straight : {eng::Euler(90.0f, 30.0f, 20.0f), eng::Euler(270.0f, 30.0f, 20.0f)}) {
        ExpectSameRotation(straight, eng::Euler(eng::EulerAngles(straight)));
    }
}

TEST(Math, LookRotationRoundTrips) {
    const Vec3 directions[] = {{0, 0, 1}, {1, 0, 0}, {0, 0, -1}, {-1, 0, 0}, {0.3f, -0.8f, 0.2f}, {2, 3, -4}};
    for (const Vec3& d : directions) {
        SCOPED_TRACE(testing::Message() << d.x << "," << d.y << "," << d.z);
        const Quat q = eng::LookRotation(d);
        // Some directions are not unit length, such as (2, 3, -4), while Forward returns a unit
        // vector.
        ExpectNear(glm::normalize(d), eng::Forward(q));
        EXPECT_NEAR(0.0f, eng::Right(q).y, 1e-5f) << "right must stay level with world up";
        // A level right axis also fits a view rolled by 180 degrees; a positive up.y rules that
        // one out.
        EXPECT_GT(eng::Up(q).y, 0.0f);
        ExpectSameRotation(q, eng::LookRotation(eng::Forward(q)));
    }
    // The direction is the forward of pitch 60, yaw 45 from the first test. With roll 0 the two
    // ways of building the rotation must agree.
    ExpectSameRotation(eng::Euler(60.0f, 45.0f, 0.0f), eng::LookRotation(Vec3(0.3536f, -0.8660f, 0.3536f)));
}

TEST(Math, LookRotationDegenerateInputs) {
    // A zero vector has no direction to face, so the result falls back to no rotation instead of
    // dividing by a zero length.
    ExpectSameRotation(eng::IdentityQuat(), eng::LookRotation(Vec3(0.0f)));
    ExpectSameRotation(eng::IdentityQuat(), eng::LookRotation(Vec3(0.0f, 0.0f, 1e-6f)));
    // Forward along up: still a valid rotation facing that way.
    ExpectNear(Vec3(0, 1, 0), eng::Forward(eng::LookRotation(Vec3(0, 5, 0))));
    ExpectNear(Vec3(0, -1, 0), eng::Forward(eng::LookRotation(Vec3(0, -1, 0))));
}

TEST(Math, AnglesAndRotateTowards) {
    const Quat a = eng::Euler(0, 0, 0);
    const Quat b = eng::Euler(0, 90, 0);
    EXPECT_NEAR(90.0f, eng::Angle(a, b), 1e-3f);
    // The second vector has length 3, which must not affect the angle.
    EXPECT_NEAR(90.0f, eng::Angle(Vec3(1, 0, 0), Vec3(0, 0, 3)), 1e-4f);
    EXPECT_EQ(0.0f, eng::Angle(Vec3(0.0f), Vec3(1, 0, 0)));

    Quat q = a;
    // Steps of 40 degrees reach 40, 80 and then 90, since the third has just 10 degrees left to
    // go.
    for (int step = 1; step <= 3; ++step) {
        q = eng::RotateTowards(q, b, 40.0f);
        EXPECT_NEAR(std::min(90.0f, 40.0f * step), eng::Angle(a, q), 1e-2f);
    }
    EXPECT_EQ(b, q) << "lands exactly on the target";
    // The shorter way round, even when the target's sign is flipped.
    EXPECT_NEAR(10.0f, eng::Angle(a, eng::RotateTowards(a, -b, 10.0f)), 1e-2f);
}

TEST(Math, InterpolatesRotationsAlongTheShortArc) {
    // Yaw 10 and yaw 350 are 20 degrees apart through 0 but 340 apart through 180, so the halfway
    // point is 0 on the short arc.
    const Quat a = eng::Euler(0, 10, 0);
    const Quat b = eng::Euler(0, 350, 0);
    ExpectSameRotation(eng::Euler(0, 0, 0), eng::Slerp(a, b, 0.5f));
    ExpectSameRotation(eng::Euler(0, 0, 0), eng::Nlerp(a, b, 0.5f));
    // A factor above 1 is held at the end. Carried on, the turn of -20 degrees would be doubled
    // and end at yaw 330.
    ExpectSameRotation(b, eng::Slerp(a, b, 2.0f));
    // A straight blend of these two unit quaternions at 0.3 has length about 0.997, so this holds
    // just when the result is normalized again.
    EXPECT_NEAR(1.0f, glm::length(eng::Nlerp(a, b, 0.3f)), 1e-6f);
}

TEST(Math, MoveTowardsStopsExactlyOnTarget) {
    EXPECT_EQ(0.5f, eng::MoveTowards(0.0f, 2.0f, 0.5f));
    EXPECT_EQ(-0.5f, eng::MoveTowards(0.0f, -2.0f, 0.5f));
    EXPECT_EQ(2.0f, eng::MoveTowards(1.9f, 2.0f, 0.5f));
    ExpectNear(Vec3(0, 0, 1), eng::MoveTowards(Vec3(0), Vec3(0, 0, 4), 1.0f));
    const Vec3 target(0.1f, 0.2f, 0.3f);
    // Exact equality needs the target itself back; current plus difference could be off by a
    // rounding step.
    EXPECT_EQ(target, eng::MoveTowards(Vec3(0.1f, 0.2f, 0.25f), target, 1.0f));
}

TEST(Math, SmoothDampConvergesWithoutOvershoot) {
    const float dt = 1.0f / 60.0f;
    for (const float smoothTime : {0.05f, 0.3f, 1.0f}) {
        SCOPED_TRACE(smoothTime);
        Vec3 pos(0.0f);
        // SmoothDamp reads and updates the velocity on each call, so it has to persist across
        // frames and start at rest for each smooth time.
        Vec3 vel(0.0f);
        const Vec3 target(10.0f, -4.0f, 2.0f);
        float lastDistance = glm::length(target);
        // 600 frames of 1/60 second are 10 seconds, ten times the longest smooth time.
        for (int frame = 0; frame < 600; ++frame) {
            pos = eng::SmoothDamp(pos, target, vel, smoothTime, dt);
            // Movement starts at the origin, so the target vector is also the direction of travel.
            // The remaining offset dotted with it turns negative once the position has gone past.
            ASSERT_GE(glm::dot(target - pos, target), -1e-4f) << "passed the target at frame " << frame;
            const float d = glm::length(target - pos);
            ASSERT_LE(d, lastDistance + 1e-5f);
            lastDistance = d;
        }
        EXPECT_LT(lastDistance, 1e-3f);

        float x = 5.0f;
        float v = 0.0f;
        for (int frame = 0; frame < 600; ++frame) {
            x = eng::SmoothDamp(x, 0.0f, v, smoothTime, dt);
            ASSERT_GE(x, 0.0f);
        }
        EXPECT_LT(x, 1e-3f);
    }
}

TEST(Math, SmoothDampHonoursMaxSpeedAndFrozenTime) {
    const float dt = 0.1f;
    float v = 0.0f;
    float x = 0.0f;
    for (int i = 0; i < 5; ++i) {
        const float before = x;
        // With speed capped at 2 and a step of 0.1 seconds, x may advance by at most 0.2 per call;
        // the factor 1.001 below allows for rounding.
        x = eng::SmoothDamp(x, 100.0f, v, 0.5f, 2.0f, dt);
        EXPECT_LE(x - before, 2.0f * dt * 1.001f);
    }
    // An object already moving: time scale 0 must leave position and velocity alone.
    Vec3 vel(3.0f, 0.0f, 0.0f);
    const Vec3 p = eng::SmoothDamp(Vec3(1, 2, 3), Vec3(9, 9, 9), vel, 0.3f, 0.0f);
    EXPECT_EQ(Vec3(1, 2, 3), p);
    EXPECT_EQ(Vec3(3, 0, 0), vel);
}

TEST(Math, ProjectAndSafeNormalize) {
    // The normal has length 2, so its squared length must be divided out: 14 / 4 = 3.5, times (0,
    // 2, 0) removes exactly 7 from y.
    ExpectNear(Vec3(3, 0, 4), eng::ProjectOnPlane(Vec3(3, 7, 4), Vec3(0, 2, 0)));
    // A zero normal defines no plane, and the vector comes back unchanged.
    ExpectNear(Vec3(3, 7, 4), eng::ProjectOnPlane(Vec3(3, 7, 4), Vec3(0)));

    struct Case {
        Vec3 in;
        Vec3 out;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{0, 0, 1e-5f}, {0, 0, 0}}, // exactly at the threshold still counts as zero
        {{0, 0, 2e-5f}, {0, 0, 1}},
        {{3, 0, 4}, {0.6f, 0, 0.8f}},
    };
    for (const Case& c : cases) {
        ExpectNear(c.out, eng::SafeNormalize(c.in), 1e-6f);
    }
    EXPECT_EQ(eng::Vec2(0.0f), eng::SafeNormalize(eng::Vec2(1e-6f, 0.0f)));
}

TEST(Math, RoundHalfEven) {
    // Exact halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4, while 2.5001 rounds
    // up as usual. 1e12 does not fit an int and is held at the largest one.
    const std::pair<float, int> cases[] = {
        {0.5f, 0},   {1.5f, 2},    {2.5f, 2},    {3.5f, 4},  {-0.5f, 0}, {-1.5f, -2},
        {-2.5f, -2}, {2.4999f, 2}, {2.5001f, 3}, {-0.4f, 0}, {7.0f, 7},  {1e12f, 2147483647},
    };
    for (const auto& [in, out] : cases) {
        EXPECT_EQ(out, eng::RoundHalfEven(in)) << in;
    }
    // NaN has no integer value and converting it directly is undefined in C++, so it is mapped to
    // 0.
    EXPECT_EQ(0, eng::RoundHalfEven(std::nanf("")));
}

TEST(Math, TrsPlacesScalesThenRotatesThenMoves) {
    const eng::Mat4 m = eng::TRS(Vec3(1, 2, 3), eng::Euler(0, 90, 0), Vec3(2, 2, 2));
    // The point (0, 0, 1) is scaled to (0, 0, 2), turned by yaw 90 to (2, 0, 0) and moved to (3,
    // 2, 3). A w of 1 makes the move count.
    ExpectNear(Vec3(3, 2, 3), Vec3(m * eng::Vec4(0, 0, 1, 1)));
}

} // namespace
