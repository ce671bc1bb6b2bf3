// kill -9 at random moments of the player's actions, for real: the action loop performs a token-pack
// purchase, a car purchase, the daily claim or a won streak level over and over, and after each kill
// the store must show every action whole or not at all: never paid without the item, never granted
// without the claim's row and date or the streak's count.
#include "ActionLoop.h"

#include "Scripts/LevelManager/PackedLocalDate.h"
#include "Scripts/LevelManager/PrefKeys.h"
#include "Scripts/ShopManager/Ownership.h"
#include "engine/core/Preferences.h"
#include "tests/server/ScratchDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using actionloop::kStartCoins;
using eng::Preferences;

/// How many actions the store shows, or why it shows a part of one.
struct Reading {
    std::int64_t actions = 0;
    std::string broken; ///< empty when every action is whole
};

Reading Tokens(const Preferences& disk) {
    const std::int64_t paid = kStartCoins - std::int64_t{disk.GetInt(PrefKeys::TotalCoins, -1)};
    const int tokens = disk.GetInt(PrefKeys::ShuffleTokens, 0);
    if (paid != tokens || tokens % 15 != 0) {
        return {0, std::to_string(paid) + " coins paid for " + std::to_string(tokens) + " tokens"};
    }
    return {tokens / 15, ""};
}

Reading Cars(const Preferences& disk) {
    const int prices[] = {100, 100, 150, 200, 250, 300};
    std::int64_t owed = 0;
    std::int64_t owned = 0;
    for (int car = 1; car <= 6; ++car) {
        const bool bit = Ownership::HasBit(disk.GetInt(PrefKeys::CarPurchaseData, 0), car);
        if (bit != (disk.GetString(Ownership::CarName(car), "0") == "1")) {
            return {0, std::string(Ownership::CarName(car)) + " is owned by one view and not the other"};
        }
        owed += bit ? prices[car - 1] : 0;
        owned += bit ? 1 : 0;
    }
    const std::int64_t paid = kStartCoins - std::int64_t{disk.GetInt(PrefKeys::TotalCoins, -1)};
    if (paid != owed) {
        return {0, std::to_string(paid) + " coins paid for cars worth " + std::to_string(owed)};
    }
    return {owned, ""};
}

Reading Claims(const Preferences& disk) {
    const std::int64_t granted = std::int64_t{disk.GetInt(PrefKeys::TotalCoins, -1)} - kStartCoins;
    const std::int64_t n = granted / actionloop::kClaimCoins;
    if (granted % actionloop::kClaimCoins != 0 || disk.GetInt(PrefKeys::ShuffleTokens, 0) != n) {
        return {0, std::to_string(granted) + " coins beside " +
                       std::to_string(disk.GetInt(PrefKeys::ShuffleTokens, 0)) + " tokens"};
    }
    if (n == 0) {
        if (disk.HasKey(PrefKeys::LastClaimDate) || disk.HasKey(PrefKeys::DailyRewardDay)) {
            return {0, "a claim's row or date without its grant"};
        }
        return {0, ""};
    }
    const std::string date =
        PackedLocalDate::PackText(actionloop::kFirstDay + n * eng::LocalClock::TicksPerDay);
    if (disk.GetString(PrefKeys::LastClaimDate, "") != date ||
        disk.GetInt(PrefKeys::DailyRewardDay, 0) != 1) {
        return {0, std::to_string(n) + " grants without the date and row of the last one"};
    }
    return {n, ""};
}

