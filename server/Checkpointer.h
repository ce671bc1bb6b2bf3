/// @file Checkpointer.h Copies the write-ahead log into the database file off the writer's path.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace paver::server {

class SqliteConnection;

/// A checkpoint syncs the database file; done inside a commit it would hold up every request
/// waiting on that commit. This thread does it on its own connection instead, whenever the log
/// has grown by a threshold since the last checkpoint, and also once a second while anything is
/// left to copy.
class Checkpointer {
public:
    Checkpointer(const std::string& path, int thresholdPages = 1000,
                 std::chrono::milliseconds idleInterval = std::chrono::seconds(1));
    ~Checkpointer();
    Checkpointer(const Checkpointer&) = delete;
    Checkpointer& operator=(const Checkpointer&) = delete;

    /// Called after each commit with the number of pages in the log.
    void Committed(int pagesInLog);

    /// Checkpoints begun so far.
    std::uint64_t CheckpointCount() const;

private:
    void Loop();

    std::unique_ptr<SqliteConnection> db_;
    int thresholdPages_;
    std::chrono::milliseconds idleInterval_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool due_ = false;
    bool pending_ = false;  ///< pages written since the last checkpoint
    int lastPages_ = 0;     ///< the log's length at the last commit
    int baselinePages_ = 0; ///< the log's length when the last checkpoint began
    bool stopping_ = false;
    std::uint64_t checkpoints_ = 0;
    std::thread thread_;
};

} // namespace paver::server
