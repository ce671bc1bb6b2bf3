/*
 * Checks the formulas that turn a level number into board side, coins, blocks and car speed, and
 * how the controller loads and saves progress. Each count is a base plus the floor of (level - 1)
 * times a growth rate, cut off at a maximum. The formula tests need no world, since test mode
 * hands the controller its level directly. The progress tests do need one, because loading and
 * saving go through the engine's preferences.
 */
#include "Scripts/LevelManager/LevelManager.h"
#include "Scripts/LevelManager/PrefKeys.h"
#include "engine/core/Preferences.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <vector>

using namespace eng;

namespace {

// One level with its expected results. The rows sit around the points where a value steps up or
// reaches its cap.
struct LevelRow {
    int level;
    int grid;
    int coins;
    int blocks;
    float speed; ///< the single-precision value nearest the decimal
};

// With the default tuning the single-precision steps land exactly on the decimal thresholds.
const std::vector<LevelRow> kTable = {
    {0, 4, 2, 1, 0.24f},     {1, 5, 3, 2, 0.25f},       {2, 5, 3, 2, 0.26f},     {3, 5, 4, 2, 0.27f},
    {5, 5, 5, 2, 0.29f},     {6, 5, 5, 3, 0.3f},        {11, 5, 8, 4, 0.35f},    {25, 5, 15, 6, 0.49f},
    {26, 5, 15, 7, 0.5f},    {50, 5, 15, 11, 0.74f},    {51, 6, 15, 12, 0.75f},  {66, 6, 15, 15, 0.9f},
    {100, 6, 15, 15, 1.24f}, {101, 7, 15, 15, 1.25f},   {151, 8, 15, 15, 1.75f}, {200, 8, 15, 15, 2.24f},
    {201, 9, 15, 15, 2.25f}, {1000, 9, 15, 15, 10.24f},
};

// Test mode takes the level as given, without the lower bound of one that a stored level gets, so
// zero and negative levels reach the formulas too.
LevelManager AtLevel(int level) {
    LevelManager lm;
    lm.overrideLevel = true;
    lm.testLevel = level;
    return lm;
}

TEST(LevelFormulas, MatchTheLevelTableRowByRow) {
    for (const LevelRow& row : kTable) {
        const LevelManager lm = AtLevel(row.level);
        EXPECT_EQ(lm.CurrentLevel(), row.level);
        EXPECT_EQ(lm.GridCount(), row.grid) << "level " << row.level;
        EXPECT_EQ(lm.CoinCount(), row.coins) << "level " << row.level;
        EXPECT_EQ(lm.BlockRoadCount(), row.blocks) << "level " << row.level;
        // Exact: the product is rounded to single precision before the sum.
        EXPECT_EQ(lm.CarSpeed(), row.speed) << "level " << row.level;
    }
}

TEST(LevelFormulas, ThresholdsFallWhereTheDecimalsSay) {
    // Coins rise at every odd level from 3, blocks every five levels from 6, the board side every
    // fifty levels from 51.
    for (int level = 1; level <= 300; ++level) {
        const LevelManager lm = AtLevel(level);
        // Integer division stands in for the floor, which holds only from level 1 up: C++
        // truncates toward zero, so level 0 would give 3 coins here where the table has 2. The
        // caps are reached at level 25 for coins (3 + 24/2 = 15), 66 for blocks (2 + 65/5 = 15)
        // and 201 for the side (5 + 200/50 = 9).
        EXPECT_EQ(lm.CoinCount(), std::min(15, 3 + (level - 1) / 2)) << level;
        EXPECT_EQ(lm.BlockRoadCount(), std::min(15, 2 + (level - 1) / 5)) << level;
        EXPECT_EQ(lm.GridCount(), std::min(9, 5 + (level - 1) / 50)) << level;
    }
}

// Truncation would give a different result at level -5: (-6) * 0.2 is -1.2, whose floor is -2, so
// the blocks come to 0 and not 1.
TEST(LevelFormulas, TheFloorRoundsTowardMinusInfinityAndThereIsNoLowerBound) {
    EXPECT_EQ(AtLevel(-1).CoinCount(), 2);      // 3 + floor(-1.0)
    EXPECT_EQ(AtLevel(-4).BlockRoadCount(), 1); // 2 + floor(-1.0)
    EXPECT_EQ(AtLevel(-5).BlockRoadCount(), 0); // 2 + floor(-1.2)
    EXPECT_EQ(AtLevel(-249).GridCount(), 0);    // 5 + floor(-5.0)
    // level - 1 wraps like a 32-bit subtraction instead of overflowing.
    EXPECT_EQ(AtLevel(-2147483647 - 1).CoinCount(), 15);
}

TEST(LevelFormulas, SceneDataReplacesTheTuning) {
    LevelManager lm = AtLevel(500);
    lm.gridGrowth = 0.0f;
    EXPECT_EQ(lm.GridCount(), 5) << "no growth keeps the base at every level";
    lm.maxGridNumber = 100;
    lm.gridGrowth = 0.02f;
    // 499 * 0.02 is 9.98, whose floor of 9 is added to the base of 5. The cap was raised first, or
    // the default of 9 would hide the result.
    EXPECT_EQ(lm.GridCount(), 14);
    lm.maxCoin = 1000;
    lm.coinGrowth = 1e9f;
    // 499 * 1e9 is far beyond a 32-bit int, so the cap has to apply without an overflowing
    // conversion.
    EXPECT_EQ(lm.CoinCount(), 1000) << "huge growth saturates instead of overflowing";
    // A base of 7 with no growth at level 1 is still cut to the cap of 3.
    EXPECT_EQ(LevelManager::LevelCount(7, 0.0f, 3, 1), 3) << "the cap wins even over the base";
}

// Setting a test level alone changes nothing; the switch decides which level the formulas use.
TEST(LevelFormulas, TestModeWinsOverTheStoredLevel) {
    LevelManager lm;
    EXPECT_EQ(lm.CurrentLevel(), 1);
    lm.testLevel = 51;
    EXPECT_EQ(lm.CurrentLevel(), 1) << "test mode is off by default";
    lm.overrideLevel = true;
    EXPECT_EQ(lm.CurrentLevel(), 51);
    EXPECT_EQ(lm.GridCount(), 6);
    EXPECT_EQ(lm.CoinCount(), 15);
    EXPECT_EQ(lm.BlockRoadCount(), 12);
}

// Gives each test a new world with an empty store, which the controllers created in the tests read
// and write.
class Progress : public ::testing::Test {
protected:
    Preferences& prefs() { return tw.engine().prefs(); }
    testkit::TestWorld tw;
};

// The second load on the same object shows that all four values are replaced, not merged with or
// added to the earlier ones.
TEST_F(Progress, LoadReadsTheStoredLevelAndTotalsWithTheirDefaults) {
    LevelManager lm;
    lm.LoadProgress();
    EXPECT_EQ(lm.CurrentLevel(), 1);
    EXPECT_EQ(lm.TotalCollectedCoins(), 0);
    EXPECT_EQ(lm.TotalShuffleToken(), 0);
    EXPECT_EQ(lm.TotalSlowdownToken(), 0);

    prefs().SetInt(PrefKeys::SavedLevel, 37);
    prefs().SetInt(PrefKeys::TotalCoins, 120);
    prefs().SetInt(PrefKeys::ShuffleTokens, 4);
    prefs().SetInt(PrefKeys::SlowdownTokens, -2);
    lm.LoadProgress();
    EXPECT_EQ(lm.CurrentLevel(), 37);
    EXPECT_EQ(lm.TotalCollectedCoins(), 120);
    EXPECT_EQ(lm.TotalShuffleToken(), 4);
    EXPECT_EQ(lm.TotalSlowdownToken(), -2);
}

// The bound is applied on loading, so the formulas see level 1 and give a side of 5. The smallest
// int is written as a subtraction because 2147483648 doesn't fit in an int literal.
TEST_F(Progress, AStoredLevelBelowOneIsPlayedAsLevelOne) {
    for (int stored : {0, -3, -2147483647 - 1}) {
        prefs().SetInt(PrefKeys::SavedLevel, stored);
        LevelManager lm;
        lm.LoadProgress();
        EXPECT_EQ(lm.CurrentLevel(), 1) << stored;
        EXPECT_EQ(lm.GridCount(), 5) << stored;
    }
}

TEST_F(Progress, TestModeNeitherReadsNorLosesTheStoredLevel) {
    prefs().SetInt(PrefKeys::SavedLevel, 9);
    LevelManager lm;
    lm.overrideLevel = true;
    lm.testLevel = 3;
    // In test mode the load leaves the stored 9 unread, and the level field keeps its starting
    // value of 1.
    lm.LoadProgress();
    EXPECT_EQ(lm.CurrentLevel(), 3);
    lm.SaveProgress();
    EXPECT_EQ(prefs().GetInt(PrefKeys::SavedLevel, 0), 1) << "the untouched level in memory is written";
}

// Coins and tokens are changed behind the controller's back after it has loaded 70 and 3. The save
// must keep the newer 5 and 8, or it would undo what another writer stored in between.
TEST_F(Progress, SaveWritesTheLevelAndLeavesTheStoredCoinsAsTheyAre) {
    prefs().SetInt(PrefKeys::SavedLevel, 12);
    prefs().SetInt(PrefKeys::TotalCoins, 70);
    prefs().SetInt(PrefKeys::ShuffleTokens, 3);
    LevelManager lm;
    lm.LoadProgress();
    prefs().SetInt(PrefKeys::TotalCoins, 5); // a writer the controller does not hear of
    prefs().SetInt(PrefKeys::ShuffleTokens, 8);
    lm.SaveProgress();

    // A second object opened on the same file shows what reached the disk, not just the values in
    // memory.
    const Preferences reread(prefs().Path());
    EXPECT_EQ(reread.GetInt(PrefKeys::SavedLevel, 0), 12);
    EXPECT_EQ(reread.GetInt(PrefKeys::TotalCoins, 0), 5) << "the copy in memory never overwrites the store";
    EXPECT_EQ(reread.GetInt(PrefKeys::ShuffleTokens, 0), 8) << "tokens are never written here";
}

} // namespace
