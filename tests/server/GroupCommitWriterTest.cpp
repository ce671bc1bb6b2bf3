// The writer thread: many callers, one transaction and one sync per batch, failures kept apart.
#include "DbPeek.h"
#include "ScratchDir.h"

#include "server/GroupCommitWriter.h"
#include "server/SqliteConnection.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <stdexcept>
#include <thread>

using paver::server::GroupCommitWriter;
using paver::server::SqliteConnection;
using paver::server::SqliteStatement;

namespace {

class Writer : public ::testing::Test {
protected:
    void SetUp() override {
        auto db = std::make_unique<SqliteConnection>(path);
        db->Exec("CREATE TABLE t (v TEXT NOT NULL)");
        writer = std::make_unique<GroupCommitWriter>(std::move(db));
    }

    static void Insert(SqliteConnection& db, const std::string& v) {
        db.With("INSERT INTO t (v) VALUES (?)", [&](SqliteStatement& s) { s.Bind(1, v).Execute(); });
    }

    /// Occupies the writer until the returned promise is set, so later jobs pile up into one batch.
    std::promise<void> HoldWriter() {
        std::promise<void> release;
        auto released = release.get_future().share();
        auto holding = std::make_shared<std::promise<void>>();
        auto isHolding = holding->get_future();
        holder = std::thread([this, released, holding] {
            writer->Run([&](SqliteConnection&) {
                holding->set_value();
                released.wait();
            });
        });
        isHolding.wait();
        return release;
    }

    ScratchDir dir;
    std::string path = dir.File("w.db");
    std::unique_ptr<GroupCommitWriter> writer;
    std::thread holder;
};

TEST_F(Writer, WritesWaitingTogetherShareOneCommit) {
    std::promise<void> release = HoldWriter();
    std::size_t commitsBefore = writer->CommitCount();
    std::vector<std::thread> callers;
    for (int i = 0; i < 32; ++i) {
        callers.emplace_back(
            [this, i] { writer->Run([i](SqliteConnection& db) { Insert(db, std::to_string(i)); }); });
    }
    // Give every caller time to queue behind the held batch.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    release.set_value();
    for (auto& t : callers) {
        t.join();
    }
    holder.join();
    EXPECT_EQ(DbPeek::Scalar(path, "SELECT count(*) FROM t"), "32");
    // The held batch, then (nearly) all 32 together; certainly not one commit each.
    EXPECT_LE(writer->CommitCount() - commitsBefore, 4u);
}

TEST_F(Writer, AFailingWriteIsUndoneAloneAndItsErrorReachesItsCaller) {
    std::promise<void> release = HoldWriter();
    auto good1 =
        std::async(std::launch::async, [&] { writer->Run([](SqliteConnection& db) { Insert(db, "a"); }); });
    auto bad = std::async(std::launch::async, [&] {
        writer->Run([](SqliteConnection& db) {
            Insert(db, "b");
            throw std::runtime_error("refused b");
        });
    });
    auto good2 =
        std::async(std::launch::async, [&] { writer->Run([](SqliteConnection& db) { Insert(db, "c"); }); });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    release.set_value();
    holder.join();
    good1.get();
    good2.get();
    try {
        bad.get();
        ADD_FAILURE() << "the failing write returned normally";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "refused b");
    }
    EXPECT_EQ(DbPeek::Scalar(path, "SELECT group_concat(v, '') FROM (SELECT v FROM t ORDER BY v)"), "ac");
}

TEST_F(Writer, SubmitReturnsAtOnceAndItsCompletionFindsTheWriteOnDisk) {
    std::promise<void> release = HoldWriter();
    std::promise<std::string> seen;
    auto found = seen.get_future();
    writer->Submit([](SqliteConnection& db) { Insert(db, "x"); },
                   [&](std::exception_ptr error) {
                       // Another connection, as after a crash, already sees it.
                       seen.set_value(error ? "failed" : DbPeek::Scalar(path, "SELECT count(*) FROM t"));
                   });
    // Nobody waits for the writer: the caller is free while the batch before it is still open.
    EXPECT_EQ(found.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout);
    release.set_value();
    holder.join();
    EXPECT_EQ(found.get(), "1");
}

TEST_F(Writer, AWriteIsOnDiskWhenRunReturns) {
    writer->Run([](SqliteConnection& db) { Insert(db, "x"); });
    // Another connection, as after a crash, sees it at once.
    EXPECT_EQ(DbPeek::Scalar(path, "SELECT v FROM t"), "x");
}

TEST_F(Writer, StopFinishesAndCountsEveryQueuedWriteAndRefusesLaterOnes) {
    std::promise<void> release = HoldWriter();
    std::atomic<int> done{0};
    for (int i = 0; i < 20; ++i) {
        writer->Submit([i](SqliteConnection& db) { Insert(db, std::to_string(i)); },
                       [&](std::exception_ptr error) { done += error ? 100 : 1; });
    }
    std::thread stopper([this] { writer->Stop(); });
    release.set_value();
    holder.join();
    stopper.join();
    // The counts are final once Stop returns: the held write and the twenty behind it.
    EXPECT_EQ(done, 20);
    EXPECT_EQ(writer->JobCount(), 21u);
    EXPECT_EQ(DbPeek::Scalar(path, "SELECT count(*) FROM t"), "20");

    std::exception_ptr late;
    writer->Submit([](SqliteConnection& db) { Insert(db, "late"); }, [&](std::exception_ptr e) { late = e; });
    EXPECT_TRUE(late) << "a write handed in after the stop was neither run nor refused";
    EXPECT_EQ(DbPeek::Scalar(path, "SELECT count(*) FROM t"), "20");
}

} // namespace
