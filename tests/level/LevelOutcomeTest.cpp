// How a level ends and what the in-game buttons do: win bookkeeping, next level, retry, pause over
// the win popup, and the shop, on the real game scene played by a scripted player.

#include "tests/car/CarSceneFixture.h"

#include "Scripts/GameMechanism/WinStreakRewardSystem.h"
#include "Scripts/UI/UIEntranceSequence.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace eng::testkit {
namespace {

// Runs whole levels on the real scene. The stored values and the board seeds must be set before
// the load, because the level and its board are built from them then.
class LevelOutcome : public CarSceneFixture {
protected:
    /// Board seeds whose level-7 road passes coins.
    void UseSeeds() { Random::SeedSource::UseSequence({7001, 7002, 7003}); }

    // Gives null for an unset popup as well as for a path that isn't found, so callers can assert
    // on the result before clicking.
    Object* PopupButton(const Ref<Object>& popup, const char* path) {
        return popup ? popup->Find(path) : nullptr;
    }
    /// Fails the level at once: the first tile turns away from an empty cell.
    void FailAtTheFirstTile() {
        const std::vector<IVec2> route = player.PlanRoute();
        // The route needs a start, a first tile and something beyond it; a shorter one has no tile
        // to turn the wrong way.
        ASSERT_GE(route.size(), 3u);
        const IVec2 first = route[1];
        const int back = ScriptedPlayer::DirectionTo(first, {0, 0});
        Sides sides{false, false, false, false};
        sides[static_cast<std::size_t>(back)] = true;
        // The side next to the entry makes the tile a bend. The remainder wraps the index within
        // the four sides: an entry on side 3 gives an exit on side 0.
        sides[static_cast<std::size_t>((back + 1) % 4)] = true; // a bend whose exit is never laid
        Lay(first, sides);
        ASSERT_TRUE(tw.StepUntil([&] { return FailPopupShown(); }, 3000));
    }
};

// Follows one win from start to finish. The coins are booked and saved when the car arrives, while
// the level is raised only by the next button, so the file holds level 7 with the new balance in
// between.
TEST_F(LevelOutcome, ScriptedPlayerWinsLevelSevenAndTheNextButtonStoresLevelEight) {
    prefs().SetInt(PrefKeys::SavedLevel, 7);
    prefs().SetInt(PrefKeys::TotalCoins, 100);
    UseSeeds();
    Load();
    ASSERT_EQ(level().CurrentLevel(), 7);
    const std::vector<IVec2> route = player.PlanRoute();
    // Counted before the level is played, because the car removes the coins as it collects them.
    const int coinsOnRoute = player.CoinsOn(route);
    ASSERT_GT(coinsOnRoute, 0) << "pick seeds whose road passes coins";

    ASSERT_TRUE(player.PlayLevel(false));
    EXPECT_TRUE(car().HasWon());
    EXPECT_EQ(level().CollectedCoinsThisLevel(), coinsOnRoute);
    for (const IVec2& c : route) {
        EXPECT_EQ(board().coinObjects.count(c), 0u) << "coin left at " << c.x << "," << c.y;
    }

    // Booked and saved before the popup shows; the level is not raised yet.
    const int balance = 100 + coinsOnRoute;
    // Opened from the file after the win, so these checks see what was saved and not just what is
    // in memory.
    const Preferences onDisk(prefs().Path());
    EXPECT_EQ(onDisk.GetInt(PrefKeys::TotalCoins, -1), balance);
    EXPECT_EQ(onDisk.GetInt(PrefKeys::SavedLevel, -1), 7);
    EXPECT_EQ(onDisk.GetInt(PrefKeys::WinStreak, -1), 1);
    EXPECT_FALSE(Shown(level().gridManager));
    EXPECT_FALSE(Shown(level().roadViewerCanvas));
    ASSERT_TRUE(level().collectedCoinCounter && level().totalCoinCounter && level().winningStreakCounter);
    EXPECT_EQ(level().collectedCoinCounter->text, std::to_string(coinsOnRoute));
    EXPECT_EQ(level().totalCoinCounter->text, std::to_string(balance));
    EXPECT_EQ(level().winningStreakCounter->text, "1");
    EXPECT_EQ(level().totalCoinText->text, std::to_string(balance)) << "the HUD follows the win";
    const UIEntranceSequence* entrance = level().winPopup->GetComponent<UIEntranceSequence>();
    ASSERT_NE(entrance, nullptr);
    ASSERT_TRUE(entrance->panelRt);
    // Gives the entrance time to finish before the panel is compared with its resting place.
    tw.Advance(1.5f);
    EXPECT_EQ(entrance->panelRt->anchoredPosition, entrance->panelTargetPos) << "the popup dropped in";

    const LevelManager* old = LevelManager::Instance.get();
    Object* next = PopupButton(level().winPopup, "Panel/Parent/NextLevelBtn");
    ASSERT_NE(next, nullptr);
    ASSERT_TRUE(next->GetComponent<Button>()->Click());
    // Read from disk before any frame is stepped: the click must save the raised level before the
    // reload reads it. The balance stays the same, so the win's coins aren't added again.
    EXPECT_EQ(Preferences(prefs().Path()).GetInt(PrefKeys::SavedLevel, -1), 8);
    EXPECT_EQ(Preferences(prefs().Path()).GetInt(PrefKeys::TotalCoins, -1), balance);

    tw.Step(2);
    ASSERT_TRUE(LevelManager::Instance);
    EXPECT_NE(LevelManager::Instance.get(), old) << "the game scene was loaded again";
    EXPECT_EQ(level().CurrentLevel(), 8);
    EXPECT_EQ(level().CollectedCoinsThisLevel(), 0);
    EXPECT_FALSE(car().isMoving);
    EXPECT_EQ(car().transform().position(), Vec3(0.0f));
}

// The balance starts one below the largest 32-bit int. One coin would land exactly on the limit,
// so the road needs at least two for the sum to pass it and show the clamp.
TEST_F(LevelOutcome, AWinNearTheLargestBalanceStopsThereInsteadOfWrapping) {
    const int nearTop = std::numeric_limits<std::int32_t>::max() - 1;
    prefs().SetInt(PrefKeys::SavedLevel, 7);
    prefs().SetInt(PrefKeys::TotalCoins, nearTop);
    UseSeeds();
    Load();
    ASSERT_GT(player.CoinsOn(player.PlanRoute()), 1) << "pick seeds whose road passes two coins or more";
    ASSERT_TRUE(player.PlayLevel(true));
    EXPECT_EQ(Preferences(prefs().Path()).GetInt(PrefKeys::TotalCoins, 0),
              std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(level().totalCoinCounter->text, "2147483647");
}

TEST_F(LevelOutcome, PauseAndResumeOnTheWinPopupDoNotBookTheWinTwice) {
    prefs().SetInt(PrefKeys::SavedLevel, 7);
    prefs().SetInt(PrefKeys::TotalCoins, 100);
    UseSeeds();
    Load();
    ASSERT_TRUE(player.PlayLevel(true));
    // Taken after the win is booked, so that any later change can only come from the pause or the
    // resume.
    const int booked = prefs().GetInt(PrefKeys::TotalCoins, -1);

    // Pausing and resuming go through the same call, told apart by its argument. The second that
    // follows leaves time for a repeated booking to show in the coins, the streak or the log.
    level().IsGamePaused(true);
    level().IsGamePaused(false);
    tw.Advance(1.0f);
    EXPECT_EQ(prefs().GetInt(PrefKeys::TotalCoins, -1), booked);
    EXPECT_EQ(prefs().GetInt(PrefKeys::WinStreak, -1), 1);
    EXPECT_EQ(tw.log().Count("Current Win Streak"), 1);
}

// A loss resets the streak from 3 to 0 on disk when the button is clicked, but the level and the
// coin balance stay as stored. The new controller then loads 50 coins again.
TEST_F(LevelOutcome, RetryCountsALossKeepsTheLevelAndLosesTheLevelsCoins) {
    prefs().SetInt(PrefKeys::SavedLevel, 4);
    prefs().SetInt(PrefKeys::TotalCoins, 50);
    prefs().SetInt(PrefKeys::WinStreak, 3);
    Load();
    FailAtTheFirstTile();
    EXPECT_FALSE(Shown(level().gridManager));
    // The button reference may be empty, so it is turned into an object reference only when set;
    // an empty one counts as not shown.
    EXPECT_FALSE(
        Shown(level().tileRefreshButton ? Ref<Object>(&level().tileRefreshButton->object()) : nullptr));

    const LevelManager* old = LevelManager::Instance.get();
    Object* retry = PopupButton(level().failPopup, "Panel/Parent/RetryLevelBtn");
    ASSERT_NE(retry, nullptr);
    ASSERT_TRUE(retry->GetComponent<Button>()->Click());
    const Preferences onDisk(prefs().Path());
    EXPECT_EQ(onDisk.GetInt(PrefKeys::WinStreak, -1), 0);
    EXPECT_EQ(prefs().GetInt(PrefKeys::TotalCoins, -1), 50);
    EXPECT_EQ(prefs().GetInt(PrefKeys::SavedLevel, -1), 4);

    tw.Step(2);
    EXPECT_NE(LevelManager::Instance.get(), old);
    EXPECT_EQ(level().CurrentLevel(), 4);
    EXPECT_EQ(level().TotalCollectedCoins(), 50);
}

TEST_F(LevelOutcome, TestModeNextLevelNeitherRaisesNorStoresTheTestLevel) {
    // The controller loaded level 9 on creation; test mode switched on afterwards plays level 1.
    prefs().SetInt(PrefKeys::SavedLevel, 9);
    LoadEmptyBoard(1.0f);
    ASSERT_EQ(level().CurrentLevel(), 1);
    // Had the test level been raised or stored, the file would hold 1 or 2 here; had the stored
    // level been raised, it would hold 10.
    level().OnLevelComplete();
    EXPECT_EQ(Preferences(prefs().Path()).GetInt(PrefKeys::SavedLevel, -1), 9);
}

TEST_F(LevelOutcome, FailHidesTheInGameButtonsButLeavesFastForwardAlone) {
    LoadEmptyBoard(1.0f);
    tw.Step();
    // Switched on by hand because it starts hidden; only a visible button can show that hiding the
    // others leaves it alone.
    level().carFastForwardBtn->SetActive(true);
    level().DeactiveAllButtons();
    EXPECT_FALSE(level().carControllerButton->object().activeSelf());
    EXPECT_FALSE(level().tileRefreshButton->object().activeSelf());
    EXPECT_FALSE(level().pauseButton->activeSelf());
    EXPECT_TRUE(level().carFastForwardBtn->activeSelf());
}

TEST_F(LevelOutcome, RoadReachingTheEndOffersFastForwardInPlaceOfSlowDownAndShuffle) {
    prefs().SetInt(PrefKeys::SavedLevel, 7);
    UseSeeds();
    Load();
    const std::vector<IVec2> route = player.PlanRoute();
    // Lays the cells between the two ends, so a route of five cells gets tiles 1, 2 and 3. Writing
    // the bound as i + 1 keeps the unsigned size from wrapping on an empty route.
    for (std::size_t i = 1; i + 1 < route.size(); ++i) {
        ASSERT_TRUE(player.Lay(route[i], ScriptedPlayer::SidesOnRoute(route, i)));
    }
    // Checked without stepping a frame: laying the tile that closes the road swaps the buttons at
    // once.
    EXPECT_TRUE(level().carFastForwardBtn->activeSelf());
    EXPECT_FALSE(level().carControllerButton->object().activeSelf());
    // Read before the click, so the check compares against the car's real speed for this level and
    // not a fixed number.
    const float speed = car().speed;
    Click(level().carFastForwardBtn);
    EXPECT_FLOAT_EQ(car().speed, speed * 3.0f);
    ASSERT_TRUE(tw.StepUntil([&] { return WinPopupShown(); }, 20000));
}

TEST_F(LevelOutcome, ShopButtonLoadsTheShopOverTheGame) {
    LoadEmptyBoard(1.0f);
    tw.Step();
    Object* shop = level().pauseButton->world().Find("ShopButton");
    ASSERT_NE(shop, nullptr);
    ASSERT_TRUE(shop->GetComponent<Button>()->Click());
    // The click only requests the scene; it is loaded during the next frame.
    tw.Step();
    // Both scenes being loaded shows that the shop was added on top, so the level is still there
    // when the shop closes.
    EXPECT_TRUE(tw.world().IsSceneLoaded(content::kShopScene));
    EXPECT_TRUE(tw.world().IsSceneLoaded(content::kSampleGameScene));
}

} // namespace
} // namespace eng::testkit
