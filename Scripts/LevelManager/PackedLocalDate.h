/// @file PackedLocalDate.h The 64-bit packed form of a local date-time stored under "LastClaimDate".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

/// Packs a local date-time into one signed 64-bit word that keeps the instant (the local time counted
/// in UTC) and marks it as local, and unpacks it into the local time of the zone that reads it.
///
/// Word layout: bit 63 set and bit 62 clear mark a local date-time; bits 0 to 61 hold the UTC ticks of
/// the instant, plus 2^62 when those are negative (a local time in year 1 ahead of UTC). As a signed
/// integer a packed word is always negative; the store keeps its decimal text.
class PackedLocalDate {
public:
    static constexpr std::uint64_t LocalMark = std::uint64_t{1} << 63;
    static constexpr std::int64_t Wrap = std::int64_t{1} << 62;
    static constexpr std::uint64_t TicksMask = (std::uint64_t{1} << 62) - 1;

    /// Either the local ticks that a packed value stands for, or why it stands for none.
    struct Result {
        bool ok = false;             ///< false: error says why
        std::int64_t localTicks = 0; ///< the local date-time, when ok
        std::string error;           ///< what was wrong, when not ok
        explicit operator bool() const { return ok; }
    };

    /// Packs local ticks (0001-01-01 to 9999-12-31; others are pinned to the nearer end) with the
    /// offset in force at that local time in the current zone.
    static std::int64_t Pack(std::int64_t localTicks);
    /// The decimal text of Pack: a minus sign and digits.
    static std::string PackText(std::int64_t localTicks);

    /// The local ticks of a packed word, read in the current zone.
    static Result Unpack(std::int64_t word);
    /// Parses the stored text as a signed 64-bit decimal number, then unpacks it.
    static Result UnpackText(std::string_view text);
};
