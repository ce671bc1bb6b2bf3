/// @file AccountStore.h Guest accounts in SQLite: lookups, registration, uploads, play counts.
#pragma once

#include "server/Account.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace paver::server {

class Checkpointer;
class GroupCommitWriter;
class ReaderPool;

/// Every write returns only once it is durable (see GroupCommitWriter).
class AccountStore {
public:
    /// Opens or creates the database and runs the schema migration.
    explicit AccountStore(const std::string& path);
    ~AccountStore();
    AccountStore(const AccountStore&) = delete;
    AccountStore& operator=(const AccountStore&) = delete;

    /// The account of the device, created with zero progress on its first registration.
    Account RegisterGuest(const GuestDevice& device);
    /// Replaces the stored progress; false (and nothing written) when no account has this e-mail.
    bool SaveProgress(const std::string& email, const Progress& progress);
    /// Adds one game played; the new count, or none when no account has this device id.
    std::optional<std::int64_t> CountGamePlayed(const std::string& mobileId);

    std::optional<Account> FindByMobileId(const std::string& mobileId);
    std::optional<Account> FindByEmail(const std::string& email);

    /// The schema version found when the file was opened (0 for a new database).
    int OpenedSchemaVersion() const { return openedVersion_; }
    std::size_t CommitCount() const;
    std::size_t WriteCount() const;

    /// An e-mail address nobody can guess: 128 random bits under a domain that can never exist.
    static std::string NewGuestEmail();

private:
    std::unique_ptr<Checkpointer> checkpointer_;
    std::unique_ptr<GroupCommitWriter> writer_;
    std::unique_ptr<ReaderPool> readers_;
    int openedVersion_ = 0;
};

} // namespace paver::server
