/// @file SqliteStatement.h A prepared SQLite statement with bound parameters.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace paver::server {

/// One prepared statement. Values only ever reach SQL through Bind, never through the SQL text.
class SqliteStatement {
public:
    SqliteStatement(sqlite3* db, std::string_view sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    /// Parameters are numbered from 1, as SQLite numbers them.
    SqliteStatement& Bind(int index, std::string_view text);
    SqliteStatement& Bind(int index, std::int64_t value);

    /// Runs one step; true while a row is available.
    bool Step();
    /// Runs a statement that returns no rows.
    void Execute();
    /// Clears the bindings and rewinds, ready for the next use.
    void Reset();

    std::int64_t Int(int column) const;
    std::string Text(int column) const;

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

} // namespace paver::server
