/*
 * Compiles one SQL statement, runs it and finalizes it, turning a failed prepare, bind or step
 * into a SqliteError. Values are bound first, then Step advances and the column getters read the
 * row it stopped on. Reset must come before binding again.
 */
#include "server/SqliteStatement.h"

#include "server/SqliteError.h"

#include <sqlite3.h>

namespace paver::server {

SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql) : db_(db) {
    int rc = sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr);
    // On failure SQLite leaves stmt_ null, so throwing here, where the destructor won't run, leaks
    // nothing.
    if (rc != SQLITE_OK) {
        throw SqliteError(rc, sqlite3_errmsg(db_));
    }
}

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(stmt_);
}

SqliteStatement& SqliteStatement::Bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT: SQLite copies the bytes, so the caller's buffer may go away.
    int rc = sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    if (rc != SQLITE_OK) {
        throw SqliteError(rc, sqlite3_errmsg(db_));
    }
    return *this;
}

SqliteStatement& SqliteStatement::Bind(int index, std::int64_t value) {
    int rc = sqlite3_bind_int64(stmt_, index, value);
    if (rc != SQLITE_OK) {
        throw SqliteError(rc, sqlite3_errmsg(db_));
    }
    return *this;
}

bool SqliteStatement::Step() {
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) {
        return true;
    }
    if (rc == SQLITE_DONE) {
        return false;
    }
    throw SqliteError(rc, sqlite3_errmsg(db_));
}

// Steps until SQLITE_DONE, discarding any rows.
void SqliteStatement::Execute() {
    while (Step()) {
    }
}

void SqliteStatement::Reset() {
    sqlite3_reset(stmt_);
    // sqlite3_reset keeps bound values; once cleared, a parameter not bound again is NULL.
    sqlite3_clear_bindings(stmt_);
}

std::int64_t SqliteStatement::Int(int column) const {
    return sqlite3_column_int64(stmt_, column);
}

std::string SqliteStatement::Text(int column) const {
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    // Asked after sqlite3_column_text, whose conversion to UTF-8 can change the byte count.
    int size = sqlite3_column_bytes(stmt_, column);
    return bytes ? std::string(bytes, static_cast<size_t>(size)) : std::string();
}

} // namespace paver::server
