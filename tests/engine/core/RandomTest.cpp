/*
 * Pins down the contract of the seeded generator: which ends its ranges include, how evenly it
 * draws, and where seeds come from. The statistical cases run on fixed seeds, so a tolerance that
 * holds once holds on each run. The seed source and the shared generator outlive a single test.
 * The fixture therefore resets the first after each case, and the case that uses the second seeds
 * it before drawing.
 */
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <set>

using eng::Random;

namespace {

// Every test leaves the seed source as it found it: fresh entropy.
class RandomTest : public ::testing::Test {
protected:
    // Runs even after a failed ASSERT. One test installs a function that captures a local by
    // reference, and it must not stay installed once that local is gone.
    void TearDown() override { Random::SeedSource::UseEntropy(); }
};

// Mixes four kinds of draw, eight rounds each, into one list of 32 values. Two generators compare
// equal only if they stay in step across all of these kinds.
std::vector<std::int64_t> Draws(Random& random) {
    std::vector<std::int64_t> out;
    for (int i = 0; i < 8; ++i) {
        out.push_back(random.Range(-100, 100));
        out.push_back(random.Index(7));
        out.push_back(random.NextNonNegative31());
        out.push_back(static_cast<std::int64_t>(random.Range(0.0f, 1000.0f)));
    }
    return out;
}

} // namespace

TEST_F(RandomTest, TheSameSeedGivesTheSameDraws) {
    Random a(12345);
    Random b(12345);
    Random c(12346);
    const auto drawsA = Draws(a);
    EXPECT_EQ(drawsA, Draws(b));
    EXPECT_NE(drawsA, Draws(c));
    // Seed() still reports the starting seed after 32 draws, not the advanced state.
    EXPECT_EQ(a.Seed(), 12345u);
}

TEST_F(RandomTest, IntegerRangesAreHalfOpenAndCoverEveryValue) {
    struct Case {
        int low;
        int high;
    };
    // The last two cases sit against the limits of int, where careless arithmetic on the bounds
    // would overflow.
    const Case cases[] = {{0, 1},
                          {-3, 3},
                          {10, 17},
                          {std::numeric_limits<int>::min(), std::numeric_limits<int>::min() + 2},
                          {std::numeric_limits<int>::max() - 2, std::numeric_limits<int>::max()}};
    Random random(7);
    for (const auto& c : cases) {
        std::set<int> seen;
        // The widest case holds 7 values, so 2000 draws miss one of them with negligible
        // probability.
        for (int i = 0; i < 2000; ++i) {
            const int value = random.Range(c.low, c.high);
            ASSERT_GE(value, c.low);
            ASSERT_LT(value, c.high);
            seen.insert(value);
        }
        // The half-open count is high minus low, for example 3 - (-3) = 6 values from -3 to 2.
        // Widening to 64 bits first keeps the subtraction from overflowing int.
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(std::int64_t{c.high} - c.low))
            << c.low << ".." << c.high;
    }
}

TEST_F(RandomTest, EmptyRangesGiveTheirLowEnd) {
    Random random(7);
    EXPECT_EQ(random.Range(5, 5), 5);
    // Reversed integer bounds count as empty and return the first argument, even though it is the
    // larger one.
    EXPECT_EQ(random.Range(9, 2), 9);
    EXPECT_EQ(random.Index(0), 0);
    EXPECT_EQ(random.Index(-4), 0);
    // This span is 2^32 - 1 and does not fit in an int. Only the upper bound needs a check, since
    // no int lies below the minimum.
    for (int i = 0; i < 100; ++i) {
        const int value = random.Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        ASSERT_LT(value, std::numeric_limits<int>::max());
    }
}

