// The real home screen, calendar and shop under a finger: rows and lists scroll, a press that
// turns into a drag never selects, opens or buys anything, and a press where nothing scrolls keeps
// its click while it stays on its button.
#include "FakeBackend.h"
#include "Scripts/ApiManager/HttpApiUri.h"
#include "Scripts/GameMechanism/DailyRewardSystem.h"
#include "Scripts/LevelManager/PrefKeys.h"
#include "Scripts/ShopManager/ShopManager.h"
#include "Scripts/UI/Customizable.h"
#include "Scripts/UI/CustomizableManager.h"
#include "Scripts/UI/DayUI.h"
#include "content/GameScenes.h"
#include "engine/core/Object.h"
#include "engine/core/Preferences.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace eng;

namespace {

Vec2 Centre(const Object& o) {
    return o.GetComponent<RectTransform>()->ScreenRect().center();
}

class SceneGestures : public testing::Test {
protected:
    SceneGestures() {
        CustomizableManager::Instance = nullptr;
        ShopManager::instance = nullptr;
        DailyRewardSystem::instance = nullptr;
        CorvelClient::HttpApiUri::SetBaseUrl("http://127.0.0.1:" + std::to_string(ClosedPort()));
        content::RegisterGameScenes(tw.world());
    }
    ~SceneGestures() override {
        CorvelClient::HttpApiUri::SetBaseUrl(CorvelClient::HttpApiUri::InitialBaseUrl());
    }
    /// A first launch: the calendar opens over the home screen.
    void LaunchHome() {
        ASSERT_TRUE(tw.world().LoadSceneNow(content::kHomeScene));
        tw.Step();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (tw.engine().SpawnedCount() > 0 && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            tw.Step();
        }
        ASSERT_TRUE(DailyRewardSystem::instance);
        ASSERT_TRUE(DailyRewardSystem::instance->dailyRewardPopup->activeInHierarchy());
    }
    void CloseCalendar() {
        tw.Press(Centre(*tw.world()
                             .Find("HomeCanvas")
                             ->Find("DailyRewardRoot/DailyRewardSystem/DailyRewardPopup/Panel/CloseButton")));
        ASSERT_FALSE(DailyRewardSystem::instance->dailyRewardPopup->activeSelf());
    }
    ScrollView& CarRow() {
        return *tw.world()
                    .Find("HomeCanvas")
                    ->Find("ItemCardsRoot/ItemCards/Cars")
                    ->GetComponent<ScrollView>();
    }
    bool ShopLoaded() { return tw.world().FindObjectOfType<ShopManager>() != nullptr; }
    /// Holds the pointer down at `from`, drags it in steps to `to` and lifts it there.
    void Drag(Vec2 from, Vec2 to, int steps = 6) {
        tw.PressDown(from);
        for (int i = 1; i <= steps; ++i) {
            tw.DragTo(glm::mix(from, to, static_cast<float>(i) / static_cast<float>(steps)));
        }
        tw.Release(to);
    }

