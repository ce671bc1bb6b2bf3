#include "Scripts/LevelManager/SyncedProgress.h"

#include "Scripts/LevelManager/PrefKeys.h"
#include "Scripts/LevelManager/UnlimitedLife.h"
#include "engine/core/Preferences.h"

#include <array>
#include <string_view>

namespace {

/// A local integer key, the key of its acknowledged copy, its field and the default both are read with.
struct IntField {
    const char* local;
    const char* acknowledged;
    std::int32_t SyncedProgress::*value;
    std::int32_t fallback;
};

constexpr std::array<IntField, 7> kIntFields = {{
    {PrefKeys::SavedLevel, PrefKeys::SyncedSavedLevel, &SyncedProgress::level, 1},
    {PrefKeys::TotalCoins, PrefKeys::SyncedTotalCoins, &SyncedProgress::coins, 0},
    {PrefKeys::Life, PrefKeys::SyncedLife, &SyncedProgress::lives, 0},
    {PrefKeys::ShuffleTokens, PrefKeys::SyncedShuffleTokens, &SyncedProgress::shuffleTokens, 0},
    {PrefKeys::SlowdownTokens, PrefKeys::SyncedSlowdownTokens, &SyncedProgress::slowdownTokens, 0},
    {PrefKeys::CarPurchaseData, PrefKeys::SyncedCarPurchaseData, &SyncedProgress::carData, 0},
    {PrefKeys::WorldPurchaseData, PrefKeys::SyncedWorldPurchaseData, &SyncedProgress::worldData, 0},
}};

std::string AsUploaded(std::string flag) {
    return flag.empty() ? UnlimitedLife::Unset : flag;
}

} // namespace

SyncedProgress SyncedProgress::ReadLocal(const eng::Preferences& prefs) {
    SyncedProgress p;
    for (const IntField& f : kIntFields) {
        p.*f.value = prefs.GetInt(f.local, f.fallback);
    }
    p.unlimitedLife = AsUploaded(prefs.GetString(PrefKeys::UnlimitedLife, ""));
    return p;
}

std::optional<SyncedProgress> SyncedProgress::ReadAcknowledged(const eng::Preferences& prefs) {
    if (!prefs.HasKey(PrefKeys::SyncedUnlimitedLife)) {
        return std::nullopt;
    }
    SyncedProgress p;
    for (const IntField& f : kIntFields) {
        if (!prefs.HasKey(f.acknowledged)) {
            return std::nullopt;
        }
        p.*f.value = prefs.GetInt(f.acknowledged, f.fallback);
    }
    p.unlimitedLife = AsUploaded(prefs.GetString(PrefKeys::SyncedUnlimitedLife, ""));
    return p;
}

void SyncedProgress::StoreAcknowledged(eng::Preferences& prefs) const {
    for (const IntField& f : kIntFields) {
        prefs.SetInt(f.acknowledged, this->*f.value);
    }
    prefs.SetString(PrefKeys::SyncedUnlimitedLife, unlimitedLife);
}
