/// @file SyncedProgress.h The progress values that travel to and from the server, as one snapshot.
#pragma once

#include "Scripts/User.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace eng {
class Preferences;
}

/// What an upload sends, apart from the e-mail: the level, the totals, the lives, the unlimited-life
/// flag and both ownership bitmasks. The store keeps a second copy of it, the record: what the server
/// held at the last acknowledged upload or registration. A local value that differs from its field
/// of the record has not reached the server yet.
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

    /// One integer field: its name in the reply and the upload, its local key, its record's key.
    struct IntField {
        const char* name;
        const char* key;
        const char* recordKey;
        std::int32_t SyncedProgress::*value;
        std::int32_t fallback; ///< what both keys read as when absent
        std::optional<std::string> User::*reply;
    };
    /// The seven integer fields, in the order the registration merges them.
    static const std::array<IntField, 7>& IntFields();

    /// The stored progress with the upload's defaults (level 1, the rest 0). Writes nothing.
    static SyncedProgress ReadLocal(const eng::Preferences& prefs);
    /// The record's value of one field, or none when its key is missing or holds the wrong type.
    static std::optional<std::int32_t> Recorded(const eng::Preferences& prefs, const IntField& field);
    static std::optional<std::string> RecordedUnlimitedLife(const eng::Preferences& prefs);
    /// Stores this as the whole record. Does not save.
    void StoreAcknowledged(eng::Preferences& prefs) const;

    /// Whether the server takes this in an upload: a decimal from 0 to 2147483647.
    static bool Uploadable(std::int32_t value) { return value >= 0; }
    static bool Uploadable(const std::string& flag);

    bool operator==(const SyncedProgress&) const = default;
};
