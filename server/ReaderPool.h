/// @file ReaderPool.h Read-only connections shared by the request threads.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace paver::server {

class SqliteConnection;

/// Under WAL readers run beside the writer without waiting, so lookups skip the write queue.
class ReaderPool {
public:
    explicit ReaderPool(std::string path);
    ~ReaderPool();
    ReaderPool(const ReaderPool&) = delete;
    ReaderPool& operator=(const ReaderPool&) = delete;

    /// Runs fn with a connection that no other thread uses meanwhile.
    template <class Fn> auto With(Fn&& fn) {
        std::unique_ptr<SqliteConnection> db = Acquire();
        struct Return {
            ReaderPool& pool;
            std::unique_ptr<SqliteConnection>& db;
            ~Return() { pool.Release(std::move(db)); }
        } back{*this, db};
        return fn(*db);
    }

private:
    std::unique_ptr<SqliteConnection> Acquire();
    void Release(std::unique_ptr<SqliteConnection> db);

    std::string path_;
    std::mutex mutex_;
    std::vector<std::unique_ptr<SqliteConnection>> idle_;
};

} // namespace paver::server
