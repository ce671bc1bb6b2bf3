// The calendar's cells, the scroll to the claimable one and the popup after a claim.
#include "Scripts/GameMechanism/DailyRewardSystem.h"

#include "Scripts/SoundManager/SoundManager.h"
#include "Scripts/UI/DayUI.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"

#include <optional>
#include <string>

namespace {

void SetShown(const eng::Ref<eng::Object>& object, bool shown) {
    if (eng::Object* o = object.get()) {
        o->SetActive(shown);
    }
}

// Lock picture and claim button are always opposites. The button's whole object is hidden, so a
// locked cell offers nothing to tap.
void SetLocked(DayUI& cell, bool locked) {
    SetShown(cell.lockedObject, locked);
    if (eng::Button* button = cell.claimButton.get()) {
        button->object().SetActive(!locked);
    }
}

} // namespace

// Has to run before GenerateRewardDays and ShowClaimedPopup, which both look their pictures up in
// this map.
void DailyRewardSystem::SetIcons() {
    rewardIcons.clear();
    for (const RewardIcon& entry : rewardIconList) {
        rewardIcons.emplace(entry.type, entry.icon); // keeps the first entry of a type
    }
}

// Joins the rewards in row order: 100 coins and a streak freeze read "100 Coins, StreakFreeze".
// Kinds that ignore their amount show the name alone, and a row without rewards gives an empty
// text.
std::string DailyRewardSystem::FormatRewardText(const RewardDay& rewardDay) const {
    std::string text;
    for (const DailyReward& reward : rewardDay.rewards) {
        if (!text.empty()) {
            text += ", ";
        }
        switch (reward.type) {
        case RewardType::Coins:
        case RewardType::Shuffle:
        case RewardType::SlowDown:
            text += std::to_string(reward.amount) + " " + RewardTypeName(reward.type);
            break;
        default:
            text += RewardTypeName(reward.type);
            break;
        }
    }
    return text;
}

// Rebuilds the cells from nothing, destroying the earlier set first so that a repeated call does
// not show the calendar twice.
void DailyRewardSystem::GenerateRewardDays() {
    eng::World& world = object().world();
    for (const eng::Ref<eng::Object>& cell : instantiatedDays) {
        if (eng::Object* o = cell.get()) {
            world.Destroy(*o);
        }
    }
    instantiatedDays.clear();
    const eng::Object* cellTemplate = dayTemplate.get();
    if (cellTemplate == nullptr) {
        eng::Log::Error("The daily reward calendar has no cell template; no cells are shown");
        return;
    }
    // The cell for the row a claim grants; past the end of the run that is the first row again.
    const int claimableDay = ClaimIndex() + 1;
    // Holds a position in the list, not a day number, because ScrollToIndex counts cells. It stays
    // empty when no cell is unlocked, and the view is then left where it is.
    std::optional<int> unlocked;
    for (std::size_t i = 0; i < rewardDays.size(); ++i) {
        const RewardDay& row = rewardDays[i];
        eng::Object& cell = world.Instantiate(*cellTemplate, contentParent.get());
        // Recorded before the DayUI test, so that positions here keep matching rewardDays and the
        // next rebuild also destroys a cell without a DayUI.
        instantiatedDays.emplace_back(&cell);
        DayUI* day = cell.GetComponent<DayUI>();
        if (day == nullptr) {
            eng::Log::Error("A daily reward cell has no DayUI");
            continue;
        }
        if (eng::Text* name = day->nameText.get()) {
            name->text = "Day " + std::to_string(row.day);
        }
        if (eng::Text* reward = day->rewardText.get()) {
            reward->text = FormatRewardText(row);
        }
        if (!row.rewards.empty()) {
            // Only the first reward picks the picture; the text beside it names them all.
            const RewardType first = row.rewards.front().type;
            if (const auto icon = rewardIcons.find(first); icon != rewardIcons.end()) {
                if (eng::Image* image = day->rewardImage.get()) {
                    image->sprite = icon->second;
                }
            } else {
                eng::Log::Warning("No sprite found for reward type: " + RewardTypeName(first));
            }
        }
        // The cell is matched by the row's day number while ClaimReward picks by position, so the
        // row at index i has to carry day i + 1. With currentDay 3, day 4 is unlocked and index 3
        // is granted.
        if (row.day == claimableDay && IsNewDay()) {
            SetLocked(*day, false);
            if (eng::Button* button = day->claimButton.get()) {
                button->onClick.RemoveAllListeners();
                // Holds a reference and tests it at the tap, so nothing happens once the calendar
                // is gone. The cell is not locked again after a claim; a second tap that day is
                // turned away by the IsNewDay test in ClaimReward.
                button->onClick.AddListener([calendar = eng::Ref<DailyRewardSystem>(this)] {
                    if (DailyRewardSystem* self = calendar.get()) {
                        self->ClaimReward();
                    }
                });
            }
            unlocked = static_cast<int>(i);
        } else {
            SetLocked(*day, true);
        }
    }
    // Scrolling waits until the loop is done, because the position is a fraction of the full cell
    // count.
    if (unlocked) {
        ScrollToIndex(*unlocked);
    }
}

void DailyRewardSystem::ScrollToIndex(int index) {
    eng::ScrollView* scroll = scrollView.get();
    const int cells = static_cast<int>(instantiatedDays.size());
    // A single cell needs no scrolling, and cells - 1 would then be a division by zero.
    if (scroll == nullptr || cells < 2) {
        return;
    }
    // Maps the first cell to 1 and the last to 0: of seven cells, index 0 gives 1.0, index 3 gives
    // 0.5 and index 6 gives 0.0. The horizontal position counts the other way, hence 1 - v below.
    const float v = 1.0f - static_cast<float>(index) / static_cast<float>(cells - 1);
    if (scroll->vertical) {
        scroll->SetVerticalNormalizedPosition(v);
    } else {
        scroll->SetHorizontalNormalizedPosition(1.0f - v);
    }
}

void DailyRewardSystem::ShowClaimedPopup(const RewardDay& rewardDay) {
    if (SoundManager* sound = SoundManager::Instance.get()) {
        sound->PlaySound("DailyRewardClaimSound");
    }
    SetShown(claimedPopup, true);
    // The popup is already open here; for a row without rewards it keeps the picture and text it
    // had.
    if (rewardDay.rewards.empty()) {
        return;
    }
    // A kind without an icon leaves the earlier picture in place, while the text is still updated.
    if (const auto icon = rewardIcons.find(rewardDay.rewards.front().type); icon != rewardIcons.end()) {
        if (eng::Image* image = rewardIcon.get()) {
            image->sprite = icon->second;
        }
    }
    if (eng::Text* text = rewardText.get()) {
        text->text = FormatRewardText(rewardDay);
    }
}
