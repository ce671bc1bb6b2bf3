/// @file ReaderPool.h Read-only connections shared by the request threads.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace paver::server {

class SqliteConnection;

/// Under WAL readers run beside the writer without waiting, so lookups skip the write queue.
/// Connections open as they are needed, up to a cap, since each holds descriptors of its own.
class ReaderPool {
public:
    ReaderPool(std::string path, std::size_t maxConnections);
    ~ReaderPool();
    ReaderPool(const ReaderPool&) = delete;
    ReaderPool& operator=(const ReaderPool&) = delete;

    /// Runs fn with a connection that no other thread uses meanwhile, waiting for one when all
    /// are in use.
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
    std::size_t max_;
    std::mutex mutex_;
    std::condition_variable returned_;
    std::size_t open_ = 0; ///< connections made, idle or lent out
    std::vector<std::unique_ptr<SqliteConnection>> idle_;
};

} // namespace paver::server
