/// @file Schema.h The account database's tables and the migration step run at start.
#pragma once

namespace paver::server {

class SqliteConnection;

class Schema {
public:
    /// The schema version this server writes.
    static int LatestVersion();
    /// Brings the database up to LatestVersion in one transaction; refuses a newer database.
    /// Returns the version found before migrating (0 for a new file).
    static int Migrate(SqliteConnection& db);
};

} // namespace paver::server
