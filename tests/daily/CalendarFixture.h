/// @file CalendarFixture.h A home screen with the real daily reward calendar, in a fixed time zone
/// and on a date the test sets.
#pragma once

#include "Scripts/GameMechanism/DailyRewardSystem.h"
#include "Scripts/LevelManager/PackedLocalDate.h"
#include "Scripts/LevelManager/PrefKeys.h"
#include "Scripts/UI/DayUI.h"
#include "Scripts/UI/HomeUIManager.h"
#include "content/DailyRewardContent.h"
#include "content/SoundContent.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/core/LocalClock.h"
#include "engine/core/Preferences.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "tests/support/ScopedTimeZone.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace dailytest {

using eng::LocalClock;

inline constexpr const char* kHome = "DailyHome";
inline constexpr const char* kAlreadyClaimed = "You already claimed today\u2019s reward!";

/// The parts of the home screen that the calendar uses: the sound service, a canvas with the coin
/// label, and the calendar built over it.
struct Home {
    content::DailyRewardParts parts;
    eng::Ref<eng::Text> coinLabel;
};

class CalendarFixture : public ::testing::Test {
protected:
    CalendarFixture() {
        tw.engine().Service<LocalClock>().SetNowSource([this] { return now; });
        SetNow(2026, 3, 10, 9, 0);
        tw.world().RegisterScene(kHome, [this](eng::World& world, const eng::Scene&) { Build(world); });
    }

    /// Local wall-clock time in Paris.
    void SetNow(int year, int month, int day, int hour = 9, int minute = 0) {
        const std::int64_t utc = LocalClock::ToUtc(LocalClock::TicksOf(year, month, day, hour, minute));
        now = std::chrono::system_clock::time_point(
            std::chrono::duration_cast<std::chrono::system_clock::duration>(
                std::chrono::nanoseconds((utc - LocalClock::UnixEpochTicks) * 100)));
    }

    /// Loads the home screen; `beforeStart` may change the calendar's scene data before it starts.
    void StartHome(const std::function<void(DailyRewardSystem&)>& beforeStart = {}) {
        ASSERT_TRUE(tw.world().LoadSceneNow(kHome));
        if (beforeStart) {
            beforeStart(calendar());
        }
        tw.Step();
    }
    /// Loads the home screen with these rows in place of the authored ones.
    void StartHomeWith(std::vector<RewardDay> rows) {
        StartHome([&](DailyRewardSystem& c) { c.rewardDays = std::move(rows); });
    }

    /// Stores the run as a claim on that local date, `claimed` rows into it.
    void StoreRun(int claimed, int year, int month, int day) {
        prefs().SetInt(PrefKeys::DailyRewardDay, claimed);
        prefs().SetString(PrefKeys::LastClaimDate,
                          PackedLocalDate::PackText(LocalClock::TicksOf(year, month, day)));
        prefs().Save();
    }
    static std::string Packed(int year, int month, int day) {
        return PackedLocalDate::PackText(LocalClock::TicksOf(year, month, day));
    }

    DailyRewardSystem& calendar() { return *home.parts.calendar; }
    eng::Preferences& prefs() { return tw.engine().prefs(); }
    /// What the store file holds on disk.
    eng::Preferences Saved() { return eng::Preferences(prefs().Path()); }
    int Stored(const char* key) { return prefs().GetInt(key, 0); }
    bool PopupShown() { return home.parts.popup->activeSelf(); }
    bool ClaimedShown() { return home.parts.claimedPopup->activeSelf(); }

    DayUI& Cell(std::size_t i) { return *calendar().InstantiatedDays().at(i)->GetComponent<DayUI>(); }
    bool IsUnlocked(std::size_t i) {
        DayUI& cell = Cell(i);
        const bool lockShown = cell.lockedObject->activeSelf();
        const bool buttonShown = cell.claimButton->object().activeSelf();
        EXPECT_NE(lockShown, buttonShown) << "cell " << i << " is half locked";
        return buttonShown;
    }
    /// Positions of the unlocked cells.
    std::vector<int> UnlockedCells() {
        std::vector<int> out;
        for (std::size_t i = 0; i < calendar().InstantiatedDays().size(); ++i) {
            if (IsUnlocked(i)) {
                out.push_back(static_cast<int>(i));
            }
        }
        return out;
    }
    /// Presses the claim button of a cell where the player would.
    void PressClaim(std::size_t i) {
        const eng::Rect r = Cell(i).claimButton->GetComponent<eng::RectTransform>()->ScreenRect();
        tw.Press(r.min + r.size * 0.5f);
    }
    eng::ScrollView& scroll() { return *calendar().scrollView; }

    /// Clips played by the sound service so far whose players still exist.
    int Playing(const std::string& clip) {
        int count = 0;
        for (eng::AudioPlayer* p : SoundManager::Instance->object().GetComponents<eng::AudioPlayer>()) {
            count += p->clip && p->clip->name == clip ? 1 : 0;
        }
        return count;
    }

    ScopedTimeZone zone{"Europe/Paris"};
    eng::testkit::TestWorld tw;
    std::chrono::system_clock::time_point now;
    Home home;
    /// Set before StartHome to put the home controller, which uploads the claims, in the scene.
    bool withHomeController = false;

private:
    void Build(eng::World& world) {
        content::SoundContent::Build(world);
        if (withHomeController) {
            world.CreateObject("HomeUIManager").AddComponent<HomeUIManager>();
        }
        eng::Object& canvas = world.CreateObject("HomeCanvas");
        canvas.AddComponent<eng::RectTransform>();
        canvas.AddComponent<eng::Canvas>();
        eng::Object& label = world.CreateObject("TotalCoinText", &canvas);
        label.AddComponent<eng::RectTransform>();
        home.coinLabel = &label.AddComponent<eng::Text>();
        eng::Object& root = world.CreateObject("DailyRewardRoot", &canvas);
        auto& rt = root.AddComponent<eng::RectTransform>();
        rt.anchorMin = eng::Vec2(0.0f);
        rt.anchorMax = eng::Vec2(1.0f);
        rt.sizeDelta = eng::Vec2(0.0f);
        home.parts = content::BuildDailyRewardCalendar(world, root, home.coinLabel);
    }
};

/// A calendar of `count` rows numbered from 1, each granting `coins` coins times its number.
inline std::vector<RewardDay> CoinRows(int count, int coins = 10) {
    std::vector<RewardDay> rows;
    for (int i = 1; i <= count; ++i) {
        rows.push_back(RewardDay{i, {{RewardType::Coins, coins * i}}});
    }
    return rows;
}

} // namespace dailytest
