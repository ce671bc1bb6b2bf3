/// @file Checkpointer.h Copies the write-ahead log into the database file off the writer's path.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace paver::server {

class SqliteConnection;

/// A checkpoint syncs the database file; done inside a commit it would hold up every request
/// waiting on that commit. This thread does it on its own connection instead, whenever the log
/// has grown past a threshold, and also once a second while anything is left to copy.
class Checkpointer {
public:
    Checkpointer(const std::string& path, int thresholdPages = 1000);
    ~Checkpointer();
    Checkpointer(const Checkpointer&) = delete;
    Checkpointer& operator=(const Checkpointer&) = delete;

    /// Called after each commit with the number of pages in the log.
    void Committed(int pagesInLog);

private:
    void Loop();

    std::unique_ptr<SqliteConnection> db_;
    int thresholdPages_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool due_ = false;
    bool pending_ = false; ///< pages written since the last checkpoint
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace paver::server
