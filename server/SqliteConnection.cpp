/*
 * Opens a SQLite file, sets it up for write-ahead logging and wraps the C calls, throwing
 * SqliteError when opening, Exec or a checkpoint fails. Prepared statements are kept by their SQL
 * text and reused until the connection closes.
 */
#include "server/SqliteConnection.h"

#include "server/SqliteError.h"

#include <sqlite3.h>

namespace paver::server {

SqliteConnection::SqliteConnection(const std::string& path) {
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    int rc = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails; it holds the message and
        // must still be closed.
        std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw SqliteError(rc, "cannot open " + path + ": " + message);
    }
    sqlite3_extended_result_codes(db_, 1);
    // Readers never wait for the writer under WAL; the timeout covers checkpoints and a second process.
    sqlite3_busy_timeout(db_, 5000);
    try {
        std::string mode = With("PRAGMA journal_mode=WAL",
                                [](SqliteStatement& s) { return s.Step() ? s.Text(0) : std::string(); });
        if (mode != "wal") {
            throw SqliteError(SQLITE_ERROR,
                              path + " cannot use write-ahead logging (journal mode " + mode + ")");
        }
        // FULL: a commit has reached the disk before the reply that depends on it is sent.
        Exec("PRAGMA synchronous=FULL");
        Exec("PRAGMA foreign_keys=ON");
    } catch (...) {
        // The destructor does not run when the constructor throws, so the handle is released here.
        // The statements go first, as sqlite3_close refuses while prepared ones remain.
        statements_.clear();
        sqlite3_close(db_);
        throw;
    }
}

SqliteConnection::~SqliteConnection() {
    statements_.clear();
    sqlite3_close(db_);
}

void SqliteConnection::Exec(std::string_view sql) {
    char* error = nullptr;
    int rc = sqlite3_exec(db_, std::string(sql).c_str(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        std::string message = error ? error : sqlite3_errmsg(db_);
        sqlite3_free(error);
        throw SqliteError(rc, message);
    }
}

// The hook runs inside the committing call, on that thread. It reaches the object through the this
// pointer, which holds because a connection is neither copied nor moved.
void SqliteConnection::OnCommit(std::function<void(int)> fn) {
    onCommit_ = std::move(fn);
    // Replaces the automatic checkpoint hook as well.
    sqlite3_wal_hook(
        db_,
        [](void* self, sqlite3*, const char*, int pages) {
            auto* connection = static_cast<SqliteConnection*>(self);
            if (connection->onCommit_) {
                connection->onCommit_(pages);
            }
            return SQLITE_OK;
        },
        this);
}

bool SqliteConnection::Checkpoint(CheckpointMode mode) {
    int flag = mode == CheckpointMode::Passive   ? SQLITE_CHECKPOINT_PASSIVE
               : mode == CheckpointMode::Restart ? SQLITE_CHECKPOINT_RESTART
                                                 : SQLITE_CHECKPOINT_TRUNCATE;
    int logPages = 0;
    int copiedPages = 0;
    int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, flag, &logPages, &copiedPages);
    // Extended codes carry the primary one in the low byte: SQLITE_BUSY_SNAPSHOT, 517, masks to 5,
    // SQLITE_BUSY.
    if ((rc & 0xFF) == SQLITE_BUSY) {
        return false;
    }
    if (rc != SQLITE_OK) {
        throw SqliteError(rc, sqlite3_errmsg(db_));
    }
    // A passive checkpoint can succeed without finishing: 100 pages in the log and 60 copied gives
    // false.
    return logPages == copiedPages;
}

void SqliteConnection::SetBusyTimeout(std::chrono::milliseconds timeout) {
    sqlite3_busy_timeout(db_, static_cast<int>(timeout.count()));
}

int SqliteConnection::Changes() const {
    return sqlite3_changes(db_);
}

std::int64_t SqliteConnection::LastInsertRowId() const {
    return sqlite3_last_insert_rowid(db_);
}

// Each statement sits behind a pointer, so the reference outlasts later insertions. Nothing is
// evicted before the connection closes, so SQL with values written into its text would make the
// cache grow.
SqliteStatement& SqliteConnection::Cached(std::string_view sql) {
    auto it = statements_.find(sql);
    if (it == statements_.end()) {
        it = statements_.emplace(std::string(sql), std::make_unique<SqliteStatement>(db_, sql)).first;
    }
    return *it->second;
}

} // namespace paver::server