Reading Wins(const Preferences& disk) {
    // Every 20 wins: 3 coins a level, 20 at the fifth, 50 and a token of each kind at the tenth, and
    // 1000 at the twentieth, since every car is owned.
    const int streak = disk.GetInt(PrefKeys::WinStreak, 0);
    const std::int64_t coins = std::int64_t{disk.GetInt(PrefKeys::TotalCoins, -1)} - kStartCoins;
    const std::int64_t partial =
        actionloop::kLevelCoins * streak + (streak >= 5 ? 20 : 0) + (streak >= 10 ? 50 : 0);
    const std::int64_t cycle = actionloop::kLevelCoins * 20 + 1070;
    const std::int64_t cycles = (coins - partial) / cycle;
    const int tokens = static_cast<int>(cycles) + (streak >= 10 ? 1 : 0);
    if (streak < 0 || streak >= 20 || coins < partial || (coins - partial) % cycle != 0 ||
        disk.GetInt(PrefKeys::ShuffleTokens, 0) != tokens ||
        disk.GetInt(PrefKeys::SlowdownTokens, 0) != tokens) {
        return {0, std::to_string(coins) + " coins won beside a streak of " + std::to_string(streak) +
                       " and " + std::to_string(disk.GetInt(PrefKeys::ShuffleTokens, 0)) + " tokens"};
    }
    return {cycles * 20 + streak, ""};
}

/// Runs the loop on the store until it says it is ready, lets it act for `delay`, and kills it.
/// False when it never got ready.
bool RunAndKill(const std::string& mode, const std::string& store, std::chrono::microseconds delay) {
    int out[2];
    if (::pipe(out) != 0) {
        return false;
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        const int quiet = ::open("/dev/null", O_WRONLY);
        ::dup2(quiet, STDERR_FILENO); // the game's log of every action would drown the test's
        ::close(out[0]);
        ::close(out[1]);
        ::execl(PAVER_ACTION_LOOP, PAVER_ACTION_LOOP, mode.c_str(), store.c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(out[1]);
    std::string said;
    pollfd readable{out[0], POLLIN, 0};
    while (said.find("ready\n") == std::string::npos && ::poll(&readable, 1, 20000) > 0) {
        char chunk[64];
        const ssize_t got = ::read(out[0], chunk, sizeof chunk);
        if (got <= 0) {
            break;
        }
        said.append(chunk, static_cast<std::size_t>(got));
    }
    const bool ready = said.find("ready\n") != std::string::npos;
    if (ready) {
        std::this_thread::sleep_for(delay);
    }
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::close(out[0]);
    return ready;
}

struct Loop {
    const char* mode;
    std::function<void(Preferences&)> arrange;
    std::function<Reading(const Preferences&)> read;
    bool grows = true; ///< false where the loop also undoes its actions (the cars handed back)
};

void PrintTo(const Loop& loop, std::ostream* os) {
    *os << loop.mode;
}

class KilledAction : public ::testing::TestWithParam<Loop> {};

TEST_P(KilledAction, EveryKillLeavesEachActionWholeOrNotThere) {
    const Loop& loop = GetParam();
    ScratchDir dir;
    const std::string store = dir.File("prefs.json");
    {
        Preferences start(store);
        start.SetInt(PrefKeys::TotalCoins, kStartCoins);
        start.SetInt(PrefKeys::TutorialCompleted, 1);
        loop.arrange(start);
        ASSERT_TRUE(start.Save());
    }
    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<int> delayMicros(0, 40000);
    std::int64_t actions = 0;
    bool acted = false;
    for (int kill = 1; kill <= 10; ++kill) {
        ASSERT_TRUE(RunAndKill(loop.mode, store, std::chrono::microseconds(delayMicros(random))));
        const Reading reading = loop.read(Preferences(store));
        ASSERT_EQ(reading.broken, "") << "after kill " << kill;
        if (loop.grows) {
            EXPECT_GE(reading.actions, actions) << "a kill undid actions already stored";
        }
        actions = reading.actions;
        acted = acted || actions > 0;
    }
    EXPECT_TRUE(acted) << "the loop never got to act before its kills";
}

INSTANTIATE_TEST_SUITE_P(
    Actions, KilledAction,
    ::testing::Values(Loop{"token", [](Preferences&) {}, Tokens},
                      Loop{"car", [](Preferences&) {}, Cars, false},
                      Loop{"daily", [](Preferences&) {}, Claims},
                      Loop{"streak", [](Preferences& p) { p.SetInt(PrefKeys::CarPurchaseData, 0b1111110); },
                           Wins}),
    [](const ::testing::TestParamInfo<Loop>& info) { return std::string(info.param.mode); });

} // namespace
