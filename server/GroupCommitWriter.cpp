#include "server/GroupCommitWriter.h"

#include "server/SqliteConnection.h"

#include <algorithm>

namespace paver::server {

GroupCommitWriter::GroupCommitWriter(std::unique_ptr<SqliteConnection> db, std::size_t maxBatch)
    : db_(std::move(db)), maxBatch_(std::max<std::size_t>(1, maxBatch)) {
    thread_ = std::thread([this] { Loop(); });
}

GroupCommitWriter::~GroupCommitWriter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void GroupCommitWriter::Run(Job job) {
    Pending pending{std::move(job), nullptr, false};
    std::unique_lock lock(mutex_);
    queue_.push_back(&pending);
    wake_.notify_one();
    finished_.wait(lock, [&] { return pending.done; });
    if (pending.error) {
        std::rethrow_exception(pending.error);
    }
}

std::size_t GroupCommitWriter::CommitCount() const {
    std::lock_guard lock(mutex_);
    return commits_;
}

std::size_t GroupCommitWriter::JobCount() const {
    std::lock_guard lock(mutex_);
    return jobs_;
}

void GroupCommitWriter::Loop() {
    std::vector<Pending*> batch;
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
            if (queue_.empty()) {
                return; // stopping, and nothing left to write
            }
            std::size_t take = std::min(queue_.size(), maxBatch_);
            batch.assign(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(take));
            queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(take));
        }
        // Everything handed in while this batch syncs forms the next batch.
        CommitBatch(batch);
        {
            std::lock_guard lock(mutex_);
            for (Pending* p : batch) {
                p->done = true;
            }
            ++commits_;
            jobs_ += batch.size();
        }
        finished_.notify_all();
        batch.clear();
    }
}

void GroupCommitWriter::Run(const char* control) {
    // Prepared once and kept: these run twice per write, so parsing them each time would show.
    db_->With(control, [](SqliteStatement& s) { s.Execute(); });
}

void GroupCommitWriter::CommitBatch(std::vector<Pending*>& batch) {
    try {
        Run("BEGIN IMMEDIATE");
    } catch (...) {
        for (Pending* p : batch) {
            p->error = std::current_exception();
        }
        return;
    }
    for (Pending* p : batch) {
        // A savepoint per job keeps one bad request from undoing its neighbours' writes.
        try {
            Run("SAVEPOINT job");
            try {
                p->job(*db_);
                Run("RELEASE job");
            } catch (...) {
                p->error = std::current_exception();
                Run("ROLLBACK TO job");
                Run("RELEASE job");
            }
        } catch (...) {
            // The savepoint machinery itself failed; give up on the whole batch.
            std::exception_ptr failure = std::current_exception();
            for (Pending* q : batch) {
                q->error = failure;
            }
            try {
                Run("ROLLBACK");
            } catch (...) {
            }
            return;
        }
    }
    try {
        Run("COMMIT");
    } catch (...) {
        std::exception_ptr failure = std::current_exception();
        for (Pending* p : batch) {
            p->error = failure;
        }
        try {
            Run("ROLLBACK");
        } catch (...) {
        }
    }
}

} // namespace paver::server
