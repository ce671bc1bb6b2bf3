/*
 * Holds the SQL steps that build the account tables and applies those a database lacks. Migrate
 * reads the stored version, runs the steps from there on and writes the new version, all in one
 * transaction, so a failed step leaves no half-built schema behind.
 */
#include "server/Schema.h"

#include "server/SqliteConnection.h"

#include <array>
#include <stdexcept>
#include <string>

namespace paver::server {

namespace {

// Each entry takes the schema from version i to i + 1. Append only; never edit a shipped step.
constexpr std::array<const char*, 1> kMigrations = {
    R"sql(
CREATE TABLE users (
    id                INTEGER PRIMARY KEY AUTOINCREMENT,
    email             TEXT NOT NULL UNIQUE,
    mobile_id         TEXT NOT NULL UNIQUE,
    name              TEXT NOT NULL,
    device_name       TEXT NOT NULL DEFAULT '',
    os_version        TEXT NOT NULL DEFAULT '',
    os_system         TEXT NOT NULL DEFAULT '',
    fcm_token         TEXT NOT NULL DEFAULT '',
    scores            INTEGER NOT NULL DEFAULT 0,
    levels            INTEGER NOT NULL DEFAULT 0,
    coins             INTEGER NOT NULL DEFAULT 0,
    lives             INTEGER NOT NULL DEFAULT 0,
    shuffle_tokens    INTEGER NOT NULL DEFAULT 0,
    slowdown_tokens   INTEGER NOT NULL DEFAULT 0,
    unlimited_lives   INTEGER NOT NULL DEFAULT 0,
    car_data          INTEGER NOT NULL DEFAULT 0,
    world_data        INTEGER NOT NULL DEFAULT 0,
    total_game_played INTEGER NOT NULL DEFAULT 0,
    created_at        TEXT NOT NULL,
    updated_at        TEXT NOT NULL
);
)sql",
};

} // namespace

// The step count is the version, so appending a step raises it with no second number to keep in
// line.
int Schema::LatestVersion() {
    return static_cast<int>(kMigrations.size());
}

int Schema::Migrate(SqliteConnection& db) {
    // IMMEDIATE takes the write lock before the version is read, so of two servers starting on one
    // file the second waits and then finds the tables made.
    db.Exec("BEGIN IMMEDIATE");
    try {
        db.Exec("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
        int found = db.With("SELECT version FROM schema_version",
                            [](SqliteStatement& s) { return s.Step() ? static_cast<int>(s.Int(0)) : 0; });
        if (found > LatestVersion()) {
            throw std::runtime_error("database schema version " + std::to_string(found) +
                                     " is newer than this server understands (" +
                                     std::to_string(LatestVersion()) + ")");
        }
        // A new file has found = 0 and runs step 0; a file at version 1 runs none.
        for (int v = found; v < LatestVersion(); ++v) {
            db.Exec(kMigrations[static_cast<size_t>(v)]);
        }
        // Cleared first, so the table keeps a single row for the next start to read.
        db.Exec("DELETE FROM schema_version");
        db.With("INSERT INTO schema_version (version) VALUES (?)",
                [](SqliteStatement& s) { s.Bind(1, static_cast<std::int64_t>(LatestVersion())).Execute(); });
        db.Exec("COMMIT");
        return found;
    } catch (...) {
        try {
            db.Exec("ROLLBACK");
        } catch (...) {
            // The original failure is the one worth reporting.
        }
        throw;
    }
}

} // namespace paver::server
