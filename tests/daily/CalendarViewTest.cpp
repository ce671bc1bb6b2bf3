// The calendar's cells: captions, reward texts and icons, the one unlocked cell and the scroll to
// it, and the popup after a claim.
#include "CalendarFixture.h"

#include "engine/ui/GridLayout.h"

namespace dailytest {
namespace {

using CalendarView = CalendarFixture;
using T = RewardType;

std::string SpriteName(const eng::Ref<eng::Image>& image) {
    return image->sprite ? image->sprite->name : "";
}

TEST_F(CalendarView, EachCellShowsItsDayRewardTextAndFirstIcon) {
    StartHomeWith({
        RewardDay{1, {{T::Coins, 50}, {T::StreakFreeze, 3}}},
        RewardDay{2, {{T::Shuffle, 2}, {T::SlowDown, 1}}},
        RewardDay{3, {{T::CarUnlock, 1}, {T::EnvironmentUnlock, 1}, {T::PremiumAdFree, 1}}},
        RewardDay{4, {{T::SlowDown, -3}}},
        RewardDay{5, {}},
    });
    struct Expect {
        const char* name;
        const char* text;
        const char* icon;
    };
    const Expect expected[] = {
        {"Day 1", "50 Coins, StreakFreeze", "coin"},
        {"Day 2", "2 Shuffle, 1 SlowDown", "token_shuffle"},
        {"Day 3", "CarUnlock, EnvironmentUnlock, PremiumAdFree", "car_1"},
        {"Day 4", "-3 SlowDown", "token_slowdown"},
        {"Day 5", "", "coin"}, // no rewards: the template's icon stays
    };
    ASSERT_EQ(calendar().InstantiatedDays().size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Cell(i).nameText->text, expected[i].name);
        EXPECT_EQ(Cell(i).rewardText->text, expected[i].text);
        EXPECT_EQ(SpriteName(Cell(i).rewardImage), expected[i].icon);
    }
    // The cells sit in the scroll view's content, in row order.
    eng::Object* content = calendar().contentParent.get();
    ASSERT_EQ(content->children().size(), 5u);
    EXPECT_EQ(content->children()[3], calendar().InstantiatedDays()[3].get());
}

TEST_F(CalendarView, TheFirstIconOfATypeWinsAndAMissingOneIsWarnedAbout) {
    StartHome([](DailyRewardSystem& c) {
        c.rewardDays = {RewardDay{1, {{T::Coins, 5}}}, RewardDay{2, {{T::SlowDown, 5}}},
                        RewardDay{3, {{T::SlowDown, 1}}}};
        c.rewardIconList = {{T::Coins, content::DailyRewardIcons()[1].icon},
                            {T::Coins, content::DailyRewardIcons()[0].icon}};
    });
    EXPECT_EQ(SpriteName(Cell(0).rewardImage), "token_shuffle");
    EXPECT_EQ(SpriteName(Cell(1).rewardImage), "coin"); // the template's
    EXPECT_EQ(tw.log().Count("No sprite found for reward type: SlowDown"), 2);
    EXPECT_TRUE(tw.log().Has(eng::LogLevel::Warning, "No sprite found for reward type: SlowDown"));
}

TEST_F(CalendarView, TheCellAfterTheRunIsUnlockedAndScrolledTo) {
    struct Case {
        int claimed;
        int unlocked;
        float position;
    };
    // Seven rows: position 1 - unlocked / 6. Past the last row a claim grants the first row again,
    // so that cell is the one unlocked, at the top.
    for (const Case c : {Case{3, 3, 0.5f}, Case{0, 0, 1.0f}, Case{6, 6, 0.0f}, Case{1, 1, 5.0f / 6.0f},
                         Case{7, 0, 1.0f}, Case{12, 0, 1.0f}}) {
        SCOPED_TRACE(c.claimed);
        StoreRun(c.claimed, 2026, 3, 9);
        StartHome([](DailyRewardSystem& calendar) {
            calendar.rewardDays = CoinRows(7);
            // Start away from the top, so that a scroll to it shows.
            calendar.contentParent->GetComponent<eng::RectTransform>()->anchoredPosition.y = 200.0f;
        });
        EXPECT_EQ(UnlockedCells(), std::vector<int>{c.unlocked});
        EXPECT_NEAR(scroll().VerticalNormalizedPosition(), c.position, 1e-4f);
    }
}

TEST_F(CalendarView, AHorizontalCalendarScrollsTheOtherWay) {
    for (const int claimed : {0, 2, 6}) {
        SCOPED_TRACE(claimed);
        StoreRun(claimed, 2026, 3, 9);
        StartHome([](DailyRewardSystem& c) {
            c.rewardDays = CoinRows(7);
            c.scrollView->vertical = false;
            c.scrollView->horizontal = true;
            auto* grid = c.contentParent->GetComponent<eng::GridLayout>();
            grid->constraint = eng::GridConstraint::FixedRowCount;
            grid->constraintCount = 1;
        });
        EXPECT_NEAR(scroll().HorizontalNormalizedPosition(), claimed / 6.0f, 1e-4f);
    }
}

TEST_F(CalendarView, WithNoClaimableRowOrASingleCellTheScrollStaysWhereItWas) {
    // The content starts moved down a little; a scroll would move it.
    const auto moved = [](DailyRewardSystem& c) {
        c.contentParent->GetComponent<eng::RectTransform>()->anchoredPosition.y = 200.0f;
    };
    // Rows numbered from 11: none is the day after the run.
    StoreRun(2, 2026, 3, 9);
    StartHome([&](DailyRewardSystem& c) {
        c.rewardDays = CoinRows(7);
        for (RewardDay& row : c.rewardDays) {
            row.day += 10;
        }
        moved(c);
    });
    EXPECT_TRUE(UnlockedCells().empty());
    EXPECT_FLOAT_EQ(calendar().contentParent->GetComponent<eng::RectTransform>()->anchoredPosition.y, 200.0f);

    StoreRun(0, 2026, 3, 9);
    StartHome([&](DailyRewardSystem& c) {
        c.rewardDays = {RewardDay{1, {{T::Coins, 1}}}};
        // Taller than the view, so that there would be room to scroll.
        c.contentParent->GetComponent<eng::GridLayout>()->padding.bottom = 3000.0f;
        moved(c);
    });
    EXPECT_EQ(UnlockedCells(), std::vector<int>{0});
    EXPECT_FLOAT_EQ(calendar().contentParent->GetComponent<eng::RectTransform>()->anchoredPosition.y, 200.0f);
}

TEST_F(CalendarView, TwoRowsForTheNextDayAreBothUnlockedAndTheLaterOneIsScrolledTo) {
    StartHomeWith({RewardDay{1, {{T::Coins, 10}}}, RewardDay{2, {{T::Coins, 20}}},
                   RewardDay{1, {{T::Coins, 30}}}, RewardDay{3, {{T::Coins, 40}}},
                   RewardDay{4, {{T::Coins, 50}}}, RewardDay{5, {{T::Coins, 60}}},
                   RewardDay{6, {{T::Coins, 70}}}});
    EXPECT_EQ(UnlockedCells(), (std::vector<int>{0, 2}));
    EXPECT_NEAR(scroll().VerticalNormalizedPosition(), 1.0f - 2.0f / 6.0f, 1e-4f);
    // Either button claims the next row of the run: row 0.
    Cell(2).claimButton->Click();
    EXPECT_EQ(Stored(PrefKeys::TotalCoins), 10);
}

TEST_F(CalendarView, AClaimShowsThePopupWithTheRowsTextFirstIconAndSound) {
    StartHomeWith({RewardDay{1, {{T::Shuffle, 3}, {T::Coins, 40}}}, RewardDay{2, {}},
                   RewardDay{3, {{T::StreakFreeze, 0}}}});
    PressClaim(0);
    EXPECT_TRUE(ClaimedShown());
    EXPECT_EQ(home.parts.claimedText->text, "3 Shuffle, 40 Coins");
    EXPECT_EQ(SpriteName(home.parts.claimedIcon), "token_shuffle");
    EXPECT_EQ(Playing("DailyRewardClaimSound"), 1);
    // The cells are not rebuilt: the claimed cell keeps its button.
    EXPECT_EQ(UnlockedCells(), std::vector<int>{0});

    // A row without rewards shows the popup with what it showed before.
    home.parts.claimedButton->Click();
    EXPECT_FALSE(ClaimedShown());
    EXPECT_FALSE(PopupShown()); // OK closes the calendar too
    SetNow(2026, 3, 11);
    StartHome([](DailyRewardSystem& c) { c.rewardDays = {RewardDay{1, {{T::Coins, 1}}}, RewardDay{2, {}}}; });
    home.parts.claimedText->text = "before";
    PressClaim(1);
    EXPECT_TRUE(ClaimedShown());
    EXPECT_EQ(home.parts.claimedText->text, "before");
    EXPECT_EQ(SpriteName(home.parts.claimedIcon), "coin");
}

TEST_F(CalendarView, AClaimWhoseIconIsMissingKeepsThePopupsIconAndLogsNothing) {
    StartHome([](DailyRewardSystem& c) {
        c.rewardDays = {RewardDay{1, {{T::SlowDown, 2}}}};
        c.rewardIconList.clear();
    });
    tw.log().Clear();
    PressClaim(0);
    EXPECT_EQ(home.parts.claimedText->text, "2 SlowDown");
    EXPECT_EQ(SpriteName(home.parts.claimedIcon), "coin");
    EXPECT_FALSE(tw.log().Contains("No sprite found"));
}

TEST_F(CalendarView, AHomeSceneStartedOnAClaimedDayBuildsNoCells) {
    StoreRun(2, 2026, 3, 10);
    StartHome();
    EXPECT_FALSE(PopupShown());
    EXPECT_TRUE(calendar().InstantiatedDays().empty());
    EXPECT_TRUE(calendar().contentParent->children().empty());
}

} // namespace
} // namespace dailytest
