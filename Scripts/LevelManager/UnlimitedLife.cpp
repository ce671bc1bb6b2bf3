/*
 * Reads and writes the flag as plain text under one key; both setters overwrite whatever was
 * there, and the upload read fills in a blank.
 */
#include "Scripts/LevelManager/UnlimitedLife.h"

#include "Scripts/LevelManager/PrefKeys.h"
#include "engine/core/Preferences.h"

void UnlimitedLife::StoreDailyReward(eng::Preferences& prefs) {
    prefs.SetString(PrefKeys::UnlimitedLife, Granted);
}

void UnlimitedLife::StoreServerValue(eng::Preferences& prefs, std::string_view serverText) {
    prefs.SetString(PrefKeys::UnlimitedLife, serverText);
}

std::string UnlimitedLife::ReadForUpload(eng::Preferences& prefs) {
    std::string value = prefs.GetString(PrefKeys::UnlimitedLife, "");
    // Storing the default first keeps the store and the upload in agreement.
    if (value.empty()) {
        prefs.SetString(PrefKeys::UnlimitedLife, Unset);
        value = prefs.GetString(PrefKeys::UnlimitedLife, "");
    }
    return value;
}
