/*
 * Copies progress between the preferences store and a snapshot, driven by one table that ties each
 * integer's local key and record key to its member here and in User. ReadLocal fills a snapshot
 * from the local keys, and StoreAcknowledged writes one under the record keys. The unlimited-life
 * flag is text, so it sits outside the table and is handled separately in each step.
 */
#include "Scripts/LevelManager/SyncedProgress.h"

#include "Scripts/LevelManager/PrefKeys.h"
#include "Scripts/LevelManager/UnlimitedLife.h"
#include "engine/core/Preferences.h"

#include <string_view>
#include <utility>

namespace {

// Applied to both the local flag and the recorded one, so an empty text and "0" compare as equal
// and do not look like unsent progress.
std::string AsUploaded(std::string flag) {
    return flag.empty() ? UnlimitedLife::Unset : flag;
}

} // namespace

const std::array<SyncedProgress::IntField, 7>& SyncedProgress::IntFields() {
    // A new integer field needs a row here as well as its member; without the row it is neither
    // read nor recorded.
    static const std::array<IntField, 7> fields = {{
        {"levels", PrefKeys::SavedLevel, PrefKeys::SyncedSavedLevel, &SyncedProgress::level, 1,
         &User::levels},
        {"coins", PrefKeys::TotalCoins, PrefKeys::SyncedTotalCoins, &SyncedProgress::coins, 0, &User::coins},
        {"shuffle_tokens", PrefKeys::ShuffleTokens, PrefKeys::SyncedShuffleTokens,
         &SyncedProgress::shuffleTokens, 0, &User::shuffle_tokens},
        {"slowdown_tokens", PrefKeys::SlowdownTokens, PrefKeys::SyncedSlowdownTokens,
         &SyncedProgress::slowdownTokens, 0, &User::slowdown_tokens},
        {"lives", PrefKeys::Life, PrefKeys::SyncedLife, &SyncedProgress::lives, 0, &User::lives},
        {"car_data", PrefKeys::CarPurchaseData, PrefKeys::SyncedCarPurchaseData, &SyncedProgress::carData, 0,
         &User::car_data},
        {"world_data", PrefKeys::WorldPurchaseData, PrefKeys::SyncedWorldPurchaseData,
         &SyncedProgress::worldData, 0, &User::world_data},
    }};
    return fields;
}

SyncedProgress SyncedProgress::ReadLocal(const eng::Preferences& prefs) {
    SyncedProgress p;
    for (const IntField& f : IntFields()) {
        p.*f.value = prefs.GetInt(f.key, f.fallback);
    }
    p.unlimitedLife = AsUploaded(prefs.GetString(PrefKeys::UnlimitedLife, ""));
    return p;
}

std::optional<std::int32_t> SyncedProgress::Recorded(const eng::Preferences& prefs, const IntField& field) {
    // The fallback is not applied here, so a caller can tell a missing record from a recorded 0.
    return prefs.FindInt(field.recordKey);
}

std::optional<std::string> SyncedProgress::RecordedUnlimitedLife(const eng::Preferences& prefs) {
    std::optional<std::string> value = prefs.FindString(PrefKeys::SyncedUnlimitedLife);
    if (!value) {
        return std::nullopt;
    }
    return AsUploaded(std::move(*value));
}

void SyncedProgress::StoreAcknowledged(eng::Preferences& prefs) const {
    for (const IntField& f : IntFields()) {
        prefs.SetInt(f.recordKey, this->*f.value);
    }
    prefs.SetString(PrefKeys::SyncedUnlimitedLife, unlimitedLife);
}

bool SyncedProgress::Uploadable(const std::string& flag) {
    // The server takes one to ten digits and no sign; its range check is the integer one.
    if (flag.empty() || flag.size() > 10 || flag.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    // The length and digit checks come first so that stoll cannot throw: ten digits fit in 64
    // bits. "2147483647" passes and "2147483648" does not.
    return std::stoll(flag) <= 2147483647;
}
