#include "server/Checkpointer.h"

#include "server/SqliteConnection.h"

#include <chrono>
#include <cstdio>
#include <exception>

namespace paver::server {

Checkpointer::Checkpointer(const std::string& path, int thresholdPages,
                           std::chrono::milliseconds idleInterval)
    : db_(std::make_unique<SqliteConnection>(path)), thresholdPages_(thresholdPages),
      idleInterval_(idleInterval) {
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
    if (pagesInLog < lastPages_) {
        baselinePages_ = 0; // the log started again from its beginning
    }
    lastPages_ = pagesInLog;
    // Under steady writes a passive checkpoint never empties the log, so its length alone would
    // keep one due after every commit and the two threads' syncs would contend for the disk.
    if (pagesInLog - baselinePages_ >= thresholdPages_ && !due_) {
        due_ = true;
        wake_.notify_one();
    }
}

std::uint64_t Checkpointer::CheckpointCount() const {
    std::lock_guard lock(mutex_);
    return checkpoints_;
}

void Checkpointer::Loop() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        wake_.wait_for(lock, idleInterval_, [&] { return stopping_ || due_; });
        if (stopping_) {
            break;
        }
        if (!due_ && !pending_) {
            continue;
        }
        due_ = false;
        pending_ = false;
        baselinePages_ = lastPages_;
        ++checkpoints_;
        lock.unlock();
        try {
            // PASSIVE never waits for readers or the writer; what it cannot copy now it copies later.
            db_->Exec("PRAGMA wal_checkpoint(PASSIVE)");
        } catch (const std::exception& e) {
            std::fprintf(stderr, "paver-server: checkpoint failed: %s\n", e.what());
        }
        lock.lock();
    }
}

} // namespace paver::server
