/// @file GroupCommitWriter.h The one writer thread; concurrent writes share a transaction and its sync.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace paver::server {

class SqliteConnection;

/// Requests hand their writes to one thread, which runs every write waiting at that moment in a
/// single transaction and commits once. Each write's completion runs only after its batch's commit
/// has reached the disk, so a reply never reports a write that a crash could lose, yet one disk sync
/// serves many requests. Nobody waits on the writer: the completion is how the answer goes out.
class GroupCommitWriter {
public:
    using Job = std::function<void(SqliteConnection&)>;
    /// Called on the writer's thread with the job's failure, or none; it should only hand off.
    using Done = std::function<void(std::exception_ptr error)>;

    /// Run on the writer's thread after each batch's completions, with no transaction open.
    using Between = std::function<void(SqliteConnection&)>;

    explicit GroupCommitWriter(std::unique_ptr<SqliteConnection> db, std::size_t maxBatch = 512,
                               Between between = {});
    /// Stop(), if not done already.
    ~GroupCommitWriter();
    GroupCommitWriter(const GroupCommitWriter&) = delete;
    GroupCommitWriter& operator=(const GroupCommitWriter&) = delete;

    /// Runs job inside the next batch and calls done once that batch is durable. A job that throws
    /// is rolled back alone and done gets its exception; a failed commit fails every job of it.
    /// Once the writer has stopped, done gets a failure at once on the caller's thread.
    void Submit(Job job, Done done);
    /// Submit, then block until done, rethrowing the job's failure.
    void Run(Job job);

    /// Finishes every write already handed in, then ends the thread; writes handed in later fail.
    /// Called by the writer's owner, not concurrently with itself.
    void Stop();

    /// Batches committed so far (for tests and the benchmark report).
    std::size_t CommitCount() const;
    /// Writes run so far, failed ones included.
    std::size_t JobCount() const;

private:
    struct Pending {
        Job job;
        Done done;
        std::exception_ptr error;
    };

    void Loop();
    void CommitBatch(std::vector<Pending>& batch);
    void Run(const char* control);

    std::unique_ptr<SqliteConnection> db_;
    std::size_t maxBatch_;
    Between between_;
    mutable std::mutex mutex_;
    std::condition_variable wake_; ///< the writer waits here for work
    std::vector<Pending> queue_;
    std::size_t commits_ = 0;
    std::size_t jobs_ = 0;
    bool stopping_ = false;
    bool stopped_ = false; ///< the thread has ended; nothing handed in now would run
    std::thread thread_;
};

} // namespace paver::server
