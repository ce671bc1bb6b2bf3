/*
 * Checks the easing curves and the punch curve as plain functions of a time from 0 to 1. Fixed
 * points are compared with values worked out from the formulas, while overshoot and swing are
 * found by sampling a curve finely and tracking its extremes. No state is kept between calls, so
 * the tests are independent of each other.
 */
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using eng::Ease;

// Listed by hand; a new curve has to be added here to get the endpoint and clamping checks.
constexpr Ease kAll[] = {Ease::Linear,    Ease::InQuad,  Ease::OutQuad,
                         Ease::InOutSine, Ease::OutBack, Ease::OutBounce};

TEST(Ease, EveryCurveStartsAtZeroAndEndsExactlyAtOne) {
    for (Ease e : kAll) {
        SCOPED_TRACE(static_cast<int>(e));
        // Exact comparison is intended: a curve ending at 0.9999 would leave a tweened value just
        // short of its target.
        EXPECT_EQ(0.0f, eng::Evaluate(e, 0.0f));
        EXPECT_EQ(1.0f, eng::Evaluate(e, 1.0f));
        EXPECT_EQ(0.0f, eng::Evaluate(e, -0.5f)) << "clamped below";
        EXPECT_EQ(1.0f, eng::Evaluate(e, 1.5f)) << "clamped above";
    }
}

TEST(Ease, KnownValues) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // For example, OutQuad at 0.5 is 1 - 0.5 * 0.5 = 0.75, and InOutSine at 0.25 is (1 - cos 45) /
    // 2, or about 0.1464. The three OutBounce rows each fall in a different arc or at the joint
    // between two.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InOutSine, 0.25f, 0.1464466f},
        {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::OutBounce, 1.0f / 2.75f, 1.0f}, // first touchdown
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::OutBounce, 0.9f, 0.988125f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(c.expected, eng::Evaluate(c.ease, c.t), 1e-5f)
            << static_cast<int>(c.ease) << " at " << c.t;
    }
    EXPECT_EQ(Ease::OutQuad, eng::kDefaultEase);
}

TEST(Ease, OutBackOvershootsOnceAndSettles) {
    float peak = 0.0f;
    float peakT = 0.0f;
    for (int i = 0; i <= 1000; ++i) {
        const float t = i / 1000.0f;
        const float v = eng::Evaluate(Ease::OutBack, t);
        if (v > peak) {
            peak = v;
            peakT = t;
        }
    }
    // The classic 1.70158 constant overshoots by about ten percent.
    EXPECT_NEAR(1.1f, peak, 0.01f);
    // The peak falls near t = 0.58, where the curve's slope is zero.
    EXPECT_GT(peakT, 0.5f);
    EXPECT_LT(peakT, 0.8f);
}

TEST(Ease, PunchCurveSwingsOutAndBackToZero) {
    struct Case {
        int vibrato;
        float elasticity;
        // The rows fit elasticity * (1 - 1 / (2 * vibrato)): 0.9 * 0.5 = 0.45 for a vibrato of 1,
        // and 5/6 for 3. A vibrato of 0 has no swing back.
        float minExpected; ///< deepest swing back past the start
    };
    const Case cases[] = {
        {1, 0.9f, -0.45f}, // the tile's punch: out to 1, back past the start by 0.45
        {1, 0.0f, 0.0f},   // no elasticity: never back past the start
        {3, 1.0f, -5.0f / 6.0f},
        {0, 1.0f, 0.0f}, // a single swing out and home
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "vibrato " << c.vibrato << " elasticity " << c.elasticity);
        // Starts at the resting value, so a curve that never dips below it leaves exactly 0 here.
        float lo = 0.0f;
        float hi = 0.0f;
        float previous = 0.0f;
        float biggestJump = 0.0f;
        for (int i = 0; i <= 4000; ++i) {
            const float v = eng::PunchCurve(i / 4000.0f, c.vibrato, c.elasticity);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
            biggestJump = std::max(biggestJump, std::abs(v - previous));
            previous = v;
        }
        EXPECT_NEAR(1.0f, hi, 1e-4f);
        EXPECT_NEAR(c.minExpected, lo, 1e-4f);
        // Samples are 1/4000 apart, so this allows a slope of up to 40, enough for the steepest
        // swing but not for a break between two swings.
        EXPECT_LT(biggestJump, 0.01f) << "the curve must be continuous";
        EXPECT_EQ(0.0f, eng::PunchCurve(0.0f, c.vibrato, c.elasticity));
        EXPECT_EQ(0.0f, eng::PunchCurve(1.0f, c.vibrato, c.elasticity));
    }
}

} // namespace
