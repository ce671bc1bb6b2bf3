/// @file StoredTotal.h Changing the coin and token totals of the store without leaving their range.
#pragma once

#include <cstdint>
#include <string_view>

namespace eng {
class Preferences;
}

/// Every writer that changes a total goes through here: the level's coins, the daily grants, the
/// win-streak rewards, the shop's payments and token packs. A total stays within 0 and 2147483647,
/// the range an upload may carry: a sum past it stops at its end instead of wrapping, so a rich
/// player never turns poor and no total goes below zero.
class StoredTotal {
public:
    static constexpr std::int32_t kMax = 2147483647;

    /// total (below zero counting as 0) + amount, held to 0..kMax.
    static std::int32_t SaturatingAdd(std::int32_t total, std::int64_t amount);
    /// Stores key = stored value (default 0) + amount, held to the range, reading the stored value
    /// now rather than any copy taken earlier. Does not save.
    static void Add(eng::Preferences& prefs, std::string_view key, std::int64_t amount);
};
