/// @file SqliteConnection.h One SQLite connection with a cache of its prepared statements.
#pragma once

#include "server/SqliteStatement.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;

namespace paver::server {

/// A connection is used by one thread at a time; the server keeps one writer and a pool of readers.
class SqliteConnection {
public:
    enum class CheckpointMode {
        Passive,  ///< copies what no reader or writer needs, never waits
        Restart,  ///< copies the whole log and waits until the next commit can start it over
        Truncate, ///< as Restart, and empties the log file
    };

    /// Opens (creating if needed) the database file with WAL journaling and full syncs.
    explicit SqliteConnection(const std::string& path);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    /// Runs SQL text that takes no parameters (schema, pragmas, transaction control).
    void Exec(std::string_view sql);

    /// Runs fn with the prepared statement for sql and rewinds it afterwards, even on a throw,
    /// so that a reader never keeps an old snapshot open between requests.
    template <class Fn> auto With(std::string_view sql, Fn&& fn) {
        SqliteStatement& statement = Cached(sql);
        struct Rewind {
            SqliteStatement& s;
            ~Rewind() { s.Reset(); }
        } rewind{statement};
        return fn(statement);
    }

    /// Calls fn(pages in the log) after every commit; turns off SQLite's own checkpoints on this
    /// connection, since the caller then takes charge of them.
    void OnCommit(std::function<void(int)> fn);

    /// Copies the write-ahead log into the database file. False when a reader or the writer kept
    /// it from reaching the end of the log within the busy timeout; throws on any other failure.
    bool Checkpoint(CheckpointMode mode);
    /// How long a statement waits for a lock another connection holds (5 s unless set).
    void SetBusyTimeout(std::chrono::milliseconds timeout);

    /// Rows changed by the last INSERT, UPDATE or DELETE.
    int Changes() const;
    std::int64_t LastInsertRowId() const;

private:
    SqliteStatement& Cached(std::string_view sql);

    sqlite3* db_ = nullptr;
    std::function<void(int)> onCommit_;
    std::map<std::string, std::unique_ptr<SqliteStatement>, std::less<>> statements_;
};

} // namespace paver::server
