#include "server/Checkpointer.h"

#include "server/SqliteConnection.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <unistd.h>

namespace paver::server {

namespace {

// The writer holds its lock almost all the time under load; emptying the file is only worth
// waiting for when it is idle, so give up soon and try again an interval later.
constexpr auto kTrimWait = std::chrono::milliseconds(100);

} // namespace

Checkpointer::Checkpointer(const std::string& path, Limits limits)
    : db_(std::make_unique<SqliteConnection>(path)), limits_(limits),
      dbFile_(open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
    db_->SetBusyTimeout(kTrimWait);
    thread_ = std::thread([this] { Loop(); });
}

Checkpointer::~Checkpointer() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
    if (dbFile_ >= 0) {
        close(dbFile_);
    }
}

void Checkpointer::Committed(int pagesInLog) {
    std::lock_guard lock(mutex_);
    pending_ = true;
    untrimmed_ = true;
    if (pagesInLog < lastPages_) {
        baselinePages_ = 0; // the log started again from its beginning
    }
    lastPages_ = pagesInLog;
    // Under steady writes a passive checkpoint never empties the log, so its length alone would
    // keep one due after every commit and the two threads' syncs would contend for the disk.
    bool grown = pagesInLog - baselinePages_ >= limits_.passivePages;
    // Past the restart length one more copy leaves the writer only what came in meanwhile.
    bool catchUp = pagesInLog >= limits_.restartPages && !caughtUp_ && !copying_;
    if ((grown || catchUp) && !due_) {
        due_ = true;
        wake_.notify_one();
    }
}

void Checkpointer::BetweenBatches(SqliteConnection& writer) {
    {
        std::unique_lock lock(mutex_);
        if (lastPages_ < limits_.restartPages) {
            return;
        }
        // Reaching the log's end syncs the database file, the slow part, and the writer's next
        // replies wait for it; so this thread copies and syncs the bulk first, unless the log is
        // getting too long to wait for it.
        bool overdue = lastPages_ >= limits_.restartPages + limits_.restartPages / 2;
        if (!overdue && (!caughtUp_ || copying_)) {
            return;
        }
        // Only one checkpoint runs at a time.
        copied_.wait(lock, [&] { return !copying_; });
    }
    try {
        if (!writer.Checkpoint(SqliteConnection::CheckpointMode::Restart)) {
            return; // a reader held on to the log; the next batch tries again
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "paver-server: checkpoint failed: %s\n", e.what());
        return;
    }
    std::lock_guard lock(mutex_);
    // The next commit starts the log over; count from its beginning.
    caughtUp_ = false;
    lastPages_ = 0;
    baselinePages_ = 0;
}

std::uint64_t Checkpointer::CheckpointCount() const {
    std::lock_guard lock(mutex_);
    return checkpoints_;
}

void Checkpointer::Loop() {
    using Mode = SqliteConnection::CheckpointMode;
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        wake_.wait_for(lock, limits_.idleInterval, [&] { return stopping_ || due_; });
        if (stopping_) {
            break;
        }
        Mode mode = Mode::Passive;
        if (!due_ && !pending_) {
            if (!untrimmed_) {
                continue;
            }
            // Nothing written for a whole interval: copy what is left and empty the file.
            mode = Mode::Truncate;
        } else if (caughtUp_) {
            due_ = false; // the writer copies the rest of this log after its batch
            continue;
        }
        bool catchUp = mode == Mode::Passive && lastPages_ >= limits_.restartPages;
        due_ = false;
        pending_ = false;
        baselinePages_ = lastPages_;
        ++checkpoints_;
        copying_ = true;
        lock.unlock();
        bool complete = false;
        try {
            // PASSIVE never waits for readers or the writer; what it cannot copy now it copies later.
            complete = db_->Checkpoint(mode);
            // Copies short of the log's end leave the database file unsynced; the copy that reaches
            // the end syncs all of it. Done here, that sync does not hold up the writer's replies.
            if (catchUp && dbFile_ >= 0 && fdatasync(dbFile_) != 0) {
                std::fprintf(stderr, "paver-server: cannot sync the database file: %s\n",
                             std::strerror(errno));
            }
        } catch (const std::exception& e) {
            std::fprintf(stderr, "paver-server: checkpoint failed: %s\n", e.what());
        }
        lock.lock();
        copying_ = false;
        copied_.notify_all();
        if (catchUp && lastPages_ >= limits_.restartPages) {
            caughtUp_ = true;
        }
        if (mode == Mode::Truncate && complete && !pending_) {
            untrimmed_ = false;
            caughtUp_ = false;
            lastPages_ = 0;
            baselinePages_ = 0;
        }
    }
}

} // namespace paver::server
