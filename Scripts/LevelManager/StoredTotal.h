/// @file StoredTotal.h Adding to the coin and token totals of the store without wrapping.
#pragma once

#include <cstdint>
#include <string_view>

namespace eng {
class Preferences;
}

/// Every writer that adds to a total goes through here: the level's coins, the daily grants, the
/// win-streak rewards and the shop's token packs. A sum past the 32-bit range stops at its end
/// instead of wrapping, so a rich player never turns poor.
class StoredTotal {
public:
    /// total + amount, held to the 32-bit range.
    static std::int32_t SaturatingAdd(std::int32_t total, std::int32_t amount);
    /// Stores key = stored value (default 0) + amount, held to the range. Does not save.
    static void Add(eng::Preferences& prefs, std::string_view key, std::int32_t amount);
};
