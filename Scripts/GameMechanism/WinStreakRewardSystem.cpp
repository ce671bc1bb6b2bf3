/*
 * Turns won and lost levels into a stored streak count and pays rewards at set counts. A win
 * raises the count in memory, writes any reward straight into the preferences, then writes the
 * count and saves. A loss spends a freeze or zeroes the count, and saves too. The count is read
 * from the preferences in OnStart, so a win registered earlier would be overwritten in memory.
 * Coins go to the stored balance, which LevelManager reads again after RegisterWin.
 */
#include "Scripts/GameMechanism/WinStreakRewardSystem.h"

#include "Scripts/LevelManager/PrefKeys.h"
#include "Scripts/LevelManager/StoredTotal.h"
#include "Scripts/SoundManager/SoundManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <cstdint>
#include <utility>

namespace {

eng::Preferences& Prefs() {
    return eng::Engine::Current().prefs();
}

// A car's number is also its bit in the purchase mask, so bit 0 is not used here, while its icon
// sits at the number minus one.
constexpr int kFirstCar = 1;
constexpr int kLastCar = 6;

} // namespace

void WinStreakRewardSystem::OnCreate() {
    if (!instance) {
        instance = this;
    }
}

void WinStreakRewardSystem::OnStart() {
    if (eng::Object* popup = itemPopup.get()) {
        popup->SetActive(false);
    }
    LoadProgress();
}

void WinStreakRewardSystem::SetRewardPopup(eng::Ref<eng::Object> popup, eng::Ref<eng::Text> text,
                                           eng::Ref<eng::Image> icon, std::vector<eng::SpritePtr> coinIcons,
                                           std::vector<eng::SpritePtr> carIcons) {
    itemPopup = std::move(popup);
    itemPopupText = std::move(text);
    itemPopupIcon = std::move(icon);
    rewardIcon = std::move(coinIcons);
    carIcon = std::move(carIcons);
}

void WinStreakRewardSystem::RegisterWin() {
    ++currentWinStreak;
    eng::Log::Info("Current Win Streak: " + std::to_string(currentWinStreak));
    // Must run before SaveProgress, because a reward can change the count. The 20th win raises 19
    // to 20, pays, sets the count to 0, and 0 is what gets stored.
    CheckForRewards();
    SaveProgress();
}

void WinStreakRewardSystem::RegisterLoss() {
    eng::Log::Info("Streak broken at " + std::to_string(currentWinStreak) + " wins. Resetting...");
    eng::Preferences& prefs = Prefs();
    // A freeze covers one loss: at 7 wins the first loss clears the flag and keeps 7, and the next
    // one sets the count to 0.
    if (prefs.GetInt(PrefKeys::HasStreakFreeze, 0) == 1) {
        prefs.SetInt(PrefKeys::HasStreakFreeze, 0);
    } else {
        currentWinStreak = 0;
    }
    SaveProgress();
}

void WinStreakRewardSystem::ButtonSound() {
    if (SoundManager::Instance) {
        SoundManager::Instance->PlaySound("ButtonSound");
    }
}

void WinStreakRewardSystem::LoadProgress() {
    currentWinStreak = Prefs().GetInt(PrefKeys::WinStreak, 0);
}

void WinStreakRewardSystem::CheckForRewards() {
    // Only exact counts pay. The count rises by one per win, so a run meets each step once, and 6
    // wins pay nothing more than 5 did.
    switch (currentWinStreak) {
    case 5:
        GiveReward("20 Coins");
        Give5WinStreakReward();
        break;
    case 10:
        GiveReward("50 Coins + 1 Shuffle + 1 Slow Down");
        Give10WinStreakReward();
        break;
    case 20:
        GiveReward("Car Unlock (Next Tier) or fallback reward");
        Give20WinStreakReward();
        break;
    default:
        break;
    }
}

// Only writes the log line; the method called right after it makes the grant.
void WinStreakRewardSystem::GiveReward(const std::string& reward) {
    eng::Log::Info("Win Streak Reward Granted: " + reward);
}

// The rewards write their grants only; RegisterWin saves them with the new count, in one save.

void WinStreakRewardSystem::Give5WinStreakReward() {
    AddCoins(20);
    ShowPopup("20 Coins Added", rewardIcon, 0);
}

