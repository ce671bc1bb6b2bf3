// The run of the daily reward calendar: one claim per local day in Paris time, the skip, the
// restart after a missed day, the end of the calendar and damaged stored values.
#include "CalendarFixture.h"

namespace dailytest {
namespace {

using CalendarRun = CalendarFixture;

TEST_F(CalendarRun, TheFirstStartEverOpensTheCalendarOnDayOneAndStoresNothing) {
    prefs().SetInt(PrefKeys::TotalCoins, 35);
    StartHome();
    EXPECT_TRUE(PopupShown());
    EXPECT_FALSE(ClaimedShown());
    ASSERT_EQ(calendar().InstantiatedDays().size(), content::DailyRewardRows().size());
    EXPECT_EQ(UnlockedCells(), std::vector<int>{0});
    EXPECT_EQ(home.coinLabel->text, "35");
    EXPECT_FALSE(prefs().HasKey(PrefKeys::LastClaimDate));
    EXPECT_FALSE(prefs().HasKey(PrefKeys::DailyRewardDay));
}

TEST_F(CalendarRun, ClaimsOnConsecutiveLocalDaysWalkTheRowsInOrder) {
    StartHome();
    PressClaim(0);
    EXPECT_EQ(Stored(PrefKeys::TotalCoins), 50); // row 1: 50 coins
    EXPECT_EQ(home.coinLabel->text, "50");
    EXPECT_TRUE(ClaimedShown());

    // Late on the same evening is the same day; ten past midnight is the next, though only
    // forty minutes later.
    SetNow(2026, 3, 10, 23, 30);
    StartHome();
    EXPECT_FALSE(PopupShown());
    EXPECT_TRUE(calendar().InstantiatedDays().empty());

    SetNow(2026, 3, 11, 0, 10);
    StartHome();
    ASSERT_TRUE(PopupShown());
    EXPECT_EQ(UnlockedCells(), std::vector<int>{1});
    PressClaim(1);
    EXPECT_EQ(Stored(PrefKeys::ShuffleTokens), 2); // row 2: 2 shuffle tokens

    // What survives the process: the count and the packed local midnight of the claim.
    eng::Preferences disk = Saved();
    EXPECT_EQ(disk.GetInt(PrefKeys::DailyRewardDay, -1), 2);
    EXPECT_EQ(disk.GetString(PrefKeys::LastClaimDate, ""), Packed(2026, 3, 11));
    EXPECT_EQ(disk.GetInt(PrefKeys::TotalCoins, 0), 50);
    EXPECT_EQ(disk.GetInt(PrefKeys::ShuffleTokens, 0), 2);
}

TEST_F(CalendarRun, TheShortDayOfTheClockChangeStillFollowsTheDayBefore) {
    // Paris moves to summer time on 2026-03-29: that day has 23 hours.
    StoreRun(3, 2026, 3, 28);
    SetNow(2026, 3, 29, 23, 50);
    StartHome();
    EXPECT_EQ(UnlockedCells(), std::vector<int>{3});
    calendar().ClaimReward();
    EXPECT_EQ(Stored(PrefKeys::DailyRewardDay), 4);
    EXPECT_EQ(prefs().GetString(PrefKeys::LastClaimDate, ""), Packed(2026, 3, 29));
    EXPECT_EQ(calendar().LastClaimDate(), LocalClock::TicksOf(2026, 3, 29));
}

TEST_F(CalendarRun, ASecondClaimOnTheSameDayIsRefusedAndChangesNothing) {
    StartHome();
    PressClaim(0);
    const std::string date = prefs().GetString(PrefKeys::LastClaimDate, "");
    tw.log().Clear();
    home.parts.claimedPopup->SetActive(false);

    PressClaim(0); // the claimed cell keeps its button
    calendar().ClaimReward();
    EXPECT_EQ(tw.log().Count(kAlreadyClaimed), 2);
    EXPECT_TRUE(tw.log().Has(eng::LogLevel::Info, kAlreadyClaimed));
    EXPECT_EQ(Stored(PrefKeys::TotalCoins), 50);
    EXPECT_EQ(Stored(PrefKeys::DailyRewardDay), 1);
    EXPECT_EQ(calendar().CurrentDay(), 1);
    EXPECT_EQ(prefs().GetString(PrefKeys::LastClaimDate, ""), date);
    EXPECT_FALSE(ClaimedShown());
    EXPECT_FALSE(tw.log().Contains("Rewards granted"));
}

TEST_F(CalendarRun, AfterMidnightTheStillShownButtonClaimsTheNextRowWithoutARebuild) {
    StartHome();
    PressClaim(0);
    home.parts.claimedPopup->SetActive(false);
    const eng::Object* firstCell = calendar().InstantiatedDays().at(0).get();

    // The home screen stays open past midnight: the day test is made at the press, not at the start.
    SetNow(2026, 3, 11, 0, 5);
    tw.Step();
    PressClaim(0);
    EXPECT_EQ(Stored(PrefKeys::ShuffleTokens), 2); // row 2, not the row of the pressed cell
    EXPECT_EQ(Stored(PrefKeys::TotalCoins), 50);
    EXPECT_EQ(Saved().GetInt(PrefKeys::DailyRewardDay, -1), 2);
    EXPECT_EQ(prefs().GetString(PrefKeys::LastClaimDate, ""), Packed(2026, 3, 11));
    EXPECT_EQ(calendar().InstantiatedDays().at(0).get(), firstCell);
    EXPECT_EQ(UnlockedCells(), std::vector<int>{0});
}

TEST_F(CalendarRun, AStartTwoOrMoreDaysAfterTheLastClaimRestartsTheRun) {
    struct Case {
        int day;      // of March, the last claim on the 10th
        int unlocked; // cell position
        bool restart;
    };
    for (const Case c : {Case{11, 5, false}, Case{12, 0, true}, Case{20, 0, true}}) {
        SCOPED_TRACE(c.day);
        StoreRun(5, 2026, 3, 10);
        SetNow(2026, 3, c.day, 8, 0);
        StartHome();
        EXPECT_EQ(UnlockedCells(), std::vector<int>{c.unlocked});
        EXPECT_EQ(calendar().CurrentDay(), c.restart ? 0 : 5);
        // The restart is held in memory until a claim stores it.
        EXPECT_EQ(Saved().GetInt(PrefKeys::DailyRewardDay, -1), 5);
    }
    // The restarted run's claim grants row 0 and stores 1.
    prefs().SetInt(PrefKeys::TotalCoins, 0);
    calendar().ClaimReward();
    EXPECT_EQ(Stored(PrefKeys::TotalCoins), 50);
    EXPECT_EQ(Saved().GetInt(PrefKeys::DailyRewardDay, -1), 1);
    EXPECT_TRUE(tw.log().Has("Day 1: Rewards granted"));
}

TEST_F(CalendarRun, ASkipSpendsTheDayWithoutAGrantAndKeepsTheRun) {
    StoreRun(4, 2026, 3, 9);
    StartHome();
    home.parts.skipButton->Click();
    EXPECT_FALSE(PopupShown()); // the skip button also closes the calendar
    EXPECT_EQ(Saved().GetString(PrefKeys::LastClaimDate, ""), Packed(2026, 3, 10));
    EXPECT_EQ(Saved().GetInt(PrefKeys::DailyRewardDay, -1), 4);
    EXPECT_EQ(Stored(PrefKeys::TotalCoins), 0);
    EXPECT_EQ(Stored(PrefKeys::SlowdownTokens), 0);
    EXPECT_EQ(Playing("ButtonSound"), 1);
    calendar().ClaimReward();
    EXPECT_TRUE(tw.log().Has(kAlreadyClaimed));

    // The next day continues with row 5.
    SetNow(2026, 3, 11);
    StartHome();
    EXPECT_EQ(UnlockedCells(), std::vector<int>{4});
}

TEST_F(CalendarRun, ASkipOnARestartedStartLeavesTheOldCountForTheNextStart) {
    StoreRun(6, 2026, 3, 7);
    StartHome();
    ASSERT_EQ(calendar().CurrentDay(), 0);
    home.parts.skipButton->Click();
    SetNow(2026, 3, 11);
    StartHome();
    EXPECT_EQ(calendar().CurrentDay(), 6);
    EXPECT_EQ(UnlockedCells(), std::vector<int>{6});
}

TEST_F(CalendarRun, AClosedPopupStoresNothingSoTheDayAfterRestarts) {
    StoreRun(3, 2026, 3, 9);
    StartHome();
    home.parts.closeButton->Click();
    EXPECT_FALSE(PopupShown());
    EXPECT_EQ(Saved().GetString(PrefKeys::LastClaimDate, ""), Packed(2026, 3, 9));
    SetNow(2026, 3, 11);
    StartHome();
    EXPECT_EQ(calendar().CurrentDay(), 0);
}

TEST_F(CalendarRun, PastTheLastRowTheFirstRowIsUnlockedAndItsClaimStartsTheRunAgain) {
    for (const int claimed : {3, 5}) {
        SCOPED_TRACE(claimed);
        tw.engine().OpenPreferences(tw.tempDir() / ("past" + std::to_string(claimed) + ".json"));
        StoreRun(claimed, 2026, 3, 9);
        StartHomeWith(CoinRows(3));
        EXPECT_TRUE(PopupShown());
        EXPECT_EQ(UnlockedCells(), std::vector<int>{0}) << "the row a claim grants";
        PressClaim(0);
        EXPECT_EQ(Stored(PrefKeys::TotalCoins), 10);
        EXPECT_EQ(Saved().GetInt(PrefKeys::DailyRewardDay, -1), 1);
        EXPECT_TRUE(tw.log().Has("Day 1: Rewards granted"));
        EXPECT_TRUE(ClaimedShown());
    }
}

TEST_F(CalendarRun, AClockSetBackBeforeTheLastClaimOpensNoNewDayAndRestartsNothing) {
    StoreRun(2, 2026, 3, 20);
    StartHome();
    EXPECT_FALSE(PopupShown());
    EXPECT_EQ(calendar().CurrentDay(), 2);
    calendar().ClaimReward();
    EXPECT_TRUE(tw.log().Has(kAlreadyClaimed));
    EXPECT_EQ(Stored(PrefKeys::TotalCoins), 0);
}

TEST_F(CalendarRun, AnUnreadableStoredDateCountsAsNoClaimYet) {
    for (const char* text :
         {"", "yesterday", "-8584040584854775808x", "99999999999999999999", "4611686018427387903"}) {
        SCOPED_TRACE(text);
        prefs().SetInt(PrefKeys::DailyRewardDay, 2);
        prefs().SetString(PrefKeys::LastClaimDate, text);
        tw.log().Clear();
        StartHome();
        EXPECT_TRUE(tw.log().Contains("Ignoring the stored last claim date"));
        EXPECT_TRUE(PopupShown());
        EXPECT_EQ(UnlockedCells(), std::vector<int>{2});
        EXPECT_EQ(calendar().LastClaimDate(), LocalClock::TicksOf(2026, 3, 9));
    }
    // A claim writes a good date again.
    calendar().ClaimReward();
    EXPECT_EQ(Saved().GetString(PrefKeys::LastClaimDate, ""), Packed(2026, 3, 10));
    EXPECT_EQ(Saved().GetInt(PrefKeys::DailyRewardDay, -1), 3);
}

TEST_F(CalendarRun, ADamagedCountBelowZeroClaimsTheFirstRow) {
    prefs().SetInt(PrefKeys::DailyRewardDay, -4);
    StartHomeWith(CoinRows(5));
    EXPECT_EQ(UnlockedCells(), std::vector<int>{0});
    calendar().ClaimReward();
    EXPECT_EQ(Stored(PrefKeys::TotalCoins), 10);
    EXPECT_EQ(Stored(PrefKeys::DailyRewardDay), 1);
}

TEST_F(CalendarRun, AnEmptyCalendarShowsNoCellsAndGrantsNothing) {
    StartHomeWith({});
    EXPECT_TRUE(PopupShown());
    EXPECT_TRUE(calendar().InstantiatedDays().empty());
    calendar().ClaimReward();
    EXPECT_FALSE(prefs().HasKey(PrefKeys::LastClaimDate));
    EXPECT_FALSE(prefs().HasKey(PrefKeys::DailyRewardDay));
    EXPECT_FALSE(tw.log().Contains("Rewards granted"));
}

TEST_F(CalendarRun, TheCoinLabelFollowsTheStoreWhenRefreshedThroughTheInstance) {
    prefs().SetInt(PrefKeys::TotalCoins, 7);
    StoreRun(1, 2026, 3, 10); // claimed today: no popup, the label is filled all the same
    StartHome();
    EXPECT_EQ(home.coinLabel->text, "7");
    prefs().SetInt(PrefKeys::TotalCoins, 1234);
    ASSERT_TRUE(DailyRewardSystem::instance);
    DailyRewardSystem::instance->UpdateUI();
    EXPECT_EQ(home.coinLabel->text, "1234");
}

TEST_F(CalendarRun, ALaterHomeSceneTakesOverTheInstance) {
    StartHome();
    EXPECT_EQ(DailyRewardSystem::instance.get(), &calendar());
    StartHome();
    EXPECT_EQ(DailyRewardSystem::instance.get(), &calendar());
}

} // namespace
} // namespace dailytest
