#include "Scripts/LevelManager/StoredTotal.h"

#include "engine/core/Preferences.h"

#include <algorithm>
#include <limits>

std::int32_t StoredTotal::SaturatingAdd(std::int32_t total, std::int32_t amount) {
    using Limits = std::numeric_limits<std::int32_t>;
    const std::int64_t sum = static_cast<std::int64_t>(total) + amount;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, Limits::min(), Limits::max()));
}

void StoredTotal::Add(eng::Preferences& prefs, std::string_view key, std::int32_t amount) {
    prefs.SetInt(key, SaturatingAdd(prefs.GetInt(key, 0), amount));
}
