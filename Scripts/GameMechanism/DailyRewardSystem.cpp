#include "Scripts/GameMechanism/DailyRewardSystem.h"

#include "Scripts/LevelManager/PackedLocalDate.h"
#include "Scripts/LevelManager/PrefKeys.h"
#include "Scripts/SoundManager/SoundManager.h"
#include "Scripts/UI/HomeUIManager.h"
#include "engine/core/Engine.h"
#include "engine/core/LocalClock.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Preferences.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"

#include <string>
#include <utility>

namespace {

eng::Preferences& Prefs() {
    return eng::Engine::Current().prefs();
}

/// Local ticks of today's midnight, by the engine's clock (which tests may set).
std::int64_t Today() {
    return eng::Engine::Current().Service<eng::LocalClock>().TodayMidnight();
}

void PlaySound(const char* title) {
    if (SoundManager* sound = SoundManager::Instance.get()) {
        sound->PlaySound(title);
    }
}

void SetShown(const eng::Ref<eng::Object>& object, bool shown) {
    if (eng::Object* o = object.get()) {
        o->SetActive(shown);
    }
}

} // namespace

void DailyRewardSystem::OnCreate() {
    if (!instance) {
        instance = this;
    }
}

void DailyRewardSystem::OnStart() {
    LoadProgress();
}

void DailyRewardSystem::SetHomeScreen(eng::Ref<eng::Text> coinText, eng::Ref<eng::Object> popup,
                                      eng::Ref<eng::Text> text, eng::Ref<eng::Image> icon) {
    totalCoinText = std::move(coinText);
    claimedPopup = std::move(popup);
    rewardText = std::move(text);
    rewardIcon = std::move(icon);
}

void DailyRewardSystem::LoadProgress() {
    eng::Preferences& prefs = Prefs();
    currentDay = prefs.GetInt(PrefKeys::DailyRewardDay, 0);
    const std::int64_t today = Today();
    bool haveDate = false;
    if (prefs.HasKey(PrefKeys::LastClaimDate)) {
        const PackedLocalDate::Result stored =
            PackedLocalDate::UnpackText(prefs.GetString(PrefKeys::LastClaimDate, ""));
        if (stored) {
            haveDate = true;
            lastClaimDate = stored.localTicks;
            if (eng::LocalClock::WholeDaysBetween(lastClaimDate, today) > 1) {
                // A whole day went by with neither a claim nor a skip. Kept in memory only: the
                // next claim stores it.
                currentDay = 0;
            }
        } else {
            // Only we write the key, so this is a damaged store. Treat it as no claim yet rather than
            // lock the calendar for good; the next claim or skip writes a good date again.
            eng::Log::Warning("Ignoring the stored last claim date: " + stored.error);
        }
    }
    if (!haveDate) {
        lastClaimDate = today - eng::LocalClock::TicksPerDay;
    }
    SetShown(dailyRewardPopup, false);
    if (IsNewDay()) {
        SetShown(dailyRewardPopup, true);
        SetShown(claimedPopup, false);
        SetIcons();
        GenerateRewardDays();
    }
    UpdateUI();
}

bool DailyRewardSystem::IsNewDay() const {
    return Today() > lastClaimDate;
}

int DailyRewardSystem::ClaimIndex() const {
    // Past the last row the run starts again at the first. A count below zero can only come from a
    // damaged store; it does the same instead of reading before the first row.
    const int rows = static_cast<int>(rewardDays.size());
    return currentDay < 0 || currentDay >= rows ? 0 : currentDay;
}

void DailyRewardSystem::ClaimReward() {
    if (!IsNewDay()) {
        eng::Log::Info("You already claimed today\u2019s reward!");
        return;
    }
    if (rewardDays.empty()) {
        // No row to grant: nothing is claimed and the day stays open.
        eng::Log::Warning("The daily reward calendar has no rows to claim");
        return;
    }
    const int index = ClaimIndex();
    currentDay = index + 1;
    const RewardDay& row = rewardDays[static_cast<std::size_t>(index)];
    GiveReward(row);
    lastClaimDate = Today();
    SaveProgress(&row);
}

void DailyRewardSystem::SaveProgress(const RewardDay* collectedReward) {
    UpdateUI();
    eng::Preferences& prefs = Prefs();
    prefs.SetInt(PrefKeys::DailyRewardDay, currentDay);
    StoreLastClaimDate();
    // The grants, the row and its date reach the disk together or not at all.
    if (!prefs.Save()) {
        eng::Log::Error("The daily claim is not on disk yet; it stays in play and goes with the next save");
    }
    if (HomeUIManager* home = HomeUIManager::instance.get()) {
        home->SaveUserData();
    } else {
        eng::Log::Warning("No home controller: the daily claim was stored but not uploaded");
    }
    if (collectedReward != nullptr) {
        ShowClaimedPopup(*collectedReward);
    }
}

void DailyRewardSystem::StoreLastClaimDate() {
    Prefs().SetString(PrefKeys::LastClaimDate, PackedLocalDate::PackText(lastClaimDate));
}

void DailyRewardSystem::UpdateUI() {
    if (eng::Text* coins = totalCoinText.get()) {
        coins->text = std::to_string(Prefs().GetInt(PrefKeys::TotalCoins, 0));
    }
}

void DailyRewardSystem::OnSkipButtonClicked() {
    lastClaimDate = Today();
    StoreLastClaimDate();
    Prefs().Save();
    PlaySound("ButtonSound");
}

void DailyRewardSystem::OpenShop() {
    PlaySound("ButtonSound");
    object().world().LoadScene(kShopSceneName, eng::LoadMode::Additive);
}

void DailyRewardSystem::OnPlayButtonClicked() {
    PlaySound("ButtonSound");
    object().world().LoadScene(kGameSceneName);
}

void DailyRewardSystem::ButtonSound() {
    PlaySound("ButtonSound");
}
