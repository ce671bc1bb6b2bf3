/// @file AccountStore.h Guest accounts in SQLite: lookups, registration, uploads, play counts.
#pragma once

#include "server/Account.h"
#include "server/Checkpointer.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace paver::server {

class GroupCommitWriter;
class ReaderPool;
class SqliteConnection;

/// Every write reports to its completion only once it is durable (see GroupCommitWriter). Lookups,
/// a known device's registration among them, run on the caller's thread without the writer.
class AccountStore {
public:
    /// Lookups running at once past this wait for a reader; more would only cost descriptors.
    static constexpr std::size_t kMaxReaders = 16;

    /// Opens or creates the database and runs the schema migration. readers: the most lookups run
    /// at once; wal: how long the write-ahead log may grow (the defaults suit the server).
    explicit AccountStore(const std::string& path, std::size_t readers = kMaxReaders,
                          Checkpointer::Limits wal = {});

    /// Descriptors the store may hold with this many readers: the database, its log and its
    /// shared-memory index for each reader, the writer and the checkpointer, and the database
    /// file the checkpointer syncs.
    static constexpr std::size_t DescriptorsNeeded(std::size_t readers) { return 3 * (readers + 2) + 1; }
    ~AccountStore();
    AccountStore(const AccountStore&) = delete;
    AccountStore& operator=(const AccountStore&) = delete;

    /// Gets a failure, or none and the result. Runs on the caller's thread when no write was
    /// needed, else on the writer's thread, which it should only hand off from.
    template <class T> using Done = std::function<void(std::exception_ptr error, T result)>;

    /// The account of the device, created with zero progress on its first registration.
    void RegisterGuest(const GuestDevice& device, Done<Account> done);
    /// Replaces the stored progress; false (and nothing written) when no account has this e-mail.
    void SaveProgress(const std::string& email, const Progress& progress, Done<bool> done);
    /// Adds one game played; the new count, or none when no account has this device id.
    void CountGamePlayed(const std::string& mobileId, Done<std::optional<std::int64_t>> done);

    std::optional<Account> FindByMobileId(const std::string& mobileId);
    std::optional<Account> FindByEmail(const std::string& email);

    /// The schema version found when the file was opened (0 for a new database).
    int OpenedSchemaVersion() const { return openedVersion_; }
    /// Finishes every write already handed in; writes handed in afterwards fail. The counts below
    /// are final once it returns.
    void Drain();
    std::size_t CommitCount() const;
    std::size_t WriteCount() const;

    /// An e-mail address nobody can guess: 128 random bits under a domain that can never exist.
    static std::string NewGuestEmail();

private:
    /// Runs job in the writer's next batch and hands its result to done once durable.
    template <class T> void Write(std::function<T(SqliteConnection&)> job, Done<T> done);

    std::unique_ptr<Checkpointer> checkpointer_;
    std::unique_ptr<GroupCommitWriter> writer_;
    std::unique_ptr<ReaderPool> readers_;
    int openedVersion_ = 0;
};

} // namespace paver::server
