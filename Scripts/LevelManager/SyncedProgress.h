/// @file SyncedProgress.h The progress values that travel to and from the server, as one snapshot.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace eng {
class Preferences;
}

/// What an upload sends, apart from the e-mail: the level, the totals, the lives, the unlimited-life
/// flag and both ownership bitmasks. The store keeps a second copy of it, the values the server last
/// acknowledged; local values that differ from that copy have not reached the server yet.
class SyncedProgress {
public:
    std::int32_t level = 1;
    std::int32_t coins = 0;
    std::int32_t lives = 0;
    std::int32_t shuffleTokens = 0;
    std::int32_t slowdownTokens = 0;
    std::string unlimitedLife = "0"; ///< as uploaded: an empty or absent flag goes up as "0"
    std::int32_t carData = 0;
    std::int32_t worldData = 0;

    /// The stored progress with the upload's defaults (level 1, the rest 0). Writes nothing.
    static SyncedProgress ReadLocal(const eng::Preferences& prefs);
    /// The copy the server last acknowledged, or none when the store has no complete copy.
    static std::optional<SyncedProgress> ReadAcknowledged(const eng::Preferences& prefs);
    /// Stores this as the copy the server acknowledged. Does not save.
    void StoreAcknowledged(eng::Preferences& prefs) const;

    bool operator==(const SyncedProgress&) const = default;
};
