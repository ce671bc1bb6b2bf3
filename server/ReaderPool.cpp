#include "server/ReaderPool.h"

#include "server/SqliteConnection.h"

namespace paver::server {

ReaderPool::ReaderPool(std::string path) : path_(std::move(path)) {}

ReaderPool::~ReaderPool() = default;

std::unique_ptr<SqliteConnection> ReaderPool::Acquire() {
    {
        std::lock_guard lock(mutex_);
        if (!idle_.empty()) {
            std::unique_ptr<SqliteConnection> db = std::move(idle_.back());
            idle_.pop_back();
            return db;
        }
    }
    auto db = std::make_unique<SqliteConnection>(path_);
    // A reader that tried to write would be a bug; make it fail loudly.
    db->Exec("PRAGMA query_only=1");
    return db;
}

void ReaderPool::Release(std::unique_ptr<SqliteConnection> db) {
    if (!db) {
        return;
    }
    std::lock_guard lock(mutex_);
    idle_.push_back(std::move(db));
}

} // namespace paver::server
