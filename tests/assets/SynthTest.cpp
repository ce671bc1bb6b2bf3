#include "gen/Synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using assetgen::Synth;
using assetgen::Tone;

namespace {

// A steady tone, 0.3 loud, with a loud burst around the loop's join: its last and first 5 ms.
Synth LoopWithABurstAcrossTheJoin() {
    Synth s(1.0f);
    s.Add(Tone{.length = 1.0f, .freq = 441.0f, .amp = 0.3f, .attack = 0.0f, .release = 0.0f});
    s.Add(Tone{
        .start = 0.995f, .length = 0.005f, .freq = 441.0f, .amp = 0.7f, .attack = 0.0f, .release = 0.0f});
    s.Add(Tone{.length = 0.005f, .freq = 441.0f, .amp = 0.7f, .attack = 0.0f, .release = 0.0f});
    return s;
}

TEST(SynthLimit, HoldsEveryPeakUnderTheCeilingAndLeavesTheRestAsItWas) {
    Synth s = LoopWithABurstAcrossTheJoin();
    const std::vector<float> before = s.Samples();
    s.LimitLoop(0.5f, 0.01f, 0.05f);
    const std::vector<float>& after = s.Samples();
    ASSERT_EQ(after.size(), before.size());
    float peak = 0.0f;
    for (float v : after) {
        peak = std::max(peak, std::fabs(v));
    }
    EXPECT_LE(peak, 0.5f + 1e-5f);
    EXPECT_GT(peak, 0.45f) << "the burst is held at the ceiling, not far under it";
    // Half a second from the burst the tone is back at its own level.
    for (size_t i = 20000; i < 24000; ++i) {
        EXPECT_NEAR(after[i], before[i], 1e-4f) << "sample " << i;
    }
}

// Played as a loop, the gain runs on across the join: the turn-down reaches back before the burst at
// the end of the buffer and forward past the one at its start, and the step from the last sample to
// the first looks like its neighbours.
TEST(SynthLimit, TheGainRunsOnAcrossTheJoin) {
    Synth s = LoopWithABurstAcrossTheJoin();
    const std::vector<float> before = s.Samples();
    s.LimitLoop(0.5f, 0.01f, 0.05f);
    const std::vector<float>& after = s.Samples();
    const size_t n = after.size();
    auto gainAround = [&](size_t from, size_t count) {
        double in = 0.0, out = 0.0;
        for (size_t i = from; i < from + count; ++i) {
            in += std::fabs(before[i]);
            out += std::fabs(after[i]);
        }
        return out / in;
    };
    // Just ahead of the burst at the end, and just after the one at the start, the tone is turned down.
    EXPECT_LT(gainAround(n - 441 - 300, 200), 0.97);
    EXPECT_LT(gainAround(221 + 100, 200), 0.97);
    // Across the join, no jump larger than the largest step elsewhere.
    float largest = 0.0f;
    for (size_t i = 1; i < n; ++i) {
        largest = std::max(largest, std::fabs(after[i] - after[i - 1]));
    }
    EXPECT_LE(std::fabs(after[0] - after[n - 1]), largest);
}

} // namespace
