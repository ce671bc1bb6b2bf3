/*
 * Guards the names under which preferences are stored. Two constants with the same spelling would
 * share one entry and overwrite each other, so all the listed ones must differ. The test also
 * fixes the order of the car and world names, which are looked up by item number.
 */
#include "Scripts/LevelManager/PrefKeys.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

TEST(PrefKeys, EveryKeyIsDistinctAndTheItemTablesFollowTheItemNumbers) {
    // Kept by hand: a new constant must be added here, or a clash with it goes unnoticed.
    const char* keys[] = {
        PrefKeys::SavedLevel,
        PrefKeys::TotalCoins,
        PrefKeys::ShuffleTokens,
        PrefKeys::SlowdownTokens,
        PrefKeys::Life,
        PrefKeys::CarPurchaseData,
        PrefKeys::WorldPurchaseData,
        PrefKeys::SelectedCar,
        PrefKeys::SelectedWorld,
        PrefKeys::WinStreak,
        PrefKeys::HasStreakFreeze,
        PrefKeys::DailyRewardDay,
        PrefKeys::CarUnlocked,
        PrefKeys::EnvironmentUnlocked,
        PrefKeys::TutorialCompleted,
        PrefKeys::Sound,
        PrefKeys::Music,
        PrefKeys::Vibration,
        PrefKeys::LastClaimDate,
        PrefKeys::UserEmail,
        PrefKeys::CurrentVersion,
        PrefKeys::IsUserLoggedIn,
        PrefKeys::UnlimitedLife,
        PrefKeys::SyncedSavedLevel,
        PrefKeys::SyncedTotalCoins,
        PrefKeys::SyncedShuffleTokens,
        PrefKeys::SyncedSlowdownTokens,
        PrefKeys::SyncedLife,
        PrefKeys::SyncedCarPurchaseData,
        PrefKeys::SyncedWorldPurchaseData,
        PrefKeys::SyncedUnlimitedLife,
        PrefKeys::DefaultCar,
        PrefKeys::TinyTurbo,
        PrefKeys::TurboTaxi,
        PrefKeys::RustyRoller,
        PrefKeys::RescueRacer,
        PrefKeys::OldGlory,
        PrefKeys::MegaWheels,
        PrefKeys::DefaultWorld,
        PrefKeys::Desert,
        PrefKeys::Frozen,
        PrefKeys::Volcano,
    };
    // std::string compares the text, where a set of pointers would compare addresses. One repeated
    // spelling makes the set smaller than the array.
    std::set<std::string> distinct(std::begin(keys), std::end(keys));
    EXPECT_EQ(distinct.size(), std::size(keys));
    // Begins with a small letter; changing that would leave values stored under this key unread.
    EXPECT_STREQ(PrefKeys::IsUserLoggedIn, "isUserLoggedIn");

    // Written as literals, so a rename or a new order in the header fails here: CarItems[2] must
    // stay "TurboTaxi".
    const std::string cars[] = {"DefaultCar",  "TinyTurbo", "TurboTaxi", "RustyRoller",
                                "RescueRacer", "OldGlory",  "MegaWheels"};
    const std::string worlds[] = {"DefaultWorld", "Desert", "Frozen", "Volcano"};
    // Fatal on purpose, as the loops below index both tables with one bound.
    ASSERT_EQ(PrefKeys::CarItems.size(), std::size(cars));
    ASSERT_EQ(PrefKeys::WorldItems.size(), std::size(worlds));
    for (std::size_t n = 0; n < std::size(cars); ++n) {
        EXPECT_EQ(PrefKeys::CarItems[n], cars[n]) << "car " << n;
    }
    for (std::size_t n = 0; n < std::size(worlds); ++n) {
        EXPECT_EQ(PrefKeys::WorldItems[n], worlds[n]) << "world " << n;
    }
}
