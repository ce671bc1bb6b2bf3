// The calendar on the real home screen: it opens over the home screen on a new day, a press on
// the unlocked cell claims it, the home coin label shows the grant and the claim is uploaded.
#include "FakeBackend.h"
#include "Scripts/ApiManager/HttpApiUri.h"
#include "Scripts/GameMechanism/DailyRewardSystem.h"
#include "Scripts/LevelManager/PrefKeys.h"
#include "Scripts/UI/DayUI.h"
#include "content/GameScenes.h"
#include "engine/core/LocalClock.h"
#include "engine/core/Preferences.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/support/ScopedTimeZone.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace dailytest {
namespace {

using eng::LocalClock;

// Runs the registered home scene against a backend local to the test, on a clock that moves only
// when SetDay is called. The tests go through the scene's own objects, so the popup, the cells and
// the coin label are the ones the scene creates.
class HomeSceneCalendar : public ::testing::Test {
protected:
    HomeSceneCalendar() {
        // Registration is refused while saving is accepted, so the claim's upload has to get
        // through without a registered guest.
        backend.Answer("/user/create/guest", {503, R"({"message":"down","error":true,"statusCode":503})"});
        backend.Answer("/save/user/data", {200, R"({"message":"saved","error":false,"statusCode":200})"});
        backend.Start();
        // The base URL is static state and can only be set once the backend has started and has an
        // address to give.
        CorvelClient::HttpApiUri::SetBaseUrl(backend.BaseUrl());
        content::RegisterGameScenes(tw.world());
        // The lambda reads the member at each call, so a later SetDay moves the clock without
        // installing a new source.
        tw.engine().Service<LocalClock>().SetNowSource([this] { return now; });
        SetDay(14);
    }
    // Puts the static base URL back, so that later tests don't inherit the address of a backend
    // that is gone.
    ~HomeSceneCalendar() override {
        CorvelClient::HttpApiUri::SetBaseUrl(CorvelClient::HttpApiUri::InitialBaseUrl());
    }
    /// Noon of that day of May 2026, Tokyo time.
    void SetDay(int day) {
        // The zone must already be Tokyo here: noon on 14 May becomes 03:00 UTC. A tick is 100 ns,
        // hence the factor after the Unix epoch is taken off.
        const std::int64_t utc = LocalClock::ToUtc(LocalClock::TicksOf(2026, 5, day, 12, 0));
        now = std::chrono::system_clock::time_point(
            std::chrono::duration_cast<std::chrono::system_clock::duration>(
                std::chrono::nanoseconds((utc - LocalClock::UnixEpochTicks) * 100)));
    }
    void LaunchHome() {
        ASSERT_TRUE(tw.world().LoadSceneNow(content::kHomeScene));
        tw.Step();
        ASSERT_TRUE(StepUntilIdle());
    }
    // Replies arrive in real time, so each round sleeps 1 ms before it steps a frame. After ten
    // seconds the loop gives up, and the count is read again so that a timeout returns false.
    bool StepUntilIdle() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (tw.engine().SpawnedCount() > 0 && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            tw.Step();
        }
        return tw.engine().SpawnedCount() == 0;
    }
    // Valid only after LaunchHome, since it dereferences the instance that the loaded scene sets.
    DailyRewardSystem& calendar() { return *DailyRewardSystem::instance; }
    eng::Object* Popup() { return calendar().dailyRewardPopup.get(); }
    eng::Preferences& prefs() { return tw.engine().prefs(); }

    // Declared first, so the zone is in place before the constructor body calls SetDay and
    // outlives the world.
    ScopedTimeZone zone{"Asia/Tokyo"};
    eng::testkit::TestWorld tw;
    std::chrono::system_clock::time_point now;
    FakeBackend backend;
};

TEST_F(HomeSceneCalendar, ANewDayOpensTheCalendarAndAPressOnTheUnlockedCellClaimsIt) {
    // Stored before the launch, because the label is expected to show the 5 as soon as the home is
    // up.
    prefs().SetInt(PrefKeys::TotalCoins, 5);
    LaunchHome();
    ASSERT_TRUE(DailyRewardSystem::instance);
    ASSERT_TRUE(Popup()->activeInHierarchy());
    eng::Text* coins = tw.world().Find("TotalCoinText")->GetComponent<eng::Text>();
    EXPECT_EQ(coins->text, "5");

    DayUI& first = *calendar().InstantiatedDays().at(0)->GetComponent<DayUI>();
    // Presses the centre of the button on screen instead of calling the claim, so layout and input
    // routing are covered too.
    tw.Press(first.claimButton->GetComponent<eng::RectTransform>()->ScreenRect().center());
    // The first day grants 50 coins: 5 + 50 = 55, in the store and on the label alike.
    EXPECT_EQ(prefs().GetInt(PrefKeys::TotalCoins, 0), 55);
    EXPECT_EQ(coins->text, "55");
    EXPECT_EQ(prefs().GetInt(PrefKeys::DailyRewardDay, 0), 1);
    ASSERT_TRUE(StepUntilIdle());
    EXPECT_EQ(backend.Count("/save/user/data"), 1);

    // Back on the home screen later that day: nothing opens.
    LaunchHome();
    EXPECT_FALSE(Popup()->activeSelf());
    EXPECT_TRUE(calendar().InstantiatedDays().empty());

    // The next day opens on the second row.
    SetDay(15);
    LaunchHome();
    ASSERT_TRUE(Popup()->activeInHierarchy());
    // One day is claimed by now, so the cell to unlock is the one at index 1.
    DayUI& second = *calendar().InstantiatedDays().at(1)->GetComponent<DayUI>();
    EXPECT_TRUE(second.claimButton->object().activeSelf());
    EXPECT_FALSE(second.lockedObject->activeSelf());
}

TEST_F(HomeSceneCalendar, TheCalendarsShopAndPlayHandlersLoadTheirScenes) {
    LaunchHome();
    calendar().OpenShop();
    // The scene change is checked only after a frame has passed.
    tw.Step();
    EXPECT_TRUE(tw.world().IsSceneLoaded(content::kShopScene));
    EXPECT_TRUE(tw.world().IsSceneLoaded(content::kHomeScene)); // the shop lies on top

    // Unlike the shop, the game scene replaces the home.
    calendar().OnPlayButtonClicked();
    tw.Step();
    EXPECT_TRUE(tw.world().IsSceneLoaded(content::kSampleGameScene));
    EXPECT_FALSE(tw.world().IsSceneLoaded(content::kHomeScene));
}

} // namespace
} // namespace dailytest
