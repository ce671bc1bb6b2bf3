// The grants of a claimed calendar row.
#include "Scripts/GameMechanism/DailyRewardSystem.h"

#include "Scripts/LevelManager/PrefKeys.h"
#include "Scripts/LevelManager/StoredTotal.h"
#include "Scripts/LevelManager/UnlimitedLife.h"
#include "Scripts/ShopManager/Ownership.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"

#include <string>

namespace {

// Car numbers run from 1 to 6 and world numbers from 1 to 3, both ends included; the unlock loops
// walk exactly these ranges.
constexpr int kFirstCar = 1;
constexpr int kLastCar = 6;
constexpr int kFirstWorld = 1;
constexpr int kLastWorld = 3;

// Coins paid for each item already owned; less on the claim that has its own unlock row.
constexpr int kCarCompensation = 300;
constexpr int kCarCompensationOnCarDay = 150;
constexpr int kCarDay = 10;
constexpr int kWorldCompensation = 500;
constexpr int kWorldCompensationOnWorldDay = 400;
constexpr int kWorldDay = 16;

eng::Preferences& Prefs() {
    return eng::Engine::Current().prefs();
}

} // namespace

// Needs currentDay to be advanced already, as ClaimReward does before calling, because the car and
// world grants compare it with their special day.
void DailyRewardSystem::GiveReward(const RewardDay& rewardDay) {
    eng::Preferences& prefs = Prefs();
    for (const DailyReward& reward : rewardDay.rewards) {
        switch (reward.type) {
        case RewardType::Coins:
            StoredTotal::Add(Prefs(), PrefKeys::TotalCoins, reward.amount);
            break;
        case RewardType::Shuffle:
            StoredTotal::Add(Prefs(), PrefKeys::ShuffleTokens, reward.amount);
            break;
        case RewardType::SlowDown:
            StoredTotal::Add(Prefs(), PrefKeys::SlowdownTokens, reward.amount);
            break;
        case RewardType::StreakFreeze:
            // One freeze at most: a second one is not kept.
            prefs.SetInt(PrefKeys::HasStreakFreeze, 1);
            break;
        case RewardType::CarUnlock:
            // This flag is set beside the per-car bits, even when all six cars were owned and the
            // grant turns wholly into coins.
            prefs.SetInt(PrefKeys::CarUnlocked, 1);
            UnlockCar();
            break;
        case RewardType::EnvironmentUnlock:
            prefs.SetInt(PrefKeys::EnvironmentUnlocked, 1);
            UnlockEnvironment();
            break;
        case RewardType::PremiumAdFree:
            UnlimitedLife::StoreDailyReward(prefs);
            break;
        default:
            // A kind this build does not know grants nothing.
            break;
        }
    }
    // Saved with the row and its date by the claim, in one save.
    eng::Log::Info("Day " + std::to_string(rewardDay.day) + ": Rewards granted");
}

// Handles each car on its own. With cars 1 and 2 owned, an ordinary claim adds 2 x 300 = 600 coins
// and unlocks cars 3 to 6; the claim that brings currentDay to 10 adds 2 x 150 = 300.
void DailyRewardSystem::UnlockCar() {
    // currentDay counts the claim in progress, so it is 10 while the row at index 9 is granted.
    // The day number written in the row plays no part.
    const int compensation = currentDay == kCarDay ? kCarCompensationOnCarDay : kCarCompensation;
    for (int car = kFirstCar; car <= kLastCar; ++car) {
        if (IsCarPurchased(car)) {
            AddCoins(compensation);
        } else {
            UnlockCar(car);
        }
    }
}

// Follows the rule of the cars with its own amounts: with only world 1 owned, the claim that
// brings currentDay to 16 adds 400 coins, any other 500, and worlds 2 and 3 are unlocked.
void DailyRewardSystem::UnlockEnvironment() {
    const int compensation = currentDay == kWorldDay ? kWorldCompensationOnWorldDay : kWorldCompensation;
    for (int world = kFirstWorld; world <= kLastWorld; ++world) {
        if (IsEnvirontmentPurchased(world)) {
            AddCoins(compensation);
        } else {
            UnlockEnvironment(world);
        }
    }
}

bool DailyRewardSystem::IsCarPurchased(int carNumber) const {
    return Ownership::IsBitSet(PrefKeys::CarPurchaseData, carNumber);
}

// Unlike the overload without a parameter, this one neither tests ownership nor pays coins; the
// caller decides between the two.
void DailyRewardSystem::UnlockCar(int carNumber) {
    Ownership::SetBit(PrefKeys::CarPurchaseData, carNumber);
}

bool DailyRewardSystem::IsEnvirontmentPurchased(int environmentNumber) const {
    return Ownership::IsBitSet(PrefKeys::WorldPurchaseData, environmentNumber);
}

void DailyRewardSystem::UnlockEnvironment(int environmentNumber) {
    Ownership::SetBit(PrefKeys::WorldPurchaseData, environmentNumber);
}

// Adds to the same stored balance as a row's Coins reward. The coin label follows later, when
// SaveProgress calls UpdateUI.
void DailyRewardSystem::AddCoins(int amount) {
    StoredTotal::Add(Prefs(), PrefKeys::TotalCoins, amount);
}
