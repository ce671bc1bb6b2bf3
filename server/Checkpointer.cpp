#include "server/Checkpointer.h"

#include "server/SqliteConnection.h"

#include <chrono>
#include <cstdio>
#include <exception>

namespace paver::server {

Checkpointer::Checkpointer(const std::string& path, int thresholdPages)
    : db_(std::make_unique<SqliteConnection>(path)), thresholdPages_(thresholdPages) {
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
    if (pagesInLog >= thresholdPages_ && !due_) {
        due_ = true;
        wake_.notify_one();
    }
}

void Checkpointer::Loop() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        wake_.wait_for(lock, std::chrono::seconds(1), [&] { return stopping_ || due_; });
        if (stopping_) {
            break;
        }
        if (!due_ && !pending_) {
            continue;
        }
        due_ = false;
        pending_ = false;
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
