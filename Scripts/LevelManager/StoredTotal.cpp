#include "Scripts/LevelManager/StoredTotal.h"

#include "engine/core/Preferences.h"

#include <algorithm>

std::int32_t StoredTotal::SaturatingAdd(std::int32_t total, std::int64_t amount) {
    // A total below zero can only come from a damaged store; it counts as none. Both parts fit in
    // 33 bits, so the sum cannot overflow 64.
    const std::int64_t clampedAmount = std::clamp<std::int64_t>(amount, -std::int64_t{kMax} - 1, kMax);
    const std::int64_t sum = std::max<std::int64_t>(total, 0) + clampedAmount;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, 0, kMax));
}

void StoredTotal::Add(eng::Preferences& prefs, std::string_view key, std::int64_t amount) {
    prefs.SetInt(key, SaturatingAdd(prefs.GetInt(key, 0), amount));
}
