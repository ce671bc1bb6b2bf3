/// @file DailyRewardSystem.h The home screen's daily reward calendar: one row claimed per local day,
/// skip, a restart after a missed day, the grants of every reward kind and the calendar's cells.
#pragma once

#include "Scripts/GameMechanism/DailyRewardTypes.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace eng {
class Image;
class Object;
class ScrollView;
class Text;
} // namespace eng

/// The run is the number of rows claimed since it last started (`currentDay`, stored under
/// "DailyRewardDay") and the local midnight of the last claim or skip (`lastClaimDate`, stored packed
/// under "LastClaimDate"). A start that finds that date two or more days back begins the run again.
/// The popup and its cells are built only when the home scene starts on a new day. A claim stores its
/// grants, its row and its date, then saves once.
class DailyRewardSystem : public eng::Behaviour<DailyRewardSystem> {
public:
    /// The scene Play loads in place of the home scene.
    static constexpr const char* kGameSceneName = "SampleGameScene";
    /// The scene OpenShop loads on top of the home scene.
    static constexpr const char* kShopSceneName = "Shop";

    /// The calendar that the shop and the account sync refresh; set on creation, never cleared.
    static inline eng::Ref<DailyRewardSystem> instance;

    eng::Ref<eng::Object> dailyRewardPopup; ///< the calendar popup
    eng::Ref<eng::ScrollView> scrollView;   ///< the calendar's scroll view
    eng::Ref<eng::Object> dayTemplate;      ///< cell template, carrying a DayUI
    eng::Ref<eng::Object> contentParent;    ///< the cells are created under it
    std::vector<RewardDay> rewardDays;      ///< the calendar, in claim order
    std::vector<RewardIcon> rewardIconList; ///< the icons; the first entry of a type wins

    void OnCreate() override;
    void OnStart() override;

    /// Claims the next row of the run, at most once per local day. The unlocked cell calls it.
    void ClaimReward();
    /// Shows the stored coin balance on the home screen's coin label.
    void UpdateUI();

    // Button handlers of the home scene.
    /// Spends today without a claim: the run keeps its count, nothing is granted.
    void OnSkipButtonClicked();
    void OpenShop();
    void OnPlayButtonClicked();
    void ButtonSound();

    /// Scene data for the private fields below: the coin label and the claimed popup's parts.
    void SetHomeScreen(eng::Ref<eng::Text> coinText, eng::Ref<eng::Object> popup, eng::Ref<eng::Text> text,
                       eng::Ref<eng::Image> icon);

    /// Rows claimed in the current run.
    int CurrentDay() const { return currentDay; }
    /// Local ticks of the last claim or skip as the calendar holds it.
    std::int64_t LastClaimDate() const { return lastClaimDate; }
    /// The cells, in row order.
    const std::vector<eng::Ref<eng::Object>>& InstantiatedDays() const { return instantiatedDays; }

private:
    // The run.
    void LoadProgress();
    bool IsNewDay() const;
    /// Position of the row the next claim grants: currentDay, or the first row once the run has
    /// passed the last one.
    int ClaimIndex() const;
    void SaveProgress(const RewardDay* collectedReward);
    /// "LastClaimDate" = the packed lastClaimDate. Does not save.
    void StoreLastClaimDate();

    // Grants.
    void GiveReward(const RewardDay& rewardDay);
    void UnlockCar();
    void UnlockEnvironment();
    bool IsCarPurchased(int carNumber) const;
    void UnlockCar(int carNumber);
    bool IsEnvirontmentPurchased(int environmentNumber) const;
    void UnlockEnvironment(int environmentNumber);
    void AddCoins(int amount);

    // The view.
    void SetIcons();
    void GenerateRewardDays();
    std::string FormatRewardText(const RewardDay& rewardDay) const;
    void ScrollToIndex(int index);
    void ShowClaimedPopup(const RewardDay& rewardDay);

    int currentDay = 0;             ///< rows claimed in this run; the next row's position
    std::int64_t lastClaimDate = 0; ///< local midnight of the last claim or skip, ticks
    std::vector<eng::Ref<eng::Object>> instantiatedDays; ///< the cells, in row order
    std::map<RewardType, eng::SpritePtr> rewardIcons;    ///< built from rewardIconList
    eng::Ref<eng::Text> totalCoinText;                   ///< the home screen's coin balance
    eng::Ref<eng::Object> claimedPopup;                  ///< shown after a claim
    eng::Ref<eng::Text> rewardText;                      ///< the claimed popup's reward text
    eng::Ref<eng::Image> rewardIcon;                     ///< the claimed popup's icon
};
