/// @file UnlimitedLife.h The one stored form of the unlimited-life flag, shared by all its users.
#pragma once

#include <string>
#include <string_view>

namespace eng {
class Preferences;
}

/// "UnlimitedLife" is kept as a text, so that the server's value goes up again exactly as it came
/// down. The daily reward, the server merge and the upload all go through here; none of them saves.
class UnlimitedLife {
public:
    static constexpr const char* Granted = "1"; ///< stored by the daily reward
    static constexpr const char* Unset = "0";   ///< sent, and stored, when the flag is empty or absent

    /// The daily reward grants the flag.
    static void StoreDailyReward(eng::Preferences& prefs);
    /// The server merge stores the record's text as it is; an absent value comes as empty text.
    static void StoreServerValue(eng::Preferences& prefs, std::string_view serverText);
    /// The text for the upload. An empty or absent flag first becomes "0" in the store (not saved).
    static std::string ReadForUpload(eng::Preferences& prefs);
};
