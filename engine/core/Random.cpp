/*
 * Draws PCG32 numbers and settles where a generator made without a seed gets one. The default
 * constructor asks the seed source, which reads one mutex-guarded state for the whole process: a
 * seed function wins, then a fixed list, then entropy. Each Use call replaces that state as a
 * whole, so the latest call decides. The bounded draws are both reductions of NextUInt32, so one
 * seed fixes their results too.
 */
#include "engine/core/Random.h"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <optional>
#include <random>
#include <utility>

namespace eng {

namespace {

struct SeedState {
    std::mutex mutex;
    std::vector<std::uint64_t> sequence; ///< fixed seeds, when a test set them
    std::size_t position = 0;            ///< next entry of sequence
    std::function<std::uint64_t()> next; ///< seed function, when a test set one
};

// Built on the first call, so a generator created during another file's static initialisation
// still finds it ready.
SeedState& Seeds() {
    static SeedState state;
    return state;
}

std::uint64_t EntropySeed() {
    try {
        std::random_device device;
        return (std::uint64_t{device()} << 32) ^ device();
    } catch (const std::exception&) {
        // No entropy device: the clock and a counter still differ from run to run and call to call.
        static std::uint64_t counter = 0;
        const auto now =
            static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
        return now ^ (++counter * 0x9e3779b97f4a7c15ULL);
    }
}

std::optional<Random>& SharedSlot() {
    static std::optional<Random> shared;
    return shared;
}

} // namespace

std::uint64_t Random::SeedSource::Next() {
    SeedState& seeds = Seeds();
    std::function<std::uint64_t()> next;
    {
        std::lock_guard lock(seeds.mutex);
        if (!seeds.next && !seeds.sequence.empty()) {
            // The empty check above also keeps this modulo from dividing by zero. With seeds {7,
            // 9} the calls return 7, 9, 7 as position goes 0, 1, 0.
            const std::uint64_t seed = seeds.sequence[seeds.position];
            seeds.position = (seeds.position + 1) % seeds.sequence.size();
            return seed;
        }
        // Copied under the lock, so a Use call on another thread cannot replace the function while
        // it runs.
        next = seeds.next;
    }
    // Called unlocked, so the function may itself create generators.
    return next ? next() : EntropySeed();
}

void Random::SeedSource::UseEntropy() {
    SeedState& seeds = Seeds();
    std::lock_guard lock(seeds.mutex);
    seeds.sequence.clear();
    seeds.position = 0;
    seeds.next = nullptr;
}

void Random::SeedSource::UseSequence(std::vector<std::uint64_t> sequence) {
    SeedState& seeds = Seeds();
    std::lock_guard lock(seeds.mutex);
    seeds.sequence = std::move(sequence);
    seeds.position = 0;
    // Next prefers a function over the list, so one left here would hide the new sequence.
    seeds.next = nullptr;
}

void Random::SeedSource::UseFunction(std::function<std::uint64_t()> next) {
    SeedState& seeds = Seeds();
    std::lock_guard lock(seeds.mutex);
    seeds.sequence.clear();
    seeds.position = 0;
    seeds.next = std::move(next);
}

Random::Random() : Random(SeedSource::Next()) {}

Random::Random(std::uint64_t seed) : seed_(seed) {
    // PCG32 seeding: the stream comes from the seed too, so nearby seeds give unrelated sequences.
    increment_ = ((seed ^ 0xda3e39cb94b95bdbULL) << 1) | 1;
    // From state 0 the first step leaves the state equal to increment_; adding the seed and
    // stepping again mixes it in before a caller's first draw. Both outputs are dropped.
    // Reordering these steps changes the draws of existing seeds.
    state_ = 0;
    NextUInt32();
    state_ += seed;
    NextUInt32();
}

std::uint32_t Random::NextUInt32() {
    const std::uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + increment_;
    const auto xorShifted = static_cast<std::uint32_t>(((old >> 18) ^ old) >> 27);
    // The top five bits give a rotation of 0 to 31. For 0, the mask below turns a shift by 32,
    // which is undefined, into a shift by 0.
    const auto rotation = static_cast<std::uint32_t>(old >> 59);
    return (xorShifted >> rotation) | (xorShifted << ((32 - rotation) & 31));
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) {
        return minInclusive;
    }
    // Subtracted in 64 bits because the span can exceed int: INT_MIN to INT_MAX gives 4294967295,
    // which still fits 32 unsigned bits.
    const auto span = static_cast<std::uint32_t>(std::int64_t{maxExclusive} - minInclusive);
    // Multiply-and-reject keeps every value of the span equally likely.
    std::uint64_t product = std::uint64_t{NextUInt32()} * span;
    auto low = static_cast<std::uint32_t>(product);
    if (low < span) {
        // This is 2^32 mod span, always below span, so the outer test skips the division for most
        // small spans. For Range(1, 7) the span is 6 and the threshold 4: a draw of 3000000000
        // gives the product 18000000000, whose high half is 4 and whose low half is well above 4,
        // so the result is 5.
        const std::uint32_t threshold = static_cast<std::uint32_t>(-span) % span;
        while (low < threshold) {
            product = std::uint64_t{NextUInt32()} * span;
            low = static_cast<std::uint32_t>(product);
        }
    }
    return static_cast<int>(std::int64_t{minInclusive} + static_cast<std::int64_t>(product >> 32));
}

float Random::Range(float minInclusive, float maxInclusive) {
    // Dividing by 2^32 - 1 lets unit reach exactly 1, which makes the upper bound reachable.
    const double unit = static_cast<double>(NextUInt32()) / 4294967295.0;
    const double value = minInclusive + (static_cast<double>(maxInclusive) - minInclusive) * unit;
    const float low = std::min(minInclusive, maxInclusive);
    const float high = std::max(minInclusive, maxInclusive);
    // Narrowing to float can round past a bound. std::clamp needs its limits ordered, while the
    // formula takes reversed ones: Range(10, 0) at unit 0.25 gives 7.5.
    return std::clamp(static_cast<float>(value), low, high);
}

Random& Random::Shared() {
    std::optional<Random>& shared = SharedSlot();
    if (!shared) {
        // Takes one seed from the source, so under a fixed sequence it uses up an entry unless
        // SeedShared filled the slot first.
        shared.emplace();
    }
    return *shared;
}

void Random::SeedShared(std::uint64_t seed) {
    SharedSlot().emplace(seed);
}

} // namespace eng
