/*
 * Drives the real shop through its purchases and checks everything a sale touches: coins, text
 * key, purchase mask, offer cards, popup, sound and the file on disk. SetUp loads a base scene
 * with the sound service and opens the shop on top, after which a test stores coins or ownership
 * and calls the shop's methods or clicks its buttons. The shop reads the preferences at the time
 * of the call, so tests can change them in between to imitate a grant from elsewhere. One test
 * checks the grid height on its own, and the last one runs the shop over the game scene.
 */
#include "tests/shop/ShopFixture.h"

#include "Scripts/GameMechanism/DailyRewardSystem.h"
#include "Scripts/LevelManager/LevelManager.h"
#include "Scripts/UI/PopupController.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/OpacityGroup.h"
#include "engine/ui/Text.h"

namespace eng::testkit {
namespace {

/// One sellable item: its name, price, kind and number.
struct Sale {
    const char* name;
    // Must match the shop's own price, since the tests pay exactly this sum and expect nothing
    // left.
    int price;
    bool isCar;
    // The bit's position in the mask of its kind and, less one, the slot of its icon and card.
    int number;
};

// The default car and world are left out, as they are not for sale. Bits 1 to 6 of the cars add up
// to 126 and bits 1 to 3 of the worlds to 14.
const Sale kSales[] = {
    {"TinyTurbo", 100, true, 1},   {"TurboTaxi", 100, true, 2}, {"RustyRoller", 150, true, 3},
    {"RescueRacer", 200, true, 4}, {"OldGlory", 250, true, 5},  {"MegaWheels", 300, true, 6},
    {"Desert", 300, false, 1},     {"Frozen", 400, false, 2},   {"Volcano", 500, false, 3},
};

class ShopTest : public ShopFixture {
protected:
    // The sound service has to exist before the shop opens over it. Clearing comes last, so sounds
    // from the opening do not enter a test's counts.
    void SetUp() override {
        LoadBase(kBareScene);
        OpenShop();
        ClearSounds();
    }

    void Buy(const Sale& s) {
        if (s.isCar) {
            shop().PurchaseCar(s.name);
        } else {
            shop().PurchaseWorld(s.name);
        }
    }
    const char* MaskKey(const Sale& s) { return s.isCar ? "CarPurchaseData" : "WorldPurchaseData"; }
    // The arrays are built on each call, so the result is right even after the shop was closed and
    // opened again. Their order must follow the item numbers.
    Object* SaleCard(const Sale& s) {
        return s.isCar ? std::array{shop().tinyTurbo,   shop().turboTaxi, shop().rustyRoller,
                                    shop().rescueRacer, shop().oldGlory,  shop().megaWheels}[s.number - 1]
                             .get()
                       : std::array{shop().desert, shop().frozen, shop().volcano}[s.number - 1].get();
    }
    // The default item has no icon, so number 1 sits in slot 0.
    SpritePtr Icon(const Sale& s) {
        return (s.isCar ? shop().carIcon : shop().environmentIcon).at(static_cast<std::size_t>(s.number - 1));
    }
    Object* Find(const char* path) { return tw.world().Find("ShopCanvas")->Find(path); }

