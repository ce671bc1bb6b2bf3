/*
 * Runs write jobs from many threads on one thread, several to a transaction, so that they share
 * the cost of a commit. Submit queues a job, Loop takes a batch, CommitBatch runs it, and each
 * done then gets its job's result. The mutex guards the queue, the stop flags and the counters;
 * the connection belongs to the writer thread.
 */
#include "server/GroupCommitWriter.h"

#include "server/SqliteConnection.h"

#include <algorithm>
#include <future>
#include <iterator>
#include <stdexcept>

namespace paver::server {

// A batch size of 0 would make Loop take nothing and spin, so it is raised to 1.
GroupCommitWriter::GroupCommitWriter(std::unique_ptr<SqliteConnection> db, std::size_t maxBatch,
                                     Between between)
    : db_(std::move(db)), maxBatch_(std::max<std::size_t>(1, maxBatch)), between_(std::move(between)) {
    thread_ = std::thread([this] { Loop(); });
}

GroupCommitWriter::~GroupCommitWriter() {
    Stop();
}

// Jobs already queued are still written before the thread ends. Must not be called from a job, a
// done or between_, as the thread would then join itself.
void GroupCommitWriter::Stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) {
        thread_.join();
    }
}

void GroupCommitWriter::Submit(Job job, Done done) {
    {
        std::unique_lock lock(mutex_);
        // Tests stopped_, not stopping_, so jobs are accepted while the queue drains. Loop sets it
        // under this lock on finding the queue empty, so no job is left behind unanswered.
        if (stopped_) {
            // done runs without the lock, so it may call back into the writer.
            lock.unlock();
            done(std::make_exception_ptr(std::runtime_error("the writer has stopped")));
            return;
        }
        queue_.push_back({std::move(job), std::move(done), nullptr});
    }
    wake_.notify_one();
}

// Blocks until the batch has ended and rethrows the job's error. Called on the writer thread it
// would wait for itself forever.
void GroupCommitWriter::Run(Job job) {
    std::promise<void> durable;
    Submit(std::move(job), [&durable](std::exception_ptr error) {
        if (error) {
            durable.set_exception(error);
        } else {
            durable.set_value();
        }
    });
    durable.get_future().get();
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
    std::vector<Pending> batch;
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
            if (queue_.empty()) {
                stopped_ = true; // stopping, and nothing left to write
                return;
            }
            // With a limit of 64, 150 waiting jobs go out as 64, 64 and 22.
            std::size_t take = std::min(queue_.size(), maxBatch_);
            auto end = queue_.begin() + static_cast<std::ptrdiff_t>(take);
            batch.assign(std::make_move_iterator(queue_.begin()), std::make_move_iterator(end));
            queue_.erase(queue_.begin(), end);
        }
        // Everything handed in while this batch syncs forms the next batch.
        CommitBatch(batch);
        {
            // Counted before the callbacks, so a caller returning from Run finds its job in
            // JobCount.
            std::lock_guard lock(mutex_);
            ++commits_;
            jobs_ += batch.size();
        }
        // Success is reported only after COMMIT. These callbacks hold up the next batch and must
        // not throw, since nothing here catches it.
        for (Pending& p : batch) {
            p.done(p.error);
        }
        batch.clear();
        if (between_) {
            between_(*db_);
        }
    }
}

void GroupCommitWriter::Run(const char* control) {
    // Prepared once and kept: these run twice per write, so parsing them each time would show.
    db_->With(control, [](SqliteStatement& s) { s.Execute(); });
}

void GroupCommitWriter::CommitBatch(std::vector<Pending>& batch) {
    try {
        // Takes the write lock at the start, so no job fails later trying to get it. If this
        // fails, no job has run.
        Run("BEGIN IMMEDIATE");
    } catch (...) {
        for (Pending& p : batch) {
            p.error = std::current_exception();
        }
        return;
    }
    for (Pending& p : batch) {
        // A savepoint per job keeps one bad request from undoing its neighbours' writes.
        try {
            Run("SAVEPOINT job");
            try {
                // If the second of three jobs throws, the first and third are still committed.
                p.job(*db_);
                Run("RELEASE job");
            } catch (...) {
                p.error = std::current_exception();
                // ROLLBACK TO undoes the writes but leaves the savepoint open; the RELEASE after
                // it closes it.
                Run("ROLLBACK TO job");
                Run("RELEASE job");
            }
        } catch (...) {
            // The savepoint machinery itself failed; give up on the whole batch.
            std::exception_ptr failure = std::current_exception();
            // Jobs that had succeeded are marked too, as the rollback undoes their writes.
            for (Pending& q : batch) {
                q.error = failure;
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
        for (Pending& p : batch) {
            p.error = failure;
        }
        try {
            // A failed COMMIT can leave the transaction open, and the next BEGIN would then fail.
            // If SQLite has already rolled back, this throws and is ignored.
            Run("ROLLBACK");
        } catch (...) {
        }
    }
}

} // namespace paver::server