TEST_F(RandomTest, DrawsAreUniformIncludingWideSpans) {
    Random random(2024);
    std::array<int, 10> buckets{};
    for (int i = 0; i < 100'000; ++i) {
        ++buckets[static_cast<std::size_t>(random.Index(10))];
    }
    for (const int count : buckets) {
        // The standard deviation of one bucket is about 95, so 500 leaves more than five
        // deviations of room.
        EXPECT_NEAR(count, 10'000, 500);
    }

    // A span of 3 * 2^30: a plain modulo would put half of all draws into the lowest third.
    const int low = std::numeric_limits<int>::min();
    // The sum is done in 64 bits because 3 * 2^30 exceeds int. The result, -2^31 + 3 * 2^30 =
    // 2^30, fits again.
    const int high = static_cast<int>(std::int64_t{low} + (std::int64_t{3} << 30));
    int lowestThird = 0;
    const int draws = 30'000;
    for (int i = 0; i < draws; ++i) {
        if (random.Range(low, high) < low + (1 << 30)) {
            ++lowestThird;
        }
    }
    EXPECT_NEAR(static_cast<double>(lowestThird) / draws, 1.0 / 3.0, 0.02);
}

TEST_F(RandomTest, NonNegative31UsesAllThirtyOneBits) {
    Random random(99);
    int highest = 0;
    int oddCount = 0;
    for (int i = 0; i < 10'000; ++i) {
        const int value = random.NextNonNegative31();
        ASSERT_GE(value, 0);
        highest = std::max(highest, value);
        oddCount += value & 1;
    }
    // The threshold is three quarters of 2^31, so it is passed only if both of the top two bits
    // can be set together. The odd count below checks the lowest bit.
    EXPECT_GT(highest, (1 << 30) + (1 << 29));
    EXPECT_NEAR(oddCount, 5'000, 300);
}

TEST_F(RandomTest, FloatRangesIncludeBothEnds) {
    Random random(5);
    EXPECT_EQ(random.Range(1.5f, 1.5f), 1.5f);
    // Both start outside the range, so the first draw replaces them.
    float lowest = 10.0f;
    float highest = -10.0f;
    for (int i = 0; i < 10'000; ++i) {
        const float value = random.Range(-2.0f, 3.0f);
        ASSERT_GE(value, -2.0f);
        ASSERT_LE(value, 3.0f);
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);
        // Unlike the integer overload, reversed float bounds still give values between the two
        // ends.
        const float reversed = random.Range(3.0f, -2.0f);
        ASSERT_GE(reversed, -2.0f);
        ASSERT_LE(reversed, 3.0f);
    }
    // One draw lands within 0.01 of a given end with a chance of 0.01 / 5, so about 20 of the
    // 10'000 should.
    EXPECT_LT(lowest, -1.99f);
    EXPECT_GT(highest, 2.99f);
}

TEST_F(RandomTest, NewGeneratorsTakeTheirSeedsFromTheSeedSource) {
    Random::SeedSource::UseSequence({11, 22});
    Random first;
    Random second;
    Random third;
    EXPECT_EQ(first.Seed(), 11u);
    EXPECT_EQ(second.Seed(), 22u);
    EXPECT_EQ(third.Seed(), 11u) << "a fixed sequence starts over";
    Random same(11);
    EXPECT_EQ(Draws(first), Draws(same));

    int calls = 0;
    // The counter shows that constructing a generator asks the source exactly once.
    Random::SeedSource::UseFunction([&] { return static_cast<std::uint64_t>(1000 + ++calls); });
    EXPECT_EQ(Random().Seed(), 1001u);
    EXPECT_EQ(Random().Seed(), 1002u);
    EXPECT_EQ(calls, 2);
}

TEST_F(RandomTest, ByDefaultEveryGeneratorIsSeededAfresh) {
    std::set<std::uint64_t> seeds;
    for (int i = 0; i < 20; ++i) {
        seeds.insert(Random().Seed());
    }
    EXPECT_EQ(seeds.size(), 20u);
}

TEST_F(RandomTest, TheSharedRangeIsOneSeedableGenerator) {
    Random::SeedShared(42);
    std::vector<int> shared;
    for (int i = 0; i < 20; ++i) {
        shared.push_back(Random::SharedRange(0, 1000));
    }
    // A separate generator with the same seed predicts the shared one, provided nothing else draws
    // from the shared one in between.
    Random reference(42);
    std::vector<int> expected;
    for (int i = 0; i < 20; ++i) {
        expected.push_back(reference.Range(0, 1000));
    }
    EXPECT_EQ(shared, expected);

    Random::SeedShared(42);
    EXPECT_EQ(Random::SharedRange(0, 1000), expected[0]) << "reseeding starts the sequence over";
    EXPECT_EQ(&Random::Shared(), &Random::Shared());
}
