// What a claimed row grants, for every reward kind, through a real claim on the home screen.
#include "CalendarFixture.h"

#include "Scripts/LevelManager/UnlimitedLife.h"

#include <cstdint>
#include <limits>
#include <map>

namespace dailytest {
namespace {

// Bit n stands for car n, so the mask is 126. Bit 0, the default car, is left out: a store that
// holds 1 ends at 127 after a car reward, and one that holds 0 ends at 126.
constexpr int kAllCars = 0b1111110; // cars 1 to 6
constexpr int kAllWorlds = 0b1110;  // worlds 1 to 3
constexpr RewardType kUnknown{42};  // scene data from a later build

// Runs one claim per call against the current preference store. The calendar takes one claim per
// local day and the clock stays on 10 March 2026, so a test that claims more than once has to open
// a new store before each further call.
class DailyGrant : public CalendarFixture {
protected:
    /// Claims `row` as claim number `position` of the run (counted from 1) on a calendar made of
    /// copies of it, after storing `before`.
    void Claim(const RewardDay& row, int position, const std::map<const char*, int>& before = {}) {
        // Seeds go in before the scene loads and are not saved here, so a seeded value that a test
        // later finds through Saved() was written out after this point.
        for (const auto& [key, value] : before) {
            prefs().SetInt(key, value);
        }
        // The stored count is also the index of the next row: position 10 stores 9, and the claim
        // grants rows[9]. No claim date is stored with it; a missing date counts as no claim yet
        // and leaves the count alone.
        prefs().SetInt(PrefKeys::DailyRewardDay, position - 1);
        std::vector<RewardDay> rows;
        for (int day = 1; day <= 20; ++day) {
            rows.push_back(RewardDay{day, row.rewards});
        }
        // Only the granted row takes the caller's day number, which the log line then shows.
        // Position must lie between 1 and 20, because the index is unchecked and 0 would wrap to a
        // huge value.
        rows[static_cast<std::size_t>(position - 1)].day = row.day;
        StartHomeWith(rows);
        // Drops what building the cells logged, so later log checks see only the claim.
        tw.log().Clear();
        // Called directly instead of through a button, so it also works when the row's day number
        // leaves no cell unlocked.
        calendar().ClaimReward();
    }
};

TEST_F(DailyGrant, CoinsAndTokensAddTheirAmountsAndTheRowIsSavedAndLogged) {
    Claim(RewardDay{7, {{RewardType::Coins, 50}, {RewardType::Shuffle, 2}, {RewardType::SlowDown, 3}}}, 7,
          {{PrefKeys::TotalCoins, 100}, {PrefKeys::ShuffleTokens, 1}, {PrefKeys::SlowdownTokens, 4}});
    // Reads the file afresh, so these totals prove that the claim saved them and did not just
    // change them in memory.
    eng::Preferences disk = Saved();
    EXPECT_EQ(disk.GetInt(PrefKeys::TotalCoins, 0), 150);
    EXPECT_EQ(disk.GetInt(PrefKeys::ShuffleTokens, 0), 3);
    EXPECT_EQ(disk.GetInt(PrefKeys::SlowdownTokens, 0), 7);
    EXPECT_TRUE(tw.log().Has(eng::LogLevel::Info, "Day 7: Rewards granted"));
    EXPECT_EQ(home.coinLabel->text, "150");
}

TEST_F(DailyGrant, TotalsStopAtTheLimitsOfTheirRangeInsteadOfWrapping) {
    constexpr int kTop = std::numeric_limits<std::int32_t>::max();
    constexpr int kBottom = std::numeric_limits<std::int32_t>::min();
    struct Case {
        const char* name;
        DailyReward reward;
        std::map<const char*, int> before;
        std::map<const char*, int> after;
    };
    // The sum has to be clamped before it is narrowed to 32 bits: kTop - 10 plus 50 would pass the
    // top by 40. A negative stored total counts as 0 before the amount is added, which is why
    // kBottom plus 5 gives 5. Six owned cars pay 1800, well over the 400 left in the last case.
    const Case cases[] = {
        {"coins",
         {RewardType::Coins, 50},
         {{PrefKeys::TotalCoins, kTop - 10}},
         {{PrefKeys::TotalCoins, kTop}}},
        {"shuffle tokens",
         {RewardType::Shuffle, 2},
         {{PrefKeys::ShuffleTokens, kTop}},
         {{PrefKeys::ShuffleTokens, kTop}}},
        {"slow-down tokens",
         {RewardType::SlowDown, kTop},
         {{PrefKeys::SlowdownTokens, 5}},
         {{PrefKeys::SlowdownTokens, kTop}}},
        {"a negative amount stops at zero",
         {RewardType::Coins, -50},
         {{PrefKeys::TotalCoins, 10}},
         {{PrefKeys::TotalCoins, 0}}},
        {"a damaged negative total comes back into range",
         {RewardType::Coins, 5},
         {{PrefKeys::TotalCoins, kBottom}},
         {{PrefKeys::TotalCoins, 5}}},
        {"compensation for owned cars",
         {RewardType::CarUnlock, 0},
         {{PrefKeys::CarPurchaseData, kAllCars}, {PrefKeys::TotalCoins, kTop - 400}},
         {{PrefKeys::TotalCoins, kTop}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tw.engine().OpenPreferences(tw.tempDir() / (std::string(c.name) + ".prefs"));
        Claim(RewardDay{3, {c.reward}}, 3, c.before);
        for (const auto& [key, value] : c.after) {
            EXPECT_EQ(Saved().GetInt(key, 0), value) << key;
        }
    }
}

TEST_F(DailyGrant, TwoCoinRewardsInOneRowBothCount) {
    // The second reward must add to the total the first one left: 0 + 20 + 5 = 25.
    Claim(RewardDay{1, {{RewardType::Coins, 20}, {RewardType::Coins, 5}}}, 1);
    EXPECT_EQ(Stored(PrefKeys::TotalCoins), 25);
}

TEST_F(DailyGrant, OneKindAtATime) {
    struct Case {
        const char* name;
        DailyReward reward;
        int position; // in the run
        std::map<const char*, int> before;
        std::map<const char*, int> after;
    };
    // Compensation is paid per item already owned, at a rate that depends on the claim's position.
    // Cars pay 300 each at positions 4 and 16 but 150 at 10, so two owned cars give 600 or 300.
    // Worlds pay 500 each at 2 and 10 but 400 at 16, so three give 1500 or 1200. Bit 0 earns
    // nothing.
    const Case cases[] = {
        {"streak freeze", {RewardType::StreakFreeze, 5}, 3, {}, {{PrefKeys::HasStreakFreeze, 1}}},
        {"streak freeze already held",
         {RewardType::StreakFreeze, 0},
         3,
         {{PrefKeys::HasStreakFreeze, 1}},
         {{PrefKeys::HasStreakFreeze, 1}}},
        {"cars, none owned",
         {RewardType::CarUnlock, 9},
         4,
         {},
         {{PrefKeys::CarPurchaseData, kAllCars}, {PrefKeys::CarUnlocked, 1}, {PrefKeys::TotalCoins, 0}}},
        {"cars, the default one kept",
         {RewardType::CarUnlock, 0},
         4,
         {{PrefKeys::CarPurchaseData, 1}},
         {{PrefKeys::CarPurchaseData, kAllCars | 1}, {PrefKeys::TotalCoins, 0}}},
        {"cars 1 and 2 owned",
         {RewardType::CarUnlock, 0},
         4,
         {{PrefKeys::CarPurchaseData, 0b110}},
         {{PrefKeys::CarPurchaseData, kAllCars}, {PrefKeys::TotalCoins, 600}}},
        {"cars 1 and 2 owned, 10th claim",
         {RewardType::CarUnlock, 0},
         10,
         {{PrefKeys::CarPurchaseData, 0b110}},
         {{PrefKeys::CarPurchaseData, kAllCars}, {PrefKeys::TotalCoins, 300}}},
        {"every car owned",
         {RewardType::CarUnlock, 0},
         4,
         {{PrefKeys::CarPurchaseData, kAllCars}},
         {{PrefKeys::CarPurchaseData, kAllCars}, {PrefKeys::TotalCoins, 1800}}},
        {"every car owned, 10th claim",
         {RewardType::CarUnlock, 0},
         10,
         {{PrefKeys::CarPurchaseData, kAllCars}},
         {{PrefKeys::TotalCoins, 900}}},
        {"every car owned, 16th claim",
         {RewardType::CarUnlock, 0},
         16,
         {{PrefKeys::CarPurchaseData, kAllCars}},
         {{PrefKeys::TotalCoins, 1800}}},
        {"worlds, none owned",
         {RewardType::EnvironmentUnlock, 3},
         2,
         {},
         {{PrefKeys::WorldPurchaseData, kAllWorlds},
          {PrefKeys::EnvironmentUnlocked, 1},
          {PrefKeys::TotalCoins, 0}}},
        {"world 2 owned",
         {RewardType::EnvironmentUnlock, 0},
         2,
         {{PrefKeys::WorldPurchaseData, 0b100}},
         {{PrefKeys::WorldPurchaseData, kAllWorlds}, {PrefKeys::TotalCoins, 500}}},
        {"every world owned",
         {RewardType::EnvironmentUnlock, 0},
         2,
         {{PrefKeys::WorldPurchaseData, kAllWorlds}},
         {{PrefKeys::TotalCoins, 1500}}},
        {"every world owned, 16th claim",
         {RewardType::EnvironmentUnlock, 0},
         16,
         {{PrefKeys::WorldPurchaseData, kAllWorlds | 1}},
         {{PrefKeys::WorldPurchaseData, kAllWorlds | 1}, {PrefKeys::TotalCoins, 1200}}},
        {"every world owned, 10th claim",
         {RewardType::EnvironmentUnlock, 0},
         10,
         {{PrefKeys::WorldPurchaseData, kAllWorlds}},
         {{PrefKeys::TotalCoins, 1500}}},
        {"a kind this build does not know",
         {kUnknown, 70},
         1,
         {{PrefKeys::TotalCoins, 3}},
         {{PrefKeys::TotalCoins, 3}, {PrefKeys::ShuffleTokens, 0}, {PrefKeys::HasStreakFreeze, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case name becomes the file name, so names must be unique within the table: a
        // repeated one would reopen a store already claimed today, and the claim would be refused.
        tw.engine().OpenPreferences(tw.tempDir() / (std::string(c.name) + ".prefs"));
        Claim(RewardDay{c.position, {c.reward}}, c.position, c.before);
        eng::Preferences disk = Saved();
        // Only the listed keys are compared, and an expected 0 also passes when the key is absent.
        for (const auto& [key, value] : c.after) {
            EXPECT_EQ(disk.GetInt(key, 0), value) << key;
        }
        // Amounts count only for coins and tokens.
        EXPECT_EQ(disk.GetInt(PrefKeys::ShuffleTokens, 0), 0);
        // Both token totals are checked for each case, so a case added here must neither seed nor
        // grant tokens.
        EXPECT_EQ(disk.GetInt(PrefKeys::SlowdownTokens, 0), 0);
        EXPECT_TRUE(tw.log().Has("Day " + std::to_string(c.position) + ": Rewards granted"));
    }
}

TEST_F(DailyGrant, TheUnlimitedLifeRewardSetsTheFlagThatTheUploadSends) {
    prefs().SetString(PrefKeys::UnlimitedLife, "0");
    // The amount is 0 and the flag is still set. Day 30 sits at position 1, so the claim goes by
    // position and not by day number.
    Claim(RewardDay{30, {{RewardType::PremiumAdFree, 0}}}, 1);
    EXPECT_EQ(Saved().GetString(PrefKeys::UnlimitedLife, ""), "1");
    // The flag is stored as text, so the upload is compared with "1" and not with a number.
    EXPECT_EQ(UnlimitedLife::ReadForUpload(prefs()), "1");
    EXPECT_EQ(Stored(PrefKeys::TotalCoins), 0);
}

TEST_F(DailyGrant, ARowWithoutRewardsGrantsNothingButIsStillSavedAndLogged) {
    Claim(RewardDay{4, {}}, 4, {{PrefKeys::TotalCoins, 9}});
    EXPECT_TRUE(tw.log().Has("Day 4: Rewards granted"));
    EXPECT_EQ(Saved().GetInt(PrefKeys::TotalCoins, 0), 9);
    EXPECT_EQ(Saved().GetInt(PrefKeys::DailyRewardDay, 0), 4);
}

TEST_F(DailyGrant, TheAuthoredCalendarUnlocksCarsOnRowTenAndWorldsOnRowSixteen) {
    const std::vector<RewardDay> rows = content::DailyRewardRows();
    ASSERT_GE(rows.size(), 16u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Cells unlock by day number while claims go by position. If the two drifted apart, the
        // open cell would not be the row that gets granted.
        EXPECT_EQ(rows[i].day, static_cast<int>(i) + 1);
        EXPECT_FALSE(rows[i].rewards.empty()) << "row " << i;
    }
    EXPECT_EQ(rows[9].rewards.front().type, RewardType::CarUnlock);
    EXPECT_EQ(rows[15].rewards.front().type, RewardType::EnvironmentUnlock);

    // With every car owned, the authored row 10 pays the lower compensation.
    prefs().SetInt(PrefKeys::CarPurchaseData, kAllCars);
    // Nine rows claimed up to yesterday keep the run going, so index 9, the tenth row, is next. A
    // date one day older would restart at row 0.
    StoreRun(9, 2026, 3, 9);
    StartHome();
    EXPECT_EQ(UnlockedCells(), std::vector<int>{9});
    PressClaim(9);
    // Six owned cars at 150 each.
    EXPECT_EQ(Stored(PrefKeys::TotalCoins), 900);
}

} // namespace
} // namespace dailytest
