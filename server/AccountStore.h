/// @file AccountStore.h Guest accounts in SQLite: lookups, registration, uploads, play counts.
#pragma once

#include "server/Account.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace paver::server {

class Checkpointer;
class GroupCommitWriter;
class ReaderPool;
class SqliteConnection;

/// Every write reports to its completion only once it is durable (see GroupCommitWriter). Lookups,
/// a known device's registration among them, run on the caller's thread without the writer.
class AccountStore {
public:
    /// Opens or creates the database and runs the schema migration.
    explicit AccountStore(const std::string& path);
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
