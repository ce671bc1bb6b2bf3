// The whole game as a player meets it: the splash, the home screen with its daily claim, levels won
// and the next one begun, home again through the settings panel, the shop from home and from a
// level, and the chosen car and world in play. Every step goes through what the screen shows.

#include "GameFlowFixture.h"

#include "Scripts/GameMechanism/DailyRewardSystem.h"
#include "Scripts/GameMechanism/GridManager.h"
#include "Scripts/LevelManager/PackedLocalDate.h"
#include "Scripts/ShopManager/ShopManager.h"
#include "Scripts/UI/DayUI.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace eng::testkit {
namespace {

// Prefix for one card's path: a use appends the card and its child, as in
// "TinyTurboCard/SelectButton". Shown() splits at the first slash only, so the root is HomeCanvas
// and the rest goes to Find() on it. Uses wrap it in std::string because two C strings can't be
// joined with +.
constexpr const char* kCarCards = "HomeCanvas/ItemCardsRoot/ItemCards/Cars/CarRow/";
constexpr const char* kWorldCards = "HomeCanvas/ItemCardsRoot/ItemCards/Worlds/WorldRow/";

// Steps shared by the tests below. They press through PressOn(), so a popup left lying over a
// button takes the press and the next check fails. An ASSERT inside a helper ends that helper and
// not the calling test.
class GameFlow : public GameFlowFixture {
protected:
    /// Claims today's reward on the calendar that a new day opens and closes it again.
    void ClaimTheDailyReward() {
        ASSERT_TRUE(Shown("DailyRewardPopup")) << "a new day opens the calendar";
        // Rows count from 0, so this fits a store with no earlier claims, whose reward of the day
        // is the first row. A test that starts further along the calendar has to press its own
        // row, as the one with nine claims does with at(9).
        DayUI& today = *DailyRewardSystem::instance->InstantiatedDays().at(0)->GetComponent<DayUI>();
        PressOn(&today.claimButton->object());
        ASSERT_TRUE(Shown("ClaimedPopup"));
        PressOn("ClaimedPopup/Panel/OkButton");
        ASSERT_FALSE(Shown("DailyRewardPopup"));
        ASSERT_FALSE(Shown("ClaimedPopup"));
    }
    /// Presses Play on the home screen and lets the level build.
    void Play() {
        PressOn("HomeCanvas/PlayButton");
        // The press doesn't swap the scene at once; the steps let it load. The two instances are
        // checked because level() and car() dereference them unchecked.
        tw.Step(3);
        ASSERT_EQ(ActiveScene(), content::kSampleGameScene);
        ASSERT_TRUE(LevelManager::Instance);
        ASSERT_TRUE(CarMovement::instance);
    }
    /// Waits for the win popup to settle and presses its next-level button.
    void NextLevel() {
        // The level has to be won before this is called: the popup belongs to the current
        // LevelManager, and its button lies inside it.
        ASSERT_TRUE(level().winPopup && level().winPopup->activeInHierarchy());
        tw.Advance(1.5f);
        PressOn("WinPopup/Panel/Parent/NextLevelBtn");
        tw.Step(3);
        ASSERT_TRUE(LevelManager::Instance);
    }
    // `button` is a path that fits the screen in front: "HomeCanvas/ShopButton" at home, plain
    // "ShopButton" in a level.
    void OpenShopFrom(const std::string& button) {
        PressOn(button);
        tw.Step(2);
        // Asks whether the shop is loaded, not whether it is the active scene, because it lies
        // over the scene it was opened from, which stays loaded.
        ASSERT_TRUE(tw.world().IsSceneLoaded(content::kShopScene));
        ASSERT_TRUE(Shown("ShopCanvas"));
    }
    void CloseShop() {
        PressOn("ShopCanvas/CloseButton");
        tw.Step(2);
        ASSERT_FALSE(tw.world().IsSceneLoaded(content::kShopScene));
    }
    /// Presses the purchase popup's OK after a car or world was bought.
    void DismissPurchase() {
        ASSERT_TRUE(Shown("ItemPurchasePopup"));
        PressOn("ItemPurchasePopup/Panel/OkButton");
        ASSERT_FALSE(Shown("ItemPurchasePopup"));
    }
    /// Colour of the car body that drives in this level.
    std::string CarBodyMaterial() {
        // A missing body, renderer or material comes back as a text that matches no material name,
        // so the comparison in the test fails with a readable value instead of a null access.
        Object* body = car().object().Find("Body");
        const MeshRenderer* r = body != nullptr ? body->GetComponent<MeshRenderer>() : nullptr;
        return r != nullptr && r->sharedMaterial ? r->sharedMaterial->name : "<no body>";
    }
    std::string IslandMaterial() {
        Object* island = tw.world().Find("Island");
        const MeshRenderer* r = island != nullptr ? island->GetComponent<MeshRenderer>() : nullptr;
        return r != nullptr && r->sharedMaterial ? r->sharedMaterial->name : "<no island>";
    }
    // The balance in the running game's store. Saved() reads the file on disk instead, so a test
    // that checks both also shows that the change was written.
    int Coins() { return prefs().GetInt(PrefKeys::TotalCoins, 0); }
};

TEST_F(GameFlow, FromTheSplashThroughTwoLevelsAndBackHome) {
    prefs().SetInt(PrefKeys::TotalCoins, 20);
    Launch();
    // The splash must be gone by now: a scene left loaded beneath the home screen would make this
    // 2.
    EXPECT_EQ(tw.world().LoadedScenes().size(), 1u);
    EXPECT_EQ(TextOf("HomeCanvas/TopBar/LevelText"), "Level 1");

    ClaimTheDailyReward();
    // 20 coins at the start plus 50 for the first day make 70, read from disk and then from the
    // top bar.
    EXPECT_EQ(Saved().GetInt(PrefKeys::TotalCoins, -1), 70);
    EXPECT_EQ(TextOf("HomeCanvas/TopBar/TotalCoinText"), "70");

    Play();
    EXPECT_EQ(TextOf("LevelCounter"), "1");
    EXPECT_EQ(TextOf("TotalCoinCounter"), "70");
    ASSERT_TRUE(player.PlayLevel(false)) << "level 1 won";
    // Taken before NextLevel(), while level() is still the level that was won. The win has already
    // been booked here: the balance is 70 plus what the car picked up.
    const int afterFirst = Coins();
    EXPECT_EQ(afterFirst, 70 + level().CollectedCoinsThisLevel());
    EXPECT_EQ(Saved().GetInt(PrefKeys::TutorialCompleted, 0), 1) << "the first level finishes the tutorial";

    NextLevel();
    EXPECT_EQ(Saved().GetInt(PrefKeys::SavedLevel, -1), 2);
    EXPECT_EQ(level().CurrentLevel(), 2);
    EXPECT_EQ(TextOf("LevelCounter"), "2");
    EXPECT_EQ(TextOf("TotalCoinCounter"), std::to_string(afterFirst));
    EXPECT_FALSE(car().isMoving);
    // The upload runs in the background, so the calls in flight have to end before the backend's
    // count means anything.
    EXPECT_TRUE(StepUntilIdle());
    EXPECT_GE(backend.Count("/save/user/data"), 1) << "leaving a won level uploads the progress";

    ASSERT_TRUE(player.PlayLevel(true)) << "level 2 won with fast-forward";
    NextLevel();
    EXPECT_EQ(TextOf("LevelCounter"), "3");

    PressOn("SettingsButton");
    ASSERT_TRUE(Shown("SettingsPanel"));
    // The open panel stops game time. Going home has to set the scale back to 1, or the home
    // screen and the next level would stand still.
    EXPECT_EQ(Time::Get().timeScale, 0.0f);
    PressOn("SettingsPanel/Panel/HomeBtn");
    tw.Step(2);
    ASSERT_EQ(ActiveScene(), content::kHomeScene);
    EXPECT_EQ(Time::Get().timeScale, 1.0f);
    EXPECT_EQ(TextOf("HomeCanvas/TopBar/LevelText"), "Level 3");
    EXPECT_EQ(TextOf("HomeCanvas/TopBar/TotalCoinText"), std::to_string(Coins()));
    // The fixture's clock stays on 14 May for the whole test, so the claim made after launch still
    // counts as today's.
    EXPECT_FALSE(Shown("DailyRewardPopup")) << "today's reward is claimed already";
    EXPECT_FALSE(Shown("ForceUpdatePopup")) << "no version check ran for this home screen";

    Play();
    EXPECT_EQ(level().CurrentLevel(), 3) << "Play goes on where the player left";
}

TEST_F(GameFlow, ACarAndAWorldBoughtAndSelectedAtHomeAreTheOnesInPlay) {
    prefs().SetInt(PrefKeys::TotalCoins, 450);
    prefs().SetInt(PrefKeys::TutorialCompleted, 1);
    Launch();
    ClaimTheDailyReward();
    // 450 plus the first day's 50. The two purchases below need 400 of it.
    ASSERT_EQ(Coins(), 500);
    ASSERT_TRUE(Shown(std::string(kCarCards) + "TinyTurboCard/ShopButton")) << "a locked car offers the shop";
    ASSERT_FALSE(Shown(std::string(kCarCards) + "TinyTurboCard/SelectButton"));

    OpenShopFrom("HomeCanvas/ShopButton");
    EXPECT_EQ(TextOf("ShopCanvas/CoinBalance"), "500");
    PressOn("ShopCanvas/CarPacks/CarsContent/TinyTurbo/BuyButton");
    DismissPurchase();
    PressOn("ShopCanvas/EnvironmentPacks/Row/Desert/BuyButton");
    DismissPurchase();
    // 500 less 100 for the car and 300 for the world leaves 100. The label, the disk and later the
    // home screen's top bar must all agree on it.
    EXPECT_EQ(TextOf("ShopCanvas/CoinBalance"), "100");
    EXPECT_EQ(Saved().GetInt(PrefKeys::TotalCoins, -1), 100);
    CloseShop();
    EXPECT_TRUE(StepUntilIdle());
    EXPECT_GE(backend.Count("/save/user/data"), 1) << "closing the shop uploads the progress";

    // The cards beneath know of the purchases at once.
    ASSERT_TRUE(Shown(std::string(kCarCards) + "TinyTurboCard/SelectButton"));
    // A press on a card's button chooses the item; both choices are stored as index 1, and Play()
    // below has to pick them up from there.
    PressOn(std::string(kCarCards) + "TinyTurboCard/SelectButton");
    PressOn(std::string(kWorldCards) + "DesertCard/SelectButton");
    EXPECT_EQ(Saved().GetInt(PrefKeys::SelectedCar, -1), 1);
    EXPECT_EQ(Saved().GetInt(PrefKeys::SelectedWorld, -1), 1);
    EXPECT_TRUE(Shown(std::string(kCarCards) + "TinyTurboCard/Checkmark"));
    EXPECT_FALSE(Shown(std::string(kCarCards) + "ClassicCard/Checkmark"));
    EXPECT_TRUE(Shown(std::string(kWorldCards) + "DesertCard/Checkmark"));
    EXPECT_EQ(TextOf("HomeCanvas/TopBar/TotalCoinText"), "100");

    Play();
    // The material names tie the stored choices to what the level really shows, which the saved
    // indices alone would not prove.
    EXPECT_EQ(CarBodyMaterial(), "TinyTurboBody");
    EXPECT_EQ(IslandMaterial(), "DesertGround");
    ASSERT_TRUE(player.PlayLevel(true)) << "the bought car drives the road to the end";
}

TEST_F(GameFlow, TheCarsOfADailyClaimAreOwnedInTheShopOpenedRightAfterIt) {
    prefs().SetInt(PrefKeys::TotalCoins, 400);
    // Yesterday's claim was the ninth; the tenth row unlocks every car.
    prefs().SetInt(PrefKeys::DailyRewardDay, 9);
    // The last claim is dated 13 May and the fixture's day is the 14th, so the claim is due and
    // follows straight on from the ninth. Both values have to be in the store before Launch()
    // brings up the calendar.
    prefs().SetString(PrefKeys::LastClaimDate, PackedLocalDate::PackText(LocalClock::TicksOf(2026, 5, 13)));
    Launch();
    ASSERT_TRUE(Shown("DailyRewardPopup"));
    // Nine claims are behind the player, so the tenth row has index 9. ClaimTheDailyReward() would
    // press row 0 and doesn't fit here.
    DayUI& tenth = *DailyRewardSystem::instance->InstantiatedDays().at(9)->GetComponent<DayUI>();
    PressOn(&tenth.claimButton->object());
    PressOn("ClaimedPopup/Panel/OkButton");
    // 126 is 2 + 4 + 8 + 16 + 32 + 64: bits 1 to 6 are set and bit 0 is not. TinyTurbo is bit 1,
    // so the shop must take it as owned.
    ASSERT_EQ(Saved().GetInt(PrefKeys::CarPurchaseData, 0), 126);

    OpenShopFrom("HomeCanvas/ShopButton");
    EXPECT_FALSE(Shown("ShopCanvas/CarPacks")) << "no car is on offer";
    // With the car packs hidden there is no button to press, so the purchase is called directly.
    // It must change nothing: no coins taken in memory or on disk, and no popup.
    ShopManager::instance->PurchaseCar("TinyTurbo"); // as a buy button would
    EXPECT_EQ(Coins(), 400);
    EXPECT_EQ(Saved().GetInt(PrefKeys::TotalCoins, -1), 400);
    EXPECT_FALSE(Shown("ItemPurchasePopup"));
    EXPECT_EQ(TextOf("ShopCanvas/CoinBalance"), "400");
}

TEST_F(GameFlow, TheShopOpenedFromALevelClosesOverAPlayableLevel) {
    prefs().SetInt(PrefKeys::TotalCoins, 40);
    // Starting from zero tokens makes the count after the purchase exactly one pack.
    prefs().SetInt(PrefKeys::ShuffleTokens, 0);
    prefs().SetInt(PrefKeys::TutorialCompleted, 1);
    Launch();
    ClaimTheDailyReward();
    Play();
    // 40 coins plus the first day's 50.
    ASSERT_EQ(TextOf("TotalCoinCounter"), "90");

    OpenShopFrom("ShopButton");
    EXPECT_TRUE(tw.world().IsSceneLoaded(content::kSampleGameScene));
    PressOn("ShopCanvas/TokenPacks/ShufflePack/BuyButton");
    ASSERT_TRUE(Shown("TokenPurchasePopup"));
    PressOn("TokenPurchasePopup/Panel/OkButton");
    EXPECT_EQ(Saved().GetInt(PrefKeys::ShuffleTokens, -1), ShopManager::kTokensPerPack);
    CloseShop();

    // The level beneath plays on, and its win adds to the balance the purchase left.
    tw.Step(2);
    EXPECT_EQ(Time::Get().timeScale, 1.0f);
    ASSERT_TRUE(player.PlayLevel(false)) << "the level is still playable after the shop";
    // 90 less 15 for the pack is 75, and the win adds its coins to that. A level that kept the
    // balance it started with would save 90 plus the coins and hand the price back.
    EXPECT_EQ(Saved().GetInt(PrefKeys::TotalCoins, -1), 75 + level().CollectedCoinsThisLevel());
}

TEST_F(GameFlow, ACarBoughtFromTheShopWhileTheLevelIsWonUnderItStaysPaidForAfterNext) {
    prefs().SetInt(PrefKeys::TotalCoins, 452);
    prefs().SetInt(PrefKeys::TutorialCompleted, 1);
    Launch();
    ClaimTheDailyReward();
    Play();

    // The whole road is laid; the shop opens while the car still drives it, and the win lands
    // under the shop.
    const std::vector<IVec2> route = player.PlanRoute();
    // The first and last cells of the route are left out: a route of five cells gets tiles at 1, 2
    // and 3. Writing the bound as i + 1 < size() also keeps an empty route from wrapping the
    // unsigned size below zero.
    for (std::size_t i = 1; i + 1 < route.size(); ++i) {
        ASSERT_TRUE(player.Lay(route[i], ScriptedPlayer::SidesOnRoute(route, i))) << "tile " << i;
    }
    OpenShopFrom("ShopButton");
    // Guards the order the test depends on: had the car arrived before the shop opened, the win
    // would not have landed under it.
    ASSERT_FALSE(level().winPopup->activeInHierarchy()) << "the shop opened before the win";
    ASSERT_TRUE(tw.StepUntil([&] { return level().winPopup->activeInHierarchy(); }, 60 * 120));
    // Read from disk before the purchase, so it holds the win alone: 452 + 50 from the claim =
    // 502, plus the coins of this level.
    const int won = Saved().GetInt(PrefKeys::TotalCoins, -1);
    ASSERT_EQ(won, 502 + level().CollectedCoinsThisLevel());

    ShopManager::instance->PurchaseCar("MegaWheels"); // as its buy button would
    DismissPurchase();
    CloseShop();
    // The win popup has waited beneath the shop, and its button is pressed only now, after the
    // purchase changed the balance that the level had booked its win on.
    NextLevel();

    const Preferences disk = Saved();
    EXPECT_EQ(disk.GetInt(PrefKeys::SavedLevel, -1), 2);
    EXPECT_EQ(disk.GetInt(PrefKeys::TotalCoins, -1), won - 300) << "Next took the car's price back";
    // MegaWheels is bit 6, so the stored value is 64 with no other car's bit set.
    EXPECT_EQ(disk.GetInt(PrefKeys::CarPurchaseData, 0), 1 << 6);
    EXPECT_EQ(TextOf("TotalCoinCounter"), std::to_string(won - 300));
}

TEST_F(GameFlow, TheHomeScreensSettingsButtonOpensAPanelThatCloses) {
    // Music starts switched on, so that a single press of the toggle must store 0.
    prefs().SetInt(PrefKeys::Music, 1);
    Launch();
    ClaimTheDailyReward();
    PressOn("HomeCanvas/TopBar/SettingsButton");
    ASSERT_TRUE(Shown("SettingsPanel")) << "the button opens the settings";
    EXPECT_FALSE(Shown("SettingsPanel/Panel/HomeBtn")) << "no way home from the home screen";
    PressOn("SettingsPanel/Panel/MusicToggle");
    EXPECT_EQ(Saved().GetInt(PrefKeys::Music, -1), 0);
    PressOn("SettingsPanel/Panel/ResumeBtn");
    EXPECT_FALSE(Shown("SettingsPanel"));
    EXPECT_EQ(Time::Get().timeScale, 1.0f);
    // Starting a level shows that the closed panel no longer covers the screen: PressOn() aims at
    // a point, and anything left on top of Play would take the press.
    Play();
}

/// What the level shows of a world: the first cell's slab, the island, the water and the view's
/// background beyond it.
struct WorldView {
    // Colours held by value, so a view outlives the scene it was read from and can be compared
    // after other worlds have been loaded.
    Vec4 cell, ground, water, background;
};

class WorldLooks : public GameFlow {
protected:
    // Loads the game scene directly, without splash, home screen or calendar. The world is stored
    // before the load because the level is dressed from that choice. The check on the load is an
    // EXPECT because gtest's ASSERT can't be used in a function that returns a value.
    WorldView PlayWorld(int world) {
        prefs().SetInt(PrefKeys::SelectedWorld, world);
        EXPECT_TRUE(tw.world().LoadSceneNow(content::kSampleGameScene));
        tw.Step(2);
        WorldView view{};
        for (Object* o : tw.world().objects()) {
            // Destroyed and hidden objects are passed over, so the colour comes from a cell that
            // this load shows. Without such a cell the colour stays all zero.
            if (!o->destroyed() && o->activeInHierarchy() && o->tag == "GridCell") {
                view.cell = o->GetComponent<MeshRenderer>()->sharedMaterial->color;
                break;
            }
        }
        view.ground = tw.world().Find("Island")->GetComponent<MeshRenderer>()->sharedMaterial->color;
        view.water = tw.world().Find("Water")->GetComponent<MeshRenderer>()->sharedMaterial->color;
        view.background = tw.world().Find("BoardCamera")->GetComponent<Camera>()->clearColor;
        return view;
    }
};

TEST_F(WorldLooks, EachWorldDressesCellsGroundAndWaterInColoursOfItsOwn) {
    prefs().SetInt(PrefKeys::TutorialCompleted, 1);
    std::vector<WorldView> views;
    for (int world : {0, 1, 2, 3}) {
        // Worlds run from 0 upwards and each adds one view, so views[n] is world n. The inner loop
        // relies on that to compare each world with the ones before it, six pairs in all. The
        // references are taken after the push, which may move the vector's elements.
        views.push_back(PlayWorld(world));
        const WorldView& v = views.back();
        EXPECT_EQ(v.background, v.water) << "world " << world << ": the water meets the background unseen";
        EXPECT_NE(v.cell, v.ground) << "world " << world << ": the board stands out from its island";
        for (int earlier = 0; earlier < world; ++earlier) {
            const WorldView& e = views[static_cast<std::size_t>(earlier)];
            EXPECT_NE(v.cell, e.cell) << "worlds " << earlier << " and " << world;
            EXPECT_NE(v.ground, e.ground) << "worlds " << earlier << " and " << world;
            EXPECT_NE(v.water, e.water) << "worlds " << earlier << " and " << world;
        }
    }
    // The skin stays on the templates between loads; the green island takes its own colours back.
    const WorldView again = PlayWorld(0);
    // Going from world 3 back to world 0 would show a leftover here if a skin changed something
    // that the first world doesn't set again.
    EXPECT_EQ(again.cell, views[0].cell);
    EXPECT_EQ(again.water, views[0].water);
}

/// WCAG relative luminance of an sRGB colour.
float Luminance(Vec4 c) {
    // Undoes the sRGB curve for one channel, linear near black and a power above that, since the
    // weights below apply to linear light. Alpha is not read.
    auto lin = [](float v) { return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * lin(c.x) + 0.7152f * lin(c.y) + 0.0722f * lin(c.z);
}
float Contrast(Vec4 a, Vec4 b) {
    const float la = Luminance(a), lb = Luminance(b);
    // The lighter colour goes on top, so the order of the arguments doesn't matter and the result
    // is at least 1. White on black gives (1 + 0.05) / (0 + 0.05) = 21, and two equal colours give
    // 1.
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

TEST_F(WorldLooks, TheTopBarStaysReadableOverEveryIsland) {
    prefs().SetInt(PrefKeys::TutorialCompleted, 1);
    for (int world : {0, 1, 2, 3}) {
        const WorldView view = PlayWorld(world);
        const Image* band = Shown("TopBar/Band") ? Shown("TopBar/Band")->GetComponent<Image>() : nullptr;
        ASSERT_NE(band, nullptr) << "the top bar has a backdrop";
        // What lies behind the labels: the band over the island, the worst case on a phone held close.
        const float a = band->color.w;
        // Ordinary alpha blending: at an alpha of 0.25 the result is a quarter band and three
        // quarters island. The fourth component is blended too but has no effect, as Luminance()
        // reads the first three.
        const Vec4 behind = a * band->color + (1.0f - a) * view.ground;
        for (const char* label : {"LevelCounter", "LevelCaption", "TotalCoinCounter"}) {
            const Text* text = Shown(label)->GetComponent<Text>();
            // 3:1 is the WCAG minimum for large text. Each label is measured in every world,
            // because the island showing through the band changes with the world.
            EXPECT_GE(Contrast(text->color, behind), 3.0f) << label << " in world " << world;
        }
    }
}

} // namespace
} // namespace eng::testkit