    eng::testkit::TestWorld tw{1.0 / 60.0, {540, 960}};
};

TEST_F(SceneGestures, DraggingTheHomeCarRowScrollsItAndPressesNoCard) {
    LaunchHome();
    CloseCalendar();
    ScrollView& row = CarRow();
    EXPECT_FLOAT_EQ(row.HorizontalNormalizedPosition(), 0.0f);
    Customizable& defaultCar = *CustomizableManager::Instance->carItems.at(0);
    ASSERT_TRUE(defaultCar.selectButton->activeSelf());

    // A 30-pixel slide from the next card's shop button scrolls the row, and the button, carried
    // along under the pointer, is not pressed by the release.
    Customizable& nextCar = *CustomizableManager::Instance->carItems.at(1);
    ASSERT_TRUE(nextCar.shopButton->activeSelf());
    const Vec2 shopAt = Centre(*nextCar.shopButton);
    Drag(shopAt, shopAt - Vec2(30.0f, 0.0f), 3);
    EXPECT_NEAR(row.HorizontalNormalizedPosition(), 60.0f / (1662.0f - 1000.0f), 0.01f);
    tw.Step(3);
    EXPECT_FALSE(ShopLoaded());
    row.SetHorizontalNormalizedPosition(0.0f);

    // From the default car's select button leftwards, lifting over the next card's shop button.
    const Vec2 from = Centre(*defaultCar.selectButton);
    const Vec2 to = from - Vec2(120.0f, 0.0f);
    const int selected = tw.engine().prefs().GetInt("SelectedCar", 0);
    Drag(from, to);
    EXPECT_NEAR(row.HorizontalNormalizedPosition(), 240.0f / (1662.0f - 1000.0f), 0.01f)
        << "120 pixels at half scale move the row by 240 canvas units";
    tw.Step(3);
    EXPECT_FALSE(ShopLoaded()) << "the release must not press the shop button it ended on";
    EXPECT_EQ(tw.engine().prefs().GetInt("SelectedCar", 0), selected);

    // Dragged on to the end, the last card shows in full inside the row.
    Drag(Vec2(500.0f, from.y), Vec2(20.0f, from.y + 30.0f));
    EXPECT_FLOAT_EQ(row.HorizontalNormalizedPosition(), 1.0f);
    const Rect view = row.ClipRect();
    const Rect last =
        CustomizableManager::Instance->carItems.back()->object().GetComponent<RectTransform>()->ScreenRect();
    EXPECT_LE(last.max().x, view.max().x + 0.5f);
    EXPECT_GE(last.min.x, view.min.x);
    EXPECT_FALSE(ShopLoaded());

    // A plain tap on a card's button still works, and the button looks pressed while held.
    Customizable& lastCard = *CustomizableManager::Instance->carItems.back();
    ASSERT_TRUE(lastCard.shopButton->activeSelf());
    Button& shop = *lastCard.shopButton->GetComponent<Button>();
    tw.PressDown(Centre(*lastCard.shopButton));
    EXPECT_TRUE(shop.IsHeld());
    EXPECT_EQ(shop.Tint(), shop.pressedColor);
    tw.Release(Centre(*lastCard.shopButton));
    EXPECT_EQ(shop.Tint(), shop.normalColor);
    tw.Step(3);
    EXPECT_TRUE(ShopLoaded());
}

TEST_F(SceneGestures, TheWheelScrollsTheCalendar) {
    LaunchHome();
    ScrollView& days = *DailyRewardSystem::instance->scrollView;
    EXPECT_FLOAT_EQ(days.VerticalNormalizedPosition(), 1.0f) << "opened on the first day, at the top";
    const Vec2 over = Centre(days.object());
    tw.Wheel(over, {0.0f, -3.0f});
    const float down = days.VerticalNormalizedPosition();
    EXPECT_LT(down, 1.0f);
    EXPECT_GT(down, 0.0f);
    tw.Wheel(over, {0.0f, -1000.0f});
    EXPECT_FLOAT_EQ(days.VerticalNormalizedPosition(), 0.0f) << "stops at the last day";
    tw.Wheel(over, {0.0f, 1.0f});
    EXPECT_GT(days.VerticalNormalizedPosition(), 0.0f);

    // A finger drags it back to the top; a drag from the claim button claims nothing, a tap does.
    Drag(over, over + Vec2(0.0f, -8000.0f));
    EXPECT_FLOAT_EQ(days.VerticalNormalizedPosition(), 1.0f);
    const int coins = tw.engine().prefs().GetInt(PrefKeys::TotalCoins, 0);
    const Vec2 claim = Centre(
        DailyRewardSystem::instance->InstantiatedDays().at(0)->GetComponent<DayUI>()->claimButton->object());
    Drag(claim, claim + Vec2(0.0f, -40.0f));
    EXPECT_EQ(tw.engine().prefs().GetInt(PrefKeys::TotalCoins, 0), coins);
    tw.Press(claim);
    EXPECT_EQ(tw.engine().prefs().GetInt(PrefKeys::TotalCoins, 0), coins + 50);
}

TEST_F(SceneGestures, AShopButtonSlidOnButKeptUnderTheFingerStillBuys) {
    // The shop's cards lie in no scroll view: a press there stays a press until it leaves its button.
    LaunchHome();
    tw.engine().prefs().SetInt(PrefKeys::TotalCoins, 100000);
    tw.world().LoadScene(content::kShopScene, LoadMode::Additive);
    tw.Step(2);
    ASSERT_TRUE(ShopLoaded());
    Object& canvas = *tw.world().Find("ShopCanvas");
    const Vec2 buy = Centre(*canvas.Find("CarPacks/CarsContent/TinyTurbo/BuyButton"));
    const Vec2 card = Centre(*canvas.Find("CarPacks/CarsContent/TurboTaxi"));

    Drag(buy, buy + Vec2(0.0f, 60.0f)); // off the button
    Drag(card, card + Vec2(-40.0f, 0.0f));
    tw.PressDown(buy); // off and back over it
    tw.DragTo(buy + Vec2(0.0f, 60.0f));
    tw.DragTo(buy);
    tw.Release(buy);
    EXPECT_EQ(tw.engine().prefs().GetString("TinyTurbo", "0"), "0");
    EXPECT_EQ(tw.engine().prefs().GetString("TurboTaxi", "0"), "0");
    EXPECT_EQ(tw.engine().prefs().GetInt(PrefKeys::TotalCoins, 0), 100000);

    Drag(buy, buy + Vec2(30.0f, 0.0f)); // 30 pixels, still over the button
    EXPECT_EQ(tw.engine().prefs().GetString("TinyTurbo", "0"), "1");
}

} // namespace
