/*
 * Lends out database connections to one borrower at a time: an idle one if there is one, else a
 * new one while fewer than the cap exist, else the caller waits. Acquire and Release share the
 * idle list under one mutex.
 */
#include "server/ReaderPool.h"

#include "server/SqliteConnection.h"

#include <algorithm>

namespace paver::server {

// A cap of 0 would leave the first Acquire waiting forever.
ReaderPool::ReaderPool(std::string path, std::size_t maxConnections)
    : path_(std::move(path)), max_(std::max<std::size_t>(1, maxConnections)) {}

ReaderPool::~ReaderPool() = default;

std::unique_ptr<SqliteConnection> ReaderPool::Acquire() {
    {
        std::unique_lock lock(mutex_);
        returned_.wait(lock, [&] { return !idle_.empty() || open_ < max_; });
        if (!idle_.empty()) {
            std::unique_ptr<SqliteConnection> db = std::move(idle_.back());
            idle_.pop_back();
            return db;
        }
        // Counted before opening, so threads that open at the same time, outside the lock, cannot
        // pass the cap; a failed open gives the place back.
        ++open_;
    }
    try {
        auto db = std::make_unique<SqliteConnection>(path_);
        // A reader that tried to write would be a bug; make it fail loudly.
        db->Exec("PRAGMA query_only=1");
        return db;
    } catch (...) {
        {
            std::lock_guard lock(mutex_);
            --open_;
        }
        returned_.notify_one();
        throw;
    }
}

void ReaderPool::Release(std::unique_ptr<SqliteConnection> db) {
    if (!db) {
        return;
    }
    {
        std::lock_guard lock(mutex_);
        idle_.push_back(std::move(db));
    }
    returned_.notify_one();
}

} // namespace paver::server