    // Paths start below the shop canvas. Going through the button also tests which item the scene
    // bound to it.
    void Click(const std::string& path) {
        Object* o = tw.world().Find("ShopCanvas")->Find(path);
        ASSERT_NE(o, nullptr) << path;
        ASSERT_TRUE(o->GetComponent<Button>()->Click()) << path;
    }
};

TEST_F(ShopTest, StartShowsTheStoredBalanceAndTheWholeOffer) {
    EXPECT_EQ(shop().coinBalanceText->text, "0");
    for (const Sale& s : kSales) {
        EXPECT_TRUE(SaleCard(s)->activeSelf()) << s.name;
    }
    EXPECT_EQ(ShopManager::instance.get(), &shop());
    EXPECT_EQ(shop().carIcon.size(), 6u);
    EXPECT_EQ(shop().environmentIcon.size(), 3u);
    EXPECT_EQ(shop().tokenIcon.size(), 2u);
}

TEST_F(ShopTest, EachItemIsPaidExactlyAndRefusedOneCoinShort) {
    // The test keeps its own masks and compares them after each sale, so a purchase that drops an
    // earlier bit or sets one in the other kind's mask fails at once.
    int carMask = 0;
    int worldMask = 0;
    for (const Sale& s : kSales) {
        SCOPED_TRACE(s.name);
        // One coin short: 99 for the first car. Nothing may change, and not even an empty text key
        // may appear.
        SetCoins(s.price - 1);
        Buy(s);
        EXPECT_TRUE(tw.log().Has(LogLevel::Info, "not enough coins"));
        EXPECT_EQ(Coins(), s.price - 1);
        EXPECT_FALSE(prefs().HasKey(s.name));
        EXPECT_EQ(prefs().GetInt(MaskKey(s), 0), s.isCar ? carMask : worldMask);
        EXPECT_FALSE(shop().itemPurchasePopup->activeSelf());
        EXPECT_EQ(Played("ItemUnlockedSound"), 0);
        // Clears the refusal's message, so the check after the paid purchase sees only what that
        // purchase logged.
        tw.log().Clear();

        SetCoins(s.price);
        Buy(s);
        (s.isCar ? carMask : worldMask) |= 1 << s.number;
        EXPECT_EQ(Coins(), 0);
        EXPECT_EQ(shop().currentCoinBalance, 0);
        EXPECT_EQ(shop().coinBalanceText->text, "0");
        EXPECT_EQ(prefs().GetString(s.name, "0"), "1");
        // After TinyTurbo and TurboTaxi the expected car mask is 2 | 4 = 6.
        EXPECT_EQ(prefs().GetInt(MaskKey(s), 0), s.isCar ? carMask : worldMask);
        EXPECT_FALSE(SaleCard(s)->activeSelf());
        EXPECT_TRUE(shop().itemPurchasePopup->activeSelf());
        EXPECT_EQ(shop().itemPurchasePopupIcon->sprite, Icon(s));
        EXPECT_EQ(Played("ItemUnlockedSound"), 1);
        EXPECT_FALSE(tw.log().Contains("not enough coins"));

        // All of it reached the disk.
        Preferences disk = Saved();
        // The fallback of -1 tells a saved balance of 0 from one that was never saved.
        EXPECT_EQ(disk.GetInt("TotalCoins", -1), 0);
        EXPECT_EQ(disk.GetString(s.name, "0"), "1");
        EXPECT_EQ(disk.GetInt(MaskKey(s), 0), s.isCar ? carMask : worldMask);

        // The popup is put away by hand, or the next item's refusal check would find it still
        // open.
        shop().itemPurchasePopup->SetActive(false);
        ClearSounds();
    }
    EXPECT_EQ(carMask, 126);
    EXPECT_EQ(worldMask, 14);
    // Both sections disappear once their last card is sold.
    EXPECT_FALSE(shop().carPacks->activeSelf());
    EXPECT_FALSE(shop().environmentPacks->activeSelf());
}

TEST_F(ShopTest, APaymentRefreshesTheHomeCoinLabelWhenACalendarIsLive) {
    // A stand-in for the home screen: the calendar's coin label, its object never shown.
    Object& home = tw.world().CreateObject("Home");
    // Hidden before the component is added, so the calendar does not start up by itself. The test
    // gives it a label and sets the instance by hand.
    home.SetActive(false);
    auto& calendar = home.AddComponent<DailyRewardSystem>();
    Text& label = tw.world().CreateObject("CoinLabel").AddComponent<Text>();
    calendar.SetHomeScreen(&label, nullptr, nullptr, nullptr);
    DailyRewardSystem::instance = &calendar;

    // 130 - 100 = 30, which is too little for the second car at 100.
    SetCoins(130);
    shop().PurchaseCar("TinyTurbo");
    EXPECT_EQ(label.text, "30");
    shop().PurchaseCar("TurboTaxi"); // refused: the label is left alone
    EXPECT_EQ(label.text, "30");
    // Blanking the label proves that the "0" is written by the token sale, whose price of 15 uses
    // up the balance.
    label.text = "";
    SetCoins(15);
    shop().PurchaseTokePack("Slowdown");
    EXPECT_EQ(label.text, "0");
    // The static must not keep pointing at a calendar that goes away with this test's world.
    DailyRewardSystem::instance = nullptr;
}

TEST_F(ShopTest, ATooLowBalanceShowsTheToast) {
    SetCoins(99);
    shop().PurchaseCar("TinyTurbo");
    // Gives the toast time to appear; any opacity above 0.9 passes, so no exact moment of the fade
    // matters.
    tw.Advance(0.3f);
    EXPECT_GT(shop().warningPopup->cg->alpha, 0.9f);
    EXPECT_EQ(Find("WarningToast/Text")->GetComponent<Text>()->text, "Not enough coins");
    // A refused purchase saves nothing, so the coins set above exist in memory alone.
    EXPECT_FALSE(Saved().HasKey("TotalCoins"));
}

TEST_F(ShopTest, AnOwnedItemIsNeitherChargedNorShown) {
    // Writing the key does not change the cards by itself; UpdateUI has to read it again.
    prefs().SetString("OldGlory", "1");
    prefs().SetString("Frozen", "1");
    shop().UpdateUI();
    EXPECT_FALSE(shop().oldGlory->activeSelf());
    EXPECT_FALSE(shop().frozen->activeSelf());

    // 1000 coins would cover both items (250 + 400), so an unchanged balance cannot come from a
    // lack of money.
    SetCoins(1000);
    shop().PurchaseCar("OldGlory");
    shop().PurchaseWorld("Frozen");
    EXPECT_EQ(Coins(), 1000);
    // Ownership is not copied from the text key back into the mask.
    EXPECT_EQ(prefs().GetInt("CarPurchaseData", 0), 0);
    EXPECT_EQ(prefs().GetInt("WorldPurchaseData", 0), 0);
    EXPECT_FALSE(shop().itemPurchasePopup->activeSelf());
    EXPECT_EQ(Played("ItemUnlockedSound"), 0);
}

TEST_F(ShopTest, AnItemWhoseBitAloneIsSetIsOwnedAndNeverCharged) {
    // A reward or the server merge sets the bit while the shop is open; no card has refreshed since.
    prefs().SetInt("CarPurchaseData", 2);
    prefs().SetInt("WorldPurchaseData", 8);
    SetCoins(1000);
    // No UpdateUI runs before this, so the card is still on offer. The purchase itself must notice
    // the bit, write the key and hide the card instead of charging.
    shop().PurchaseCar("TinyTurbo");
    shop().PurchaseWorld("Volcano");
    EXPECT_EQ(Coins(), 1000);
    EXPECT_FALSE(shop().itemPurchasePopup->activeSelf());
    EXPECT_EQ(Played("ItemUnlockedSound"), 0);
    // The text keys are in step again, on disk, and the offer no longer shows the two items.
    EXPECT_EQ(Saved().GetString("TinyTurbo", "0"), "1");
    EXPECT_EQ(Saved().GetString("Volcano", "0"), "1");
    EXPECT_FALSE(shop().tinyTurbo->activeSelf());
    EXPECT_FALSE(shop().volcano->activeSelf());
    EXPECT_TRUE(shop().turboTaxi->activeSelf());
    EXPECT_EQ(prefs().GetInt("CarPurchaseData", 0), 2);
    EXPECT_EQ(prefs().GetInt("WorldPurchaseData", 0), 8);
}

TEST_F(ShopTest, OpeningBringsTheTextKeysIntoStepWithTheBitsAndHidesThoseItems) {
    // The rewards of a day away from the shop set bits alone; the shop opens again afterwards.
    shop().CloseShopScene();
    tw.Step(2);
    ASSERT_EQ(Shop(), nullptr);
    prefs().SetInt("CarPurchaseData", 126);
    // Binary 10 is bit 1, the desert. Two worlds remain on offer, so their section stays while the
    // car section closes.
    prefs().SetInt("WorldPurchaseData", 0b10);
    OpenShop();
    for (const Sale& s : kSales) {
        const bool owned = s.isCar || s.number == 1;
        EXPECT_EQ(SaleCard(s)->activeSelf(), !owned) << s.name;
        // Read from disk, so the opening must also have saved the keys it brought into step. A key
        // that was not written reads as the fallback "0".
        EXPECT_EQ(Saved().GetString(s.name, "0"), owned ? "1" : "0") << s.name;
    }
    EXPECT_FALSE(shop().carPacks->activeSelf());
    EXPECT_TRUE(shop().environmentPacks->activeSelf());
}

TEST_F(ShopTest, ArgumentsOutsideTheTableDoNothing) {
    // Enough coins for any single item, so the name alone decides.
    SetCoins(1000);
    for (const char* name : {"shuffle", "slowdown", "SHUFFLE", "Shuffle ", "", "DefaultCar", "DefaultWorld",
                             "tinyturbo", "Desert", "TinyTurbo"}) {
        shop().PurchaseTokePack(name);
    }
    // Each kind only sells its own rows: a world is no car and a car no world.
    for (const char* name : {"DefaultCar", "tinyturbo", "Desert", "", "Car1"}) {
        shop().PurchaseCar(name);
    }
    for (const char* name : {"DefaultWorld", "desert", "TinyTurbo", "", "World1"}) {
        shop().PurchaseWorld(name);
    }
    EXPECT_EQ(Coins(), 1000);
    EXPECT_EQ(prefs().GetInt("ShuffleTokens", 0), 0);
    EXPECT_EQ(prefs().GetInt("SlowdownTokens", 0), 0);
    EXPECT_EQ(prefs().GetInt("CarPurchaseData", 0), 0);
    EXPECT_EQ(prefs().GetInt("WorldPurchaseData", 0), 0);
    EXPECT_FALSE(prefs().HasKey("DefaultCar"));
    EXPECT_FALSE(shop().tokenPurchasePopup->activeSelf());
    EXPECT_FALSE(shop().itemPurchasePopup->activeSelf());
    EXPECT_EQ(Played("TokenPurchaseSound") + Played("ItemUnlockedSound"), 0);
    // Not even "not enough coins" is logged: an unknown name ends the call without a refusal
    // message.
    EXPECT_TRUE(tw.log().Lines().empty());
}

TEST_F(ShopTest, TokenPacksAddFifteenWhateverTheyCost) {
    struct Case {
        const char* type;
        const char* key;
        // The icon list runs the other way round from the cases below: slot 0 is Slowdown and slot
        // 1 Shuffle.
        int iconIndex;
    };
    // By default a pack costs 15 coins and holds 15 tokens. Other prices show that the two numbers
    // are independent, and 20 + 7 = 27 spends the balance exactly.
    shop().shuffleTokenPackPrice = 20;
    shop().slowdownTokenPackPrice = 7;
    // Starting from 3 shows that the pack is added to the count, giving 18, and does not replace
    // it.
    prefs().SetInt("SlowdownTokens", 3);
    SetCoins(27);
    for (const Case& c : {Case{"Shuffle", "ShuffleTokens", 1}, Case{"Slowdown", "SlowdownTokens", 0}}) {
        SCOPED_TRACE(c.type);
        const int before = prefs().GetInt(c.key, 0);
        shop().PurchaseTokePack(c.type);
        EXPECT_EQ(prefs().GetInt(c.key, 0), before + 15);
        EXPECT_EQ(Saved().GetInt(c.key, 0), before + 15);
        EXPECT_TRUE(shop().tokenPurchasePopup->activeSelf());
        EXPECT_EQ(shop().tokenPurchasePopupText->text, "15 Token Added");
        EXPECT_EQ(shop().tokenPurchasePopupIcon->sprite,
                  shop().tokenIcon[static_cast<std::size_t>(c.iconIndex)]);
        EXPECT_EQ(Played("TokenPurchaseSound"), 1);
        shop().tokenPurchasePopup->SetActive(false);
        ClearSounds();
    }
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(shop().coinBalanceText->text, "0");

    // Broke now: nothing more is added.
    shop().PurchaseTokePack("Shuffle");
    EXPECT_EQ(prefs().GetInt("ShuffleTokens", 0), 15);
    EXPECT_FALSE(shop().tokenPurchasePopup->activeSelf());
}

TEST_F(ShopTest, ATokenCountAtTheTopStaysThereAndAPackThatWouldAddNothingIsNotSold) {
    struct Case {
        const char* pack;
        const char* key;
        int tokens;
        bool sold;
    };
    // From INT32_MAX - 5 there is room for 5 of the 15 tokens, so the sale goes through and the
    // count stops at the maximum. At the maximum itself the coins stay.
    const Case cases[] = {
        {"Shuffle", "ShuffleTokens", INT32_MAX - 5, true}, // the rest of the pack is lost, not wrapped
        {"Shuffle", "ShuffleTokens", INT32_MAX, false},
        {"Slowdown", "SlowdownTokens", INT32_MAX, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pack) + " at " + std::to_string(c.tokens));
        prefs().SetInt(c.key, c.tokens);
        SetCoins(15);
        // The checks below read the disk, and a refused sale writes nothing there. Without this
        // save they would see the values of the previous case.
        ASSERT_TRUE(prefs().Save());
        shop().tokenPurchasePopup->SetActive(false);
        shop().PurchaseTokePack(c.pack);
        EXPECT_EQ(Saved().GetInt(c.key, 0), INT32_MAX);
        EXPECT_EQ(Saved().GetInt("TotalCoins", -1), c.sold ? 0 : 15);
        EXPECT_EQ(shop().tokenPurchasePopup->activeSelf(), c.sold);
    }
}

TEST_F(ShopTest, PaymentReadsTheBalanceStoredNow) {
    SetCoins(500);
    shop().UpdateUI();
    ASSERT_EQ(shop().coinBalanceText->text, "500");
    // The server merge lands while the shop is open.
    SetCoins(120);
    shop().PurchaseCar("TinyTurbo");
    EXPECT_EQ(Coins(), 20);
    EXPECT_EQ(shop().coinBalanceText->text, "20");

    SetCoins(90); // below the next price; the label still shows 20
    shop().PurchaseCar("TurboTaxi");
    EXPECT_EQ(Coins(), 90);
    EXPECT_FALSE(Ownership::IsOwned("TurboTaxi"));
}

TEST_F(ShopTest, EveryBuyButtonPassesItsOwnItem) {
    // The whole offer costs 2300 coins and the two packs 30 more, so no click can fail for want of
    // money.
    SetCoins(100000);
    for (const Sale& s : kSales) {
        const std::string path = s.isCar ? std::string("CarPacks/CarsContent/") + s.name + "/BuyButton"
                                         : std::string("EnvironmentPacks/Row/") + s.name + "/BuyButton";
        Click(path);
        // A button bound to another item would leave this key unset.
        EXPECT_EQ(prefs().GetString(s.name, "0"), "1") << s.name;
    }
    EXPECT_EQ(prefs().GetInt("CarPurchaseData", 0), 126);
    EXPECT_EQ(prefs().GetInt("WorldPurchaseData", 0), 14);

    Click("TokenPacks/ShufflePack/BuyButton");
    Click("TokenPacks/SlowdownPack/BuyButton");
    EXPECT_EQ(prefs().GetInt("ShuffleTokens", 0), 15);
    EXPECT_EQ(prefs().GetInt("SlowdownTokens", 0), 15);

    // The popup's OK hides it again, with the shop's click.
    ClearSounds();
    Click("TokenPurchasePopup/Panel/OkButton");
    EXPECT_FALSE(shop().tokenPurchasePopup->activeSelf());
    EXPECT_EQ(Played("ButtonSound"), 1);
}

TEST_F(ShopTest, TheCarGridFitsTheCardsStillOnOffer) {
    const GridLayout& grid = *shop().carsGrid;
    // Height of the rows, plus the padding above and below, plus one gap between neighbouring
    // rows. The max keeps zero rows from giving a negative gap.
    auto expected = [&](int rows) {
        return grid.cellSize.y * static_cast<float>(rows) + grid.padding.top + grid.padding.bottom +
               grid.spacing.y * static_cast<float>(std::max(0, rows - 1));
    };
    ASSERT_EQ(shop().carsColumns, 2);
    // Six cards in two columns make three rows.
    EXPECT_FLOAT_EQ(shop().carsContent->Size().y, expected(3));

    SetCoins(100);
    shop().PurchaseCar("TinyTurbo"); // five cards left: still three rows
    EXPECT_FLOAT_EQ(shop().carsContent->Size().y, expected(3));
    SetCoins(100);
    shop().PurchaseCar("TurboTaxi"); // four: two rows
    EXPECT_FLOAT_EQ(shop().carsContent->Size().y, expected(2));

    for (const char* name : {"RustyRoller", "RescueRacer", "OldGlory"}) {
        // Written past the shop, so the height follows after UpdateUI. Of the four remaining cards
        // just MegaWheels is left: one row.
        prefs().SetString(name, "1");
    }
    shop().UpdateUI();
    EXPECT_FLOAT_EQ(shop().carsContent->Size().y, expected(1));
    EXPECT_TRUE(shop().carPacks->activeSelf());

    SetCoins(300);
    shop().PurchaseCar("MegaWheels"); // the sixth car closes the section
    EXPECT_FALSE(shop().carPacks->activeSelf());
    // With no card left, the height shrinks to the padding.
    EXPECT_FLOAT_EQ(shop().carsContent->Size().y, grid.padding.top + grid.padding.bottom);
}

TEST(ShopLayoutTest, FitHeightCountsChildrenShownThemselves) {
    TestWorld tw;
    Object& root = tw.world().CreateObject("Root");
    auto& content = root.AddComponent<RectTransform>();
    // A local grid attached to no object; the method needs nothing but its numbers. Top and bottom
    // padding add up to 7.
    GridLayout grid;
    grid.cellSize = Vec2(100.0f, 50.0f);
    grid.spacing = Vec2(0.0f, 10.0f);
    grid.padding = RectOffset{0.0f, 0.0f, 3.0f, 4.0f};
    for (int i = 0; i < 5; ++i) {
        tw.world().CreateObject("Card", &root);
    }
    // A hidden parent does not hide the children from the count: each child's own flag counts.
    root.SetActive(false);
    // Five cards in two columns fill three rows, the last one half: 150 + 7 + 20 = 177.
    ShopManager::FitHeightToRows(content, grid, 2);
    EXPECT_FLOAT_EQ(content.sizeDelta.y, 3 * 50.0f + 7.0f + 2 * 10.0f);

    root.children()[0]->SetActive(false);
    ShopManager::FitHeightToRows(content, grid, 4); // four shown in four columns: one row
    EXPECT_FLOAT_EQ(content.sizeDelta.y, 50.0f + 7.0f);
    // No column count below one: a zero would divide by zero.
    ShopManager::FitHeightToRows(content, grid, 0);
    // Zero columns count as one, so the four shown cards stack into four rows: 200 + 7 + 30 = 237.
    EXPECT_FLOAT_EQ(content.sizeDelta.y, 4 * 50.0f + 7.0f + 3 * 10.0f);
}

TEST_F(ShopTest, ClosingWithoutItemCardsUnloadsOnly) {
    ASSERT_TRUE(tw.world().IsSceneLoaded("Shop"));
    // The bare scene has no card manager, so the close has nobody to refresh and must still unload
    // the shop. Afterwards shop() would dereference null, so the test uses Shop().
    shop().CloseShopScene();
    tw.Step();
    EXPECT_FALSE(tw.world().IsSceneLoaded("Shop"));
    EXPECT_TRUE(tw.world().IsSceneLoaded(kBareScene));
    EXPECT_EQ(Shop(), nullptr);
    EXPECT_FALSE(ShopManager::instance);
}

TEST_F(ShopTest, TheCloseButtonClicksAndCloses) {
    Click("CloseButton");
    // Checked before the step: the click sounds at once, while the unloading is looked for after
    // it.
    EXPECT_EQ(Played("ButtonSound"), 1);
    tw.Step();
    EXPECT_FALSE(tw.world().IsSceneLoaded("Shop"));
}

TEST_F(ShopTest, AShopOpenedAgainClaimsTheInstance) {
    // The first shop must be gone before the second opens, so that the static instance can pass to
    // the new one.
    shop().CloseShopScene();
    tw.Step();
    OpenShop();
    EXPECT_EQ(ShopManager::instance.get(), Shop());
}

/// The shop over the game scene, opened by the game's own shop button.
TEST(ShopOverGameTest, APurchaseCompletesAndTheGameSceneStays) {
    // This test runs without the fixture, so it clears the static itself.
    ShopManager::instance = nullptr;
    TestWorld tw;
    content::RegisterGameScenes(tw.world());
    ASSERT_TRUE(tw.world().LoadSceneNow(content::kSampleGameScene));
    tw.Step(3);
    // Stored before the shop opens, because the label shows the balance read at its start.
    tw.engine().prefs().SetInt("TotalCoins", 160);
    LevelManager::Instance->OpenShop();
    tw.Step(2);
    ShopManager* shop = tw.world().FindObjectOfType<ShopManager>();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->coinBalanceText->text, "160");
    shop->PurchaseCar("RustyRoller");
    // 160 - 150 = 10, and car 3 sets bit 3, which is 8.
    EXPECT_EQ(tw.engine().prefs().GetInt("TotalCoins", 0), 10);
    EXPECT_EQ(tw.engine().prefs().GetInt("CarPurchaseData", 0), 8);
    shop->CloseShopScene();
    tw.Step();
    EXPECT_FALSE(tw.world().IsSceneLoaded("Shop"));
    // Closing may remove just the shop; the game scene below it must still be loaded.
    EXPECT_TRUE(tw.world().IsSceneLoaded(content::kSampleGameScene));
}

} // namespace
} // namespace eng::testkit
