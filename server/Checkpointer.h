/// @file Checkpointer.h Keeps the write-ahead log short: copies it into the database file and starts it over.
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
/// waiting on that commit. This thread copies the log on its own connection whenever it has grown
/// by a threshold since the last copy, and once an interval while anything is left to copy.
///
/// Those copies never wait for the writer, so under steady writes they never reach the end of the
/// log, and only a log copied to its end starts over from its beginning. Once the log passes a
/// length this thread copies it once more and syncs the database file; then the writer copies the
/// little that came in meanwhile between two batches (after their replies), and its next commit
/// starts the log again. When writes stop for an interval the log is copied and the file emptied.
class Checkpointer {
public:
    struct Limits {
        int passivePages = 1000; ///< new log pages that start a copy off the writer's path
        int restartPages = 8192; ///< log length at which the writer copies the rest (32 MiB of 4 KiB pages)
        /// The log file is cut back to this when it starts over. Above the restart length, so that
        /// under load the log overwrites its file rather than growing it, whose syncs cost more.
        std::int64_t keptBytes = 40 << 20;
        std::chrono::milliseconds idleInterval = std::chrono::seconds(1);
    };

    Checkpointer(const std::string& path, Limits limits);
    ~Checkpointer();
    Checkpointer(const Checkpointer&) = delete;
    Checkpointer& operator=(const Checkpointer&) = delete;

    /// Called on the writer's thread after each commit with the number of pages in the log.
    void Committed(int pagesInLog);
    /// Called on the writer's thread between batches, with its connection and no transaction open.
    void BetweenBatches(SqliteConnection& writer);

    /// Checkpoints begun so far by this thread.
    std::uint64_t CheckpointCount() const;

private:
    void Loop();

    std::unique_ptr<SqliteConnection> db_;
    Limits limits_;
    int dbFile_; ///< the database file, to sync off the writer's path; -1 if it would not open
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable copied_; ///< a checkpoint of this thread has ended
    bool copying_ = false;           ///< this thread is in a checkpoint
    bool caughtUp_ = false;          ///< this thread copied a log past the restart length; the writer's turn
    bool due_ = false;
    bool pending_ = false;   ///< pages written since the last checkpoint
    bool untrimmed_ = false; ///< pages written since the file was last emptied
    int lastPages_ = 0;      ///< the log's length at the last commit
    int baselinePages_ = 0;  ///< the log's length when the last checkpoint began
    bool stopping_ = false;
    std::uint64_t checkpoints_ = 0;
    std::thread thread_;
};

} // namespace paver::server
