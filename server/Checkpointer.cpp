#include "server/Checkpointer.h"

#include "server/SqliteConnection.h"

#include <chrono>
#include <cstdio>
#include <exception>

namespace paver::server {

namespace {

// The writer holds its lock almost all the time under load; emptying the file is only worth
// waiting for when it is idle, so give up soon and try again an interval later.
constexpr auto kTrimWait = std::chrono::milliseconds(100);

} // namespace

Checkpointer::Checkpointer(const std::string& path, Limits limits)
    : db_(std::make_unique<SqliteConnection>(path)), limits_(limits) {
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
    if (pagesInLog - baselinePages_ >= limits_.passivePages && !due_) {
        due_ = true;
        wake_.notify_one();
    }
}

void Checkpointer::BetweenBatches(SqliteConnection& writer) {
    {
        std::lock_guard lock(mutex_);
        // Only one checkpoint runs at a time. This thread starts no more copies once the log is
        // this long, so when it is in one the next batch finds it done; waiting would hold up
        // the replies.
        if (lastPages_ < limits_.restartPages || copying_) {
            return;
        }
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
    ++restarts_;
    // The next commit starts the log over; count from its beginning.
    lastPages_ = 0;
    baselinePages_ = 0;
}

std::uint64_t Checkpointer::CheckpointCount() const {
    std::lock_guard lock(mutex_);
    return checkpoints_;
}

std::uint64_t Checkpointer::RestartCount() const {
    std::lock_guard lock(mutex_);
    return restarts_;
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
        } else if (lastPages_ >= limits_.restartPages) {
            due_ = false; // the writer copies this log to its end after its batch
            continue;
        }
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
        } catch (const std::exception& e) {
            std::fprintf(stderr, "paver-server: checkpoint failed: %s\n", e.what());
        }
        lock.lock();
        copying_ = false;
        if (mode == Mode::Truncate && complete && !pending_) {
            untrimmed_ = false;
            lastPages_ = 0;
            baselinePages_ = 0;
        }
    }
}

} // namespace paver::server
