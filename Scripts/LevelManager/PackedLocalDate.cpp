/*
 * Turns local ticks into a marked UTC word by taking off the zone offset, and back by adding the
 * offset of the zone that reads it. The text forms wrap the word forms, and input that cannot be
 * unpacked yields a failed Result with a message.
 */
#include "Scripts/LevelManager/PackedLocalDate.h"

#include "engine/core/LocalClock.h"

#include <algorithm>
#include <charconv>

namespace {

using eng::LocalClock;

PackedLocalDate::Result Failure(std::string error) {
    return {false, 0, std::move(error)};
}

PackedLocalDate::Result Success(std::int64_t localTicks) {
    return {true, localTicks, {}};
}

} // namespace

std::int64_t PackedLocalDate::Pack(std::int64_t localTicks) {
    const std::int64_t local = std::clamp<std::int64_t>(localTicks, 0, LocalClock::MaxTicks);
    std::int64_t utc = local - LocalClock::OffsetAtLocal(local);
    if (utc < 0) {
        // At local tick 0 in a zone ahead of UTC, utc is minus the offset; adding 2^62 makes it
        // fit the tick bits without touching the mark.
        utc += Wrap;
    }
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(utc) & TicksMask) | LocalMark);
}

std::string PackedLocalDate::PackText(std::int64_t localTicks) {
    return std::to_string(Pack(localTicks));
}

PackedLocalDate::Result PackedLocalDate::Unpack(std::int64_t word) {
    const auto bits = static_cast<std::uint64_t>(word);
    auto ticks = static_cast<std::int64_t>(bits & TicksMask);
    if ((bits & LocalMark) == 0) {
        // Not marked local: the ticks are taken as they are (we never write this form).
        if (ticks > LocalClock::MaxTicks) {
            return Failure("packed date " + std::to_string(word) + " holds ticks beyond 9999-12-31");
        }
        return Success(ticks);
    }
    // Pack wraps only negatives smaller than a day's offset, so they land in the last day below
    // 2^62.
    if (ticks > Wrap - LocalClock::TicksPerDay) {
        ticks -= Wrap; // an instant shortly before year 1 in UTC
    }
    std::int64_t local = ticks + LocalClock::OffsetAtUtc(ticks);
    if (local < 0) {
        // A zone further behind UTC can put the result before tick 0; a day more keeps the time of
        // day.
        local += LocalClock::TicksPerDay;
    }
    if (local < 0 || local > LocalClock::MaxTicks) {
        return Failure("packed date " + std::to_string(word) + " lies outside 0001-01-01 to 9999-12-31");
    }
    return Success(local);
}

PackedLocalDate::Result PackedLocalDate::UnpackText(std::string_view text) {
    std::int64_t word = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, word);
    // Parsing halts at the first non-digit, so the end check refuses "12x".
    if (text.empty() || error != std::errc() || stop != end) {
        return Failure("packed date \"" + std::string(text) + "\" is not a signed 64-bit decimal number");
    }
    return Unpack(word);
}