void WinStreakRewardSystem::Give10WinStreakReward() {
    AddCoins(50);
    AddShuffleToken(1);
    AddSlowdownToken(1);
    ShowPopup("50 Coins, 1 Shuffle & 1 Slow Down Token Added", rewardIcon, 0);
}

void WinStreakRewardSystem::Give20WinStreakReward() {
    bool unlocked = false;
    // Car numbers ascend with their tier, so the cheapest car not yet owned comes first.
    for (int car = kFirstCar; car <= kLastCar; ++car) {
        // With cars 1 and 2 owned, the loop stops at car 3, unlocks it and shows the icon at index
        // 2.
        if (!IsCarPurchased(car)) {
            UnlockCar(car);
            ShowPopup("New Car Added", carIcon, car - 1);
            unlocked = true;
            break;
        }
    }
    // Reached with unlocked still false only when all the cars in the range are owned; coins are
    // paid instead.
    if (!unlocked) {
        AddCoins(1000);
        ShowPopup("1000 Coins Added", rewardIcon, 0);
    }
    // Starts the reward steps over. Left at 20, the count would go on to 21 and never meet a
    // paying step again without a loss.
    currentWinStreak = 0;
}

void WinStreakRewardSystem::AddCoins(int amount) {
    StoredTotal::Add(Prefs(), PrefKeys::TotalCoins, amount);
}

void WinStreakRewardSystem::AddShuffleToken(int amount) {
    StoredTotal::Add(Prefs(), PrefKeys::ShuffleTokens, amount);
}

void WinStreakRewardSystem::AddSlowdownToken(int amount) {
    StoredTotal::Add(Prefs(), PrefKeys::SlowdownTokens, amount);
}

bool WinStreakRewardSystem::IsCarPurchased(int carNumber) const {
    const auto mask = static_cast<std::uint32_t>(Prefs().GetInt(PrefKeys::CarPurchaseData, 0));
    // Bit n stands for car n. A mask of 6, binary 110, means cars 1 and 2 are owned: 6 >> 2 is 1,
    // while 6 >> 3 is 0. The remainder keeps the shift below the width of the mask.
    return ((mask >> (static_cast<unsigned>(carNumber) % 32u)) & 1u) != 0;
}

void WinStreakRewardSystem::UnlockCar(int carNumber) {
    eng::Preferences& prefs = Prefs();
    const auto mask = static_cast<std::uint32_t>(prefs.GetInt(PrefKeys::CarPurchaseData, 0));
    const std::uint32_t bit = 1u << (static_cast<unsigned>(carNumber) % 32u);
    // The OR keeps the cars already owned: mask 6 with car 3 adds 8 and gives 14. Unlocking an
    // owned car changes nothing.
    prefs.SetInt(PrefKeys::CarPurchaseData, static_cast<std::int32_t>(mask | bit));
}

void WinStreakRewardSystem::SaveProgress() {
    eng::Preferences& prefs = Prefs();
    // Set before Save, so that the count goes to disk together with the grants already written to
    // the preferences.
    prefs.SetInt(PrefKeys::WinStreak, currentWinStreak);
    if (!prefs.Save()) {
        eng::Log::Error("The win streak is not on disk yet; it stays in play and goes with the next save");
    }
}

void WinStreakRewardSystem::ShowPopup(const std::string& message, const std::vector<eng::SpritePtr>& list,
                                      int index) {
    // The grant is already stored; a popup missing from the scene only costs the player the notice.
    if (eng::Object* popup = itemPopup.get()) {
        popup->SetActive(true);
    }
    if (eng::Text* text = itemPopupText.get()) {
        text->text = message;
    }
    if (eng::Image* icon = itemPopupIcon.get()) {
        // An empty list fails this test for every index, so the popup then shows its message
        // without a picture.
        if (index >= 0 && static_cast<std::size_t>(index) < list.size()) {
            icon->sprite = list[static_cast<std::size_t>(index)];
        } else {
            // Better no picture than the picture of another reward.
            icon->sprite = nullptr;
            eng::Log::Warning("Win streak popup has no icon at index " + std::to_string(index));
        }
    }
}
