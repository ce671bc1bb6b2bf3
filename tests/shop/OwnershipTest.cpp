/*
 * Checks the rules that tie item names, item numbers, mask bits and text keys together. Names and
 * numbers convert both ways within one kind, a number is also the bit's position in that kind's
 * purchase mask, and an item counts as owned when its text key reads exactly "1". The last two
 * tests need a TestWorld because those functions work on its preferences; the others are pure
 * calculations.
 */
#include "Scripts/ShopManager/Ownership.h"
#include "engine/core/Preferences.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace eng::testkit {
namespace {

TEST(OwnershipTest, NamesAndNumbersFollowTheItemTable) {
    // The position in each array is the item's number. The loops run to the counts in Ownership,
    // so raising a count means extending the array, or the loop reads past its end.
    const char* cars[] = {"DefaultCar",  "TinyTurbo", "TurboTaxi", "RustyRoller",
                          "RescueRacer", "OldGlory",  "MegaWheels"};
    const char* worlds[] = {"DefaultWorld", "Desert", "Frozen", "Volcano"};
    for (int n = 0; n < Ownership::kCarCount; ++n) {
        EXPECT_STREQ(Ownership::CarName(n), cars[n]);
        EXPECT_EQ(Ownership::CarNumber(cars[n]), n);
        EXPECT_EQ(Ownership::WorldNumber(cars[n]), -1);
    }
    for (int n = 0; n < Ownership::kWorldCount; ++n) {
        EXPECT_STREQ(Ownership::WorldName(n), worlds[n]);
        EXPECT_EQ(Ownership::WorldNumber(worlds[n]), n);
        EXPECT_EQ(Ownership::CarNumber(worlds[n]), -1);
    }
    // A number outside the table gives null, which a caller must check before using it as text.
    EXPECT_EQ(Ownership::CarName(7), nullptr);
    EXPECT_EQ(Ownership::CarName(-1), nullptr);
    EXPECT_EQ(Ownership::WorldName(4), nullptr);
    // Names are compared exactly.
    EXPECT_EQ(Ownership::CarNumber("tinyturbo"), -1);
    EXPECT_EQ(Ownership::CarNumber("TinyTurbo "), -1);
    EXPECT_EQ(Ownership::WorldNumber(""), -1);
}

TEST(OwnershipTest, BitsUseShiftCountsModulo32) {
    EXPECT_EQ(Ownership::WithBit(0, 5), 32);
    EXPECT_EQ(Ownership::WithBit(0, 3), 8);
    // Setting a bit that is already set changes nothing.
    EXPECT_EQ(Ownership::WithBit(2, 1), 2);
    EXPECT_EQ(Ownership::WithBit(0, 33), 2);  // 33 mod 32 = 1
    EXPECT_EQ(Ownership::WithBit(0, -31), 2); // low five bits of -31 are 1
    // Bit 31 is the sign bit of the 32-bit mask, so the result is negative.
    EXPECT_EQ(Ownership::WithBit(0, 31), INT32_MIN);
    EXPECT_TRUE(Ownership::HasBit(126, 6));
    // 126 is binary 1111110, so bit 0 is clear.
    EXPECT_FALSE(Ownership::HasBit(126, 0));
    EXPECT_TRUE(Ownership::HasBit(2, 33));
    EXPECT_TRUE(Ownership::HasBit(-1, 31));

    int all = 0;
    // Starts at 1 because the full purchase mask of 126 leaves out bit 0, the default car.
    for (int n = 1; n < Ownership::kCarCount; ++n) {
        all = Ownership::WithBit(all, n);
    }
    EXPECT_EQ(all, 126);
}

TEST(OwnershipTest, OnlyExactlyOneCountsAsOwned) {
    TestWorld tw;
    Preferences& prefs = tw.engine().prefs();
    EXPECT_FALSE(Ownership::IsOwned("OldGlory")); // missing key reads "0"

    struct Case {
        const char* stored;
        bool owned;
    };
    for (const Case& c : {Case{"1", true}, Case{"true", false}, Case{"01", false}, Case{"0", false},
                          Case{" 1", false}, Case{"1 ", false}, Case{"", false}}) {
        SCOPED_TRACE(c.stored);
        prefs.SetString("OldGlory", c.stored);
        EXPECT_EQ(Ownership::IsOwned("OldGlory"), c.owned);
    }
    // An integer under the key is no text "1".
    prefs.SetInt("OldGlory", 1);
    EXPECT_FALSE(Ownership::IsOwned("OldGlory"));
}

TEST(OwnershipTest, StoreWritersNeverSave) {
    TestWorld tw;
    Preferences& prefs = tw.engine().prefs();
    prefs.SetInt("CarPurchaseData", 2);
    Ownership::SetBit("CarPurchaseData", 5);
    Ownership::MarkOwned("OldGlory");
    // 2 | (1 << 5) = 34: the earlier bit survives the new one.
    EXPECT_EQ(prefs.GetInt("CarPurchaseData", 0), 34);
    EXPECT_TRUE(Ownership::IsOwned("OldGlory"));
    EXPECT_TRUE(Ownership::IsBitSet("CarPurchaseData", 1));

    // A second Preferences on the same path sees just what was written to disk. Neither key is
    // there, so a caller has to save after these writers.
    Preferences onDisk(prefs.Path());
    EXPECT_FALSE(onDisk.HasKey("CarPurchaseData"));
    EXPECT_FALSE(onDisk.HasKey("OldGlory"));
}

} // namespace
} // namespace eng::testkit
