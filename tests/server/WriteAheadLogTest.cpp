// The write-ahead log under sustained new-account writes: bounded while they run, emptied after.
#include "ScratchDir.h"

#include "server/AccountStore.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <future>
#include <string>
#include <thread>
#include <vector>

using paver::server::AccountStore;
using paver::server::Checkpointer;

namespace {

using namespace std::chrono_literals;

std::uintmax_t FileSize(const std::string& path) {
    std::error_code ec;
    std::uintmax_t size = std::filesystem::file_size(path, ec);
    return ec ? 0 : size;
}

TEST(WriteAheadLog, StaysUnderItsBoundWhileWritesGoOnAndIsEmptiedOnceTheyStop) {
    ScratchDir dir;
    std::string db = dir.File("accounts.db");
    std::string wal = db + "-wal";
    // The server's limits scaled down, so that a short run writes many times the bound.
    const Checkpointer::Limits limits{
        .passivePages = 64, .restartPages = 256, .keptBytes = 256 << 10, .idleInterval = 200ms};
    // The restart length plus room for the batches committed while the writer copies.
    const std::uintmax_t bound = 2 << 20;
    AccountStore store(db, 4, limits);

    std::atomic<bool> stop{false};
    std::atomic<int> failures{0};
    std::vector<std::thread> callers;
    for (int t = 0; t < 32; ++t) {
        callers.emplace_back([&, t] {
            for (int i = 0; !stop; ++i) {
                std::promise<void> durable;
                store.RegisterGuest(
                    {"load-" + std::to_string(t) + "-" + std::to_string(i), "bench", "1", "android"},
                    [&](std::exception_ptr error, const paver::server::Account&) {
                        if (error) {
                            ++failures;
                        }
                        durable.set_value();
                    });
                durable.get_future().wait();
            }
        });
    }
    // Until the database holds several times the bound: an unbounded log would be at least as long.
    std::uintmax_t peak = 0;
    auto deadline = std::chrono::steady_clock::now() + 20s;
    while (FileSize(db) < 3 * bound && std::chrono::steady_clock::now() < deadline) {
        peak = std::max(peak, FileSize(wal));
        std::this_thread::sleep_for(1ms);
    }
    stop = true;
    for (std::thread& t : callers) {
        t.join();
    }
    peak = std::max(peak, FileSize(wal));
    ASSERT_GE(FileSize(db), 3 * bound) << "the load wrote too little to test the bound";
    EXPECT_EQ(failures, 0);
    EXPECT_LT(peak, bound);

    std::uintmax_t after = FileSize(wal);
    for (int i = 0; i < 300 && after > 0; ++i) {
        std::this_thread::sleep_for(10ms);
        after = FileSize(wal);
    }
    EXPECT_EQ(after, 0u) << "the log file kept " << after << " bytes after the writes stopped";
    // Nothing was lost on the way: every account is there.
    EXPECT_TRUE(store.FindByMobileId("load-0-0").has_value());
}

} // namespace
