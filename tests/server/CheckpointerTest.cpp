// The checkpoint thread: one checkpoint per threshold of new log pages, however long the log.
#include "ScratchDir.h"

#include "server/Checkpointer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using paver::server::Checkpointer;

namespace {

using namespace std::chrono_literals;

/// Waits (bounded) for the count to reach `n`, then a little longer to see it go no further.
std::uint64_t SettledCount(const Checkpointer& c, std::uint64_t n) {
    for (int i = 0; i < 500 && c.CheckpointCount() < n; ++i) {
        std::this_thread::sleep_for(10ms);
    }
    std::this_thread::sleep_for(100ms);
    return c.CheckpointCount();
}

TEST(Checkpointer, ALongLogIsCheckpointedOncePerThresholdOfNewPagesNotAfterEveryCommit) {
    ScratchDir dir;
    // No idle checkpoints during the test: only the threshold may start one.
    Checkpointer checkpointer(dir.File("c.db"),
                              {.passivePages = 1000, .idleInterval = std::chrono::hours(1)});

    checkpointer.Committed(1000);
    EXPECT_EQ(SettledCount(checkpointer, 1), 1u);

    // A passive checkpoint under steady writes leaves the log this long; more commits on top of it
    // are not yet a threshold's worth of new pages.
    for (int pages = 1040; pages < 2000; pages += 40) {
        checkpointer.Committed(pages);
    }
    EXPECT_EQ(SettledCount(checkpointer, 1), 1u);

    checkpointer.Committed(2000);
    EXPECT_EQ(SettledCount(checkpointer, 2), 2u);

    // The log started again from its beginning: counted from zero, not from its old length.
    checkpointer.Committed(40);
    checkpointer.Committed(990);
    EXPECT_EQ(SettledCount(checkpointer, 2), 2u);
    checkpointer.Committed(1030);
    EXPECT_EQ(SettledCount(checkpointer, 3), 3u);
}

TEST(Checkpointer, PagesLeftUnderTheThresholdAreCheckpointedWhenIdle) {
    ScratchDir dir;
    Checkpointer checkpointer(dir.File("c.db"), {.passivePages = 1000, .idleInterval = 50ms});
    checkpointer.Committed(10);
    EXPECT_GE(SettledCount(checkpointer, 1), 1u);
}

} // namespace
