/// @file Random.h Seeded random generators, the seed source they draw from and a shared generator.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace eng {

/// A small PCG32 generator. A given seed always gives the same draws, on every platform: the bounded
/// draws use our own reduction rather than the standard library's distributions.
class Random {
public:
    /// Where new generators take their seeds from: fresh entropy unless a test fixes them.
    class SeedSource {
    public:
        /// The next seed for a generator created without one.
        static std::uint64_t Next();
        /// Back to fresh entropy for every seed.
        static void UseEntropy();
        /// Hands out these seeds in order, starting over after the last one (an empty list means entropy).
        static void UseSequence(std::vector<std::uint64_t> seeds);
        /// Asks the function for every seed (an empty function means entropy).
        static void UseFunction(std::function<std::uint64_t()> next);
    };

    /// Seeded afresh from the seed source.
    Random();
    explicit Random(std::uint64_t seed);

    std::uint64_t Seed() const { return seed_; }

    /// Uniform over all 32-bit values.
    std::uint32_t NextUInt32();
    /// Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    /// Uniform index in [0, count); 0 when count is not positive.
    int Index(int count) { return Range(0, count); }
    /// Uniform in 0 .. 2^31 - 1.
    int NextNonNegative31() { return static_cast<int>(NextUInt32() >> 1); }
    /// Uniform float in [min, max], both ends included (the bounds may come in either order).
    float Range(float minInclusive, float maxInclusive);

    /// The process-wide generator behind SharedRange, seeded from the seed source on first use.
    /// Main thread only.
    static Random& Shared();
    /// The engine's shared random range: Shared().Range(minInclusive, maxExclusive).
    static int SharedRange(int minInclusive, int maxExclusive) {
        return Shared().Range(minInclusive, maxExclusive);
    }
    /// Restarts the shared generator from a seed.
    static void SeedShared(std::uint64_t seed);

private:
    std::uint64_t seed_ = 0;      ///< what the generator was seeded with, for reproducing a run
    std::uint64_t state_ = 0;     ///< PCG state
    std::uint64_t increment_ = 0; ///< PCG stream, always odd
};

} // namespace eng
