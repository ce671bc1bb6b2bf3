/*
 * Checks the item cards of the home screen against stored ownership and selection. Most tests
 * write purchase masks, text keys or a selection first, then Load builds the card scene, whose
 * manager refreshes the cards, and ExpectLook compares every visible part with one of three looks.
 * Ownership flows from a mask bit to a text key and from there to the card, and only during a
 * refresh. Later tests click buttons, remove the manager or open the shop over the cards to see
 * when such a refresh happens.
 */
#include "tests/shop/ShopFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace eng::testkit {
namespace {

enum class Look { Locked, Owned, Selected };

const char* Name(Look l) {
    return l == Look::Locked ? "locked" : l == Look::Owned ? "owned" : "selected";
}

class ItemCardTest : public ShopFixture {
protected:
    // The fixture's cards(), CarCard() and WorldCard() read through the manager's Instance, so it
    // has to exist before a test goes on.
    void Load() {
        LoadBase(kCardScene);
        ASSERT_TRUE(CustomizableManager::Instance);
    }

    /// Checks every element of a card's look against one row of the look table.
    void ExpectLook(const Customizable& card, Look look) {
        SCOPED_TRACE(card.itemName + " should look " + Name(look));
        const bool owned = look != Look::Locked;
        const bool selected = look == Look::Selected;
        EXPECT_EQ(card.icon->color, owned ? Customizable::kOwnedTint : Customizable::kLockedTint);
        // The background is compared for owned cards alone. A locked card keeps its authored
        // colour, which the fresh install test checks separately.
        if (owned) {
            EXPECT_EQ(card.background->color, card.backgroundColor);
        }
        EXPECT_EQ(card.lockIcon->activeSelf(), !owned);
        EXPECT_EQ(card.selectButton->activeSelf(), owned);
        EXPECT_EQ(card.shopButton->activeSelf(), !owned);
        EXPECT_EQ(card.checkmark->activeSelf(), selected);
        EXPECT_EQ(card.backgroundEffect->activeSelf(), selected);
    }
    // Presses the button component instead of calling the card's method, so the wiring made by the
    // scene is tested too.
    void Click(const eng::Ref<Object>& button) { ASSERT_TRUE(button->GetComponent<Button>()->Click()); }
};

TEST_F(ItemCardTest, FreshInstallOwnsAndSelectsTheDefaults) {
    Load();
    EXPECT_EQ(prefs().GetString("DefaultCar", "0"), "1");
    EXPECT_EQ(prefs().GetString("DefaultWorld", "0"), "1");
    // Saved() reads the file on disk, so this shows that the refresh saved the default items and
    // did not just set them in memory.
    EXPECT_EQ(Saved().GetString("DefaultCar", "0"), "1");
    ExpectLook(CarCard(0), Look::Selected);
    ExpectLook(WorldCard(0), Look::Selected);
    for (int n = 1; n < 7; ++n) {
        ExpectLook(CarCard(n), Look::Locked);
        // A refresh writes no key for a locked card, not even "0".
        EXPECT_FALSE(prefs().HasKey(CarCard(n).itemName));
    }
    for (int n = 1; n < 4; ++n) {
        ExpectLook(WorldCard(n), Look::Locked);
    }
    // A locked card keeps its background as authored.
    EXPECT_NE(CarCard(1).background->color, CarCard(1).backgroundColor);
}

TEST_F(ItemCardTest, CardsCarryTheItemTable) {
    Load();
    ASSERT_EQ(cards().carItems.size(), 7u);
    ASSERT_EQ(cards().worldItems.size(), 4u);
    for (int n = 0; n < 7; ++n) {
        EXPECT_EQ(CarCard(n).itemName, Ownership::CarName(n));
        EXPECT_EQ(CarCard(n).itemNumber, n);
        EXPECT_TRUE(CarCard(n).isCar);
    }
    for (int n = 0; n < 4; ++n) {
        EXPECT_EQ(WorldCard(n).itemName, Ownership::WorldName(n));
        EXPECT_EQ(WorldCard(n).itemNumber, n);
        EXPECT_FALSE(WorldCard(n).isCar);
    }
}

TEST_F(ItemCardTest, ARefreshCopiesSetBitsIntoTheTextKeys) {
    // Bit n stands for item n: 2 is 1 << 1, car 1 (TinyTurbo), and 8 is 1 << 3, world 3 (Volcano).
    prefs().SetInt("CarPurchaseData", 2);
    prefs().SetInt("WorldPurchaseData", 8);
    Load();
    EXPECT_EQ(Saved().GetString("TinyTurbo", "0"), "1");
    EXPECT_EQ(Saved().GetString("Volcano", "0"), "1");
    ExpectLook(CarCard(1), Look::Owned);
    ExpectLook(WorldCard(3), Look::Owned);
    ExpectLook(CarCard(2), Look::Locked);

    // The server merge grants every car while the cards show: nothing changes until a refresh.
    prefs().SetInt("CarPurchaseData", 126);
    tw.Step(3);
    ExpectLook(CarCard(6), Look::Locked);
    EXPECT_FALSE(prefs().HasKey("MegaWheels"));
    cards().UpdateList();
    for (int n = 1; n < 7; ++n) {
        EXPECT_EQ(prefs().GetString(Ownership::CarName(n), "0"), "1") << n;
        ExpectLook(CarCard(n), Look::Owned);
    }
}

TEST_F(ItemCardTest, ATextKeyAloneKeepsACardOwned) {
    // The text must be exactly "1". "true" does not count, so the desert stays locked.
    prefs().SetString("RustyRoller", "1");
    prefs().SetString("Desert", "true");
    Load();
    ExpectLook(CarCard(3), Look::Owned);
    ExpectLook(WorldCard(1), Look::Locked);
    EXPECT_EQ(prefs().GetInt("CarPurchaseData", 0), 0); // nothing copies a key into a mask
}

TEST_F(ItemCardTest, SelectingMovesTheMarksWithinItsKindOnly) {
    // The masks grant cars 1 and 6 and world 1, so the clicks below land on owned cards with a
    // visible select button.
    prefs().SetInt("CarPurchaseData", 2 | 64);
    prefs().SetInt("WorldPurchaseData", 2);
    Load();
    // Loading already played a sound, so the counts start afresh here.
    ClearSounds();

    Click(CarCard(1).selectButton);
    // The fallback of -1 keeps a missing key from passing as car 0.
    EXPECT_EQ(prefs().GetInt("SelectedCar", -1), 1);
    EXPECT_EQ(Saved().GetInt("SelectedCar", -1), 1);
    EXPECT_EQ(Played("CustomizationSound"), 1);
    ExpectLook(CarCard(1), Look::Selected);
    ExpectLook(CarCard(0), Look::Owned);
    ExpectLook(WorldCard(0), Look::Selected); // the world cards keep theirs

    Click(CarCard(6).selectButton);
    EXPECT_EQ(prefs().GetInt("SelectedCar", -1), 6);
    ExpectLook(CarCard(1), Look::Owned);
    ExpectLook(CarCard(6), Look::Selected);

    Click(WorldCard(1).selectButton);
    EXPECT_EQ(prefs().GetInt("SelectedWorld", -1), 1);
    ExpectLook(WorldCard(0), Look::Owned);
    ExpectLook(CarCard(6), Look::Selected);

    Click(CarCard(0).selectButton);
    EXPECT_EQ(prefs().GetInt("SelectedCar", -1), 0);
    ExpectLook(CarCard(0), Look::Selected);
}

TEST_F(ItemCardTest, ASelectionMatchingNoCardMarksNone) {
    // No card has number 9. Car 0 is owned through its text key and cars 1 to 6 through the mask,
    // so all seven show as owned and none as selected.
    prefs().SetInt("SelectedCar", 9);
    prefs().SetInt("CarPurchaseData", 126);
    Load();
    for (int n = 0; n < 7; ++n) {
        ExpectLook(CarCard(n), Look::Owned);
    }
}

TEST_F(ItemCardTest, WithoutAManagerASelectionIsStillStoredAndShown) {
    prefs().SetInt("CarPurchaseData", 2);
    Load();
    // CarCard() goes through the manager, so both references are taken before it is destroyed.
    Customizable& defaultCar = CarCard(0);
    Customizable& tinyTurbo = CarCard(1);
    tw.world().Destroy(cards());
    ASSERT_FALSE(CustomizableManager::Instance);
    tinyTurbo.SelectItem();
    EXPECT_EQ(prefs().GetInt("SelectedCar", -1), 1);
    ExpectLook(tinyTurbo, Look::Selected);
    ExpectLook(defaultCar, Look::Selected); // its marks wait for its next refresh
}

TEST_F(ItemCardTest, ASecondManagerRemovesItself) {
    Load();
    CustomizableManager* first = CustomizableManager::Instance.get();
    Object& extra = tw.world().CreateObject("ExtraCards");
    extra.AddComponent<CustomizableManager>();
    EXPECT_TRUE(extra.destroyed());
    EXPECT_EQ(CustomizableManager::Instance.get(), first);
}

TEST_F(ItemCardTest, ALockedCardOpensTheShopAndTheCloseRefreshesEveryCard) {
    Load();
    EXPECT_EQ(Played("ButtonSound"), 1); // the manager's start
    ClearSounds();

    Click(CarCard(2).shopButton);
    EXPECT_EQ(Played("ButtonSound"), 1);
    tw.Step(2);
    ASSERT_TRUE(tw.world().IsSceneLoaded("Shop"));
    ASSERT_NE(Shop(), nullptr);
    EXPECT_TRUE(tw.world().IsSceneLoaded(kCardScene));

    // 100 coins is exactly the price of this car.
    SetCoins(100);
    shop().PurchaseCar("TurboTaxi");
    // 4 is 1 << 2, world 2 (Frozen).
    prefs().SetInt("WorldPurchaseData", 4); // a grant that lands while the shop is open
    ExpectLook(CarCard(2), Look::Locked);

    ClearSounds();
    shop().CloseShopScene();
    // No step runs between the close and these checks: the cards refresh inside the call, while
    // the scene is checked for unloading only after the next step.
    ExpectLook(CarCard(2), Look::Owned);
    ExpectLook(WorldCard(2), Look::Owned);
    EXPECT_EQ(prefs().GetString("Frozen", "0"), "1");
    EXPECT_EQ(Played("ButtonSound"), 0); // the manager clicks only when it starts
    tw.Step();
    EXPECT_FALSE(tw.world().IsSceneLoaded("Shop"));
}

} // namespace
} // namespace eng::testkit
