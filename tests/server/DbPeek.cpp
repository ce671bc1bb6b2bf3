/*
 * Lets tests look into a SQLite file, or change it, beside the program that owns it. Each call
 * opens its own connection and closes it on return through Db, so no state is kept between calls.
 * The reading calls open the file read-only; failures to open or prepare are thrown with SQLite's
 * message.
 */
#include "DbPeek.h"

#include <sqlite3.h>
#include <stdexcept>

namespace {

struct Db {
    sqlite3* db = nullptr;
    Db(const std::string& path, int flags) {
        if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
            // SQLite may hand back a handle even when opening fails. The message belongs to that
            // handle, so it is copied before the close, and the close is done here because a
            // throwing constructor never reaches the destructor.
            std::string message = db ? sqlite3_errmsg(db) : "out of memory";
            sqlite3_close(db);
            throw std::runtime_error(message);
        }
        // Waits up to five seconds for another connection's lock before reporting busy.
        sqlite3_busy_timeout(db, 5000);
    }
    ~Db() { sqlite3_close(db); }
};

} // namespace

std::string DbPeek::Dump(const std::string& dbPath) {
    Db d(dbPath, SQLITE_OPEN_READONLY);
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(d.db, "SELECT * FROM users ORDER BY id", -1, &s, nullptr) != SQLITE_OK) {
        throw std::runtime_error(sqlite3_errmsg(d.db));
    }
    std::string dump;
    while (sqlite3_step(s) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(s); ++c) {
            // A null pointer here means SQL NULL. The text is fetched before its byte count, so
            // the count fits the converted text; a row of 1, NULL, ab becomes "1|NULL|ab|".
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, c));
            dump += text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(s, c))) : "NULL";
            dump += '|';
        }
        dump += '\n';
    }
    sqlite3_finalize(s);
    return dump;
}

int DbPeek::CountUsers(const std::string& dbPath) {
    Db d(dbPath, SQLITE_OPEN_READONLY);
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(d.db, "SELECT count(*) FROM users", -1, &s, nullptr) != SQLITE_OK) {
        throw std::runtime_error(sqlite3_errmsg(d.db));
    }
    int count = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int(s, 0) : -1;
    sqlite3_finalize(s);
    return count;
}

std::string DbPeek::Scalar(const std::string& dbPath, const std::string& sql) {
    Db d(dbPath, SQLITE_OPEN_READONLY);
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(d.db, sql.c_str(), -1, &s, nullptr) != SQLITE_OK) {
        throw std::runtime_error(sqlite3_errmsg(d.db));
    }
    std::string value;
    // Only the first column of the first row is used. No row and a NULL both give an empty string.
    if (sqlite3_step(s) == SQLITE_ROW && sqlite3_column_text(s, 0)) {
        value = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    }
    sqlite3_finalize(s);
    return value;
}

void DbPeek::Exec(const std::string& dbPath, const std::string& sql) {
    // Creates the database file if it is not there yet.
    Db d(dbPath, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    char* error = nullptr;
    if (sqlite3_exec(d.db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : "sqlite error";
        sqlite3_free(error);
        throw std::runtime_error(message);
    }
}
