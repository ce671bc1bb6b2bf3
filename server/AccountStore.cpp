/*
 * Keeps guest accounts as rows of one SQLite table, split into a read path and a write path.
 * Lookups borrow a pooled reader and run on the caller's thread; changes become jobs for a single
 * writer connection, which runs them one after another and calls back later. The checkpointer
 * hears of each commit through callbacks that hold a bare pointer to it, so it has to exist before
 * the writer and outlive it.
 */
#include "server/AccountStore.h"

#include "server/Checkpointer.h"
#include "server/GroupCommitWriter.h"
#include "server/ReaderPool.h"
#include "server/Schema.h"
#include "server/SqliteConnection.h"

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <stdexcept>
#include <sys/random.h>

namespace paver::server {

namespace {

constexpr const char* kGuestDomain = "@guest.paver.invalid";

// ReadAccount() takes these columns by position, so adding or moving one here means renumbering
// there. The trailing space lets a WHERE clause be appended.
constexpr const char* kSelectAccount =
    "SELECT id, email, name, mobile_id, device_name, os_version, os_system, fcm_token, scores, levels, "
    "coins, lives, shuffle_tokens, slowdown_tokens, unlimited_lives, car_data, world_data, "
    "total_game_played, created_at, updated_at FROM users ";

Account ReadAccount(const SqliteStatement& s) {
    Account a;
    a.id = s.Int(0);
    a.email = s.Text(1);
    a.name = s.Text(2);
    a.device.mobileId = s.Text(3);
    a.device.deviceName = s.Text(4);
    a.device.osVersion = s.Text(5);
    a.device.osSystem = s.Text(6);
    a.fcmToken = s.Text(7);
    Progress& p = a.progress;
    // SaveProgress() widens 32-bit values to 64 bits when it binds them, so narrowing here gives
    // the same numbers back, bitmasks with the top bit set included.
    p.scores = static_cast<std::int32_t>(s.Int(8));
    p.levels = static_cast<std::int32_t>(s.Int(9));
    p.coins = static_cast<std::int32_t>(s.Int(10));
    p.lives = static_cast<std::int32_t>(s.Int(11));
    p.shuffleTokens = static_cast<std::int32_t>(s.Int(12));
    p.slowdownTokens = static_cast<std::int32_t>(s.Int(13));
    p.unlimitedLives = static_cast<std::int32_t>(s.Int(14));
    p.carData = static_cast<std::int32_t>(s.Int(15));
    p.worldData = static_cast<std::int32_t>(s.Int(16));
    a.totalGamePlayed = s.Int(17);
    a.createdAt = s.Text(18);
    a.updatedAt = s.Text(19);
    return a;
}

// The statement must take the key as its first placeholder. The row is turned into an Account
// before the callback ends, so nothing returned depends on the statement.
std::optional<Account> FindBy(SqliteConnection& db, const char* sql, const std::string& key) {
    return db.With(sql, [&](SqliteStatement& s) -> std::optional<Account> {
        s.Bind(1, key);
        if (!s.Step()) {
            return std::nullopt;
        }
        return ReadAccount(s);
    });
}

const std::string kByMobileId = std::string(kSelectAccount) + "WHERE mobile_id = ?";
const std::string kByEmail = std::string(kSelectAccount) + "WHERE email = ?";

// UTC with fixed-width fields, so for four-digit years the text sorts in time order. tm counts
// years from 1900 and months from 0: tm_year 125 and tm_mon 0 print as 2025-01, and 5 ms prints as
// .005Z.
std::string NowText() {
    using namespace std::chrono;
    auto now = time_point_cast<milliseconds>(system_clock::now());
    std::time_t seconds = system_clock::to_time_t(now);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    auto millis = static_cast<int>(now.time_since_epoch().count() % 1000);
    std::array<char, 96> text{}; // room for any int the compiler imagines in tm
    std::snprintf(text.data(), text.size(), "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, millis);
    return text.data();
}

} // namespace

AccountStore::AccountStore(const std::string& path, std::size_t readers, Checkpointer::Limits wal) {
    auto db = std::make_unique<SqliteConnection>(path);
    // Migration comes first, so the readers opened at the end find the current schema. The
    // connection moves into the writer below, so its settings and commit hook have to be in place
    // before that.
    openedVersion_ = Schema::Migrate(*db);
    // A negative cache_size counts KiB rather than pages: 32 MiB here.
    db->Exec("PRAGMA cache_size=-32768");
    // Each time the log starts over, its first commit cuts the file back to this size.
    db->Exec("PRAGMA journal_size_limit=" + std::to_string(wal.keptBytes));
    checkpointer_ = std::make_unique<Checkpointer>(path, wal);
    Checkpointer* checkpointer = checkpointer_.get();
    db->OnCommit([checkpointer](int pages) { checkpointer->Committed(pages); });
    writer_ =
        std::make_unique<GroupCommitWriter>(std::move(db), 512, [checkpointer](SqliteConnection& writer) {
            checkpointer->BetweenBatches(writer);
        });
    readers_ = std::make_unique<ReaderPool>(path, readers);
}

void AccountStore::Drain() {
    // The writer object stays alive, so the counts can still be read, and lookups go on working
    // through the readers.
    writer_->Stop();
}

AccountStore::~AccountStore() {
    // The writer drains its queue first; its commits still report to the checkpointer.
    readers_.reset();
    writer_.reset();
    // Last, because the commit hook and the batch callback use it until the writer is gone.
    checkpointer_.reset();
}

std::string AccountStore::NewGuestEmail() {
    std::array<unsigned char, 16> bytes{};
    std::size_t got = 0;
    while (got < bytes.size()) {
        // getrandom may deliver fewer bytes than asked or be interrupted by a signal, so the loop
        // asks for the rest until all 16 are there.
        ssize_t n = getrandom(bytes.data() + got, bytes.size() - got, 0);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw std::runtime_error("no random bytes for a guest e-mail");
        }
        got += static_cast<std::size_t>(n);
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string email;
    for (unsigned char b : bytes) {
        // High half first: 0x3f becomes "3f", so 16 bytes give 32 characters.
        email += kHex[b >> 4];
        email += kHex[b & 0xF];
    }
    return email + kGuestDomain;
}

// The job and its completion are separate callables, so they share a result slot on the heap;
// std::function needs copyable captures, which a unique_ptr would not be. T must be default
// constructible.
template <class T> void AccountStore::Write(std::function<T(SqliteConnection&)> job, Done<T> done) {
    auto result = std::make_shared<T>();
    writer_->Submit([result, job = std::move(job)](SqliteConnection& db) { *result = job(db); },
                    [result, done = std::move(done)](std::exception_ptr error) {
                        // After a failure the completion gets an empty T, even if the job had
                        // already filled the slot.
                        done(error, error ? T{} : std::move(*result));
                    });
}

void AccountStore::RegisterGuest(const GuestDevice& device, Done<Account> done) {
    // Almost every launch is a returning device: answer it from a reader without queueing a write.
    std::optional<Account> known;
    // Only the lookup sits in the try block. If done were called inside it and threw, the handler
    // would call it a second time.
    try {
        known = FindByMobileId(device.mobileId);
    } catch (...) {
        done(std::current_exception(), {});
        return;
    }
    // A known account is returned as stored; a changed device name or OS version is not written.
    if (known) {
        done(nullptr, std::move(*known));
        return;
    }
    // The job may run after this call has returned, so it captures its own copy of the device.
    Write<Account>(
        [device](SqliteConnection& db) {
            // Two first launches of one device may race here; the writer serialises them.
            if (std::optional<Account> account = FindBy(db, kByMobileId.c_str(), device.mobileId)) {
                return *account;
            }
            // Taken once, so a new account's created_at and updated_at are equal.
            std::string now = NowText();
            db.With("INSERT INTO users (email, mobile_id, name, device_name, os_version, os_system, "
                    "created_at, updated_at) VALUES (?, ?, 'Guest', ?, ?, ?, ?, ?)",
                    [&](SqliteStatement& s) {
                        s.Bind(1, NewGuestEmail())
                            .Bind(2, device.mobileId)
                            .Bind(3, device.deviceName)
                            .Bind(4, device.osVersion)
                            .Bind(5, device.osSystem)
                            .Bind(6, now)
                            .Bind(7, now)
                            .Execute();
                    });
            // Read back to pick up the id and the column defaults that the insert does not name;
            // the same connection sees its own insert before the commit.
            std::optional<Account> account = FindBy(db, kByMobileId.c_str(), device.mobileId);
            if (!account) {
                throw std::logic_error("account vanished after its creation");
            }
            return *account;
        },
        std::move(done));
}

// Stores absolute values, so repeating an upload leaves the same progress, and of two uploads the
// one run later wins.
void AccountStore::SaveProgress(const std::string& email, const Progress& p, Done<bool> done) {
    Write<bool>(
        [email, p](SqliteConnection& db) {
            db.With("UPDATE users SET scores = ?, levels = ?, coins = ?, lives = ?, shuffle_tokens = ?, "
                    "slowdown_tokens = ?, unlimited_lives = ?, car_data = ?, world_data = ?, updated_at = ? "
                    "WHERE email = ?",
                    [&](SqliteStatement& s) {
                        s.Bind(1, std::int64_t{p.scores})
                            .Bind(2, std::int64_t{p.levels})
                            .Bind(3, std::int64_t{p.coins})
                            .Bind(4, std::int64_t{p.lives})
                            .Bind(5, std::int64_t{p.shuffleTokens})
                            .Bind(6, std::int64_t{p.slowdownTokens})
                            .Bind(7, std::int64_t{p.unlimitedLives})
                            .Bind(8, std::int64_t{p.carData})
                            .Bind(9, std::int64_t{p.worldData})
                            .Bind(10, NowText())
                            .Bind(11, email)
                            .Execute();
                    });
            // SQLite counts a matched row as changed even when its values stay the same, so an
            // identical upload still reports true.
            return db.Changes() == 1;
        },
        std::move(done));
}

void AccountStore::CountGamePlayed(const std::string& mobileId, Done<std::optional<std::int64_t>> done) {
    Write<std::optional<std::int64_t>>(
        [mobileId](SqliteConnection& db) -> std::optional<std::int64_t> {
            // The addition happens in SQL and the count is read back in the same job, with no
            // other job between them: two plays on a count of 4 report 5 and 6.
            db.With("UPDATE users SET total_game_played = total_game_played + 1, updated_at = ? "
                    "WHERE mobile_id = ?",
                    [&](SqliteStatement& s) { s.Bind(1, NowText()).Bind(2, mobileId).Execute(); });
            if (db.Changes() != 1) {
                return std::nullopt;
            }
            return db.With("SELECT total_game_played FROM users WHERE mobile_id = ?",
                           [&](SqliteStatement& s) {
                               s.Bind(1, mobileId);
                               return s.Step() ? s.Int(0) : 0;
                           });
        },
        std::move(done));
}

// Sees committed rows only. A registration still in the queue is not found here, which is why
// RegisterGuest() looks again inside its job.
std::optional<Account> AccountStore::FindByMobileId(const std::string& mobileId) {
    return readers_->With([&](SqliteConnection& db) { return FindBy(db, kByMobileId.c_str(), mobileId); });
}

std::optional<Account> AccountStore::FindByEmail(const std::string& email) {
    return readers_->With([&](SqliteConnection& db) { return FindBy(db, kByEmail.c_str(), email); });
}

std::size_t AccountStore::CommitCount() const {
    return writer_->CommitCount();
}

std::size_t AccountStore::WriteCount() const {
    return writer_->JobCount();
}

} // namespace paver::server
