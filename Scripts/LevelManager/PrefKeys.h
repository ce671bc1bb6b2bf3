/// @file PrefKeys.h Every key of the preferences store, spelled once for the whole game.
#pragma once

#include <array>

namespace PrefKeys {

// Integer keys.
inline constexpr const char* SavedLevel = "SavedLevel";         ///< level to play next, from 1
inline constexpr const char* TotalCoins = "TotalCoins";         ///< coin balance
inline constexpr const char* ShuffleTokens = "ShuffleTokens";   ///< shuffle tokens held
inline constexpr const char* SlowdownTokens = "SlowdownTokens"; ///< slow-down tokens held
inline constexpr const char* Life = "Life";                     ///< lives, kept in step with the server only
inline constexpr const char* CarPurchaseData = "CarPurchaseData";     ///< bitmask of owned cars
inline constexpr const char* WorldPurchaseData = "WorldPurchaseData"; ///< bitmask of owned worlds
inline constexpr const char* SelectedCar = "SelectedCar";             ///< car number used in play, 0 to 6
inline constexpr const char* SelectedWorld = "SelectedWorld";         ///< world number used in play, 0 to 3
inline constexpr const char* WinStreak = "WinStreak";                 ///< consecutive wins, 0 to 19
inline constexpr const char* HasStreakFreeze = "HasStreakFreeze";     ///< 1 = a streak freeze is held
inline constexpr const char* DailyRewardDay = "DailyRewardDay";       ///< calendar rows claimed in this run
inline constexpr const char* CarUnlocked = "CarUnlocked"; ///< 1 once a daily car unlock was granted
inline constexpr const char* EnvironmentUnlocked =
    "EnvironmentUnlocked"; ///< 1 once a daily world unlock was granted
inline constexpr const char* TutorialCompleted = "TutorialCompleted"; ///< 1 = tutorial finished or skipped
inline constexpr const char* Sound = "Sound";                         ///< 1 = sound on
inline constexpr const char* Music = "Music";                         ///< 1 = background music on
inline constexpr const char* Vibration = "Vibration";                 ///< 1 = vibration on

// Text keys.
inline constexpr const char* LastClaimDate = "LastClaimDate"; ///< packed local date of the last claim or skip
inline constexpr const char* UserEmail = "UserEmail";         ///< e-mail from the last registration
inline constexpr const char* CurrentVersion = "CurrentVersion"; ///< version text of the last registration
inline constexpr const char* IsUserLoggedIn = "isUserLoggedIn"; ///< raw body of the last registration reply
inline constexpr const char* UnlimitedLife =
    "UnlimitedLife"; ///< unlimited-life flag; go through UnlimitedLife

// The progress as the server last acknowledged it: the values of the last successful upload, or of
// the last successful registration's merge. Local progress that differs from them was made while
// the server could not hear of it, and the next registration keeps and uploads it. A store without
// them (from before they existed) merges as the server says.
inline constexpr const char* SyncedSavedLevel = "SyncedSavedLevel";               ///< integer
inline constexpr const char* SyncedTotalCoins = "SyncedTotalCoins";               ///< integer
inline constexpr const char* SyncedShuffleTokens = "SyncedShuffleTokens";         ///< integer
inline constexpr const char* SyncedSlowdownTokens = "SyncedSlowdownTokens";       ///< integer
inline constexpr const char* SyncedLife = "SyncedLife";                           ///< integer
inline constexpr const char* SyncedCarPurchaseData = "SyncedCarPurchaseData";     ///< integer bitmask
inline constexpr const char* SyncedWorldPurchaseData = "SyncedWorldPurchaseData"; ///< integer bitmask
inline constexpr const char* SyncedUnlimitedLife = "SyncedUnlimitedLife";         ///< text, as uploaded

// Item keys: "1" = owned. The item name is also the text key.
inline constexpr const char* DefaultCar = "DefaultCar";
inline constexpr const char* TinyTurbo = "TinyTurbo";
inline constexpr const char* TurboTaxi = "TurboTaxi";
inline constexpr const char* RustyRoller = "RustyRoller";
inline constexpr const char* RescueRacer = "RescueRacer";
inline constexpr const char* OldGlory = "OldGlory";
inline constexpr const char* MegaWheels = "MegaWheels";
inline constexpr const char* DefaultWorld = "DefaultWorld";
inline constexpr const char* Desert = "Desert";
inline constexpr const char* Frozen = "Frozen";
inline constexpr const char* Volcano = "Volcano";

/// Car item keys indexed by car number (0 = the default car).
inline constexpr std::array<const char*, 7> CarItems = {DefaultCar,  TinyTurbo, TurboTaxi, RustyRoller,
                                                        RescueRacer, OldGlory,  MegaWheels};
/// World item keys indexed by world number (0 = the default world).
inline constexpr std::array<const char*, 4> WorldItems = {DefaultWorld, Desert, Frozen, Volcano};

} // namespace PrefKeys
