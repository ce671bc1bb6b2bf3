/// @file WinStreakRewardSystem.h Counts levels won in a row and pays rewards at 5, 10 and 20 wins.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"

#include <string>
#include <vector>

namespace eng {
class Image;
class Text;
} // namespace eng

/// The game scene's win-streak counter, told of every win and every retried loss by the level
/// controller. The count lives under "WinStreak"; after the 20-win reward it starts again from 0. A
/// reward's grant and the count it was paid for are saved together, in one save.
class WinStreakRewardSystem : public eng::Behaviour<WinStreakRewardSystem> {
public:
    /// The counter the level controller reaches; set on creation, never cleared.
    static inline eng::Ref<WinStreakRewardSystem> instance;

    void OnCreate() override;
    void OnStart() override;

    /// A level was won: count it, pay the reward of the new count, save both at once.
    void RegisterWin();
    /// A failed level is being retried: use up the freeze or reset the count, save.
    void RegisterLoss();
    /// Click handler for the buttons of the reward popup.
    void ButtonSound();

    /// Scene data for the private fields below: the reward popup and the two icon lists.
    void SetRewardPopup(eng::Ref<eng::Object> popup, eng::Ref<eng::Text> text, eng::Ref<eng::Image> icon,
                        std::vector<eng::SpritePtr> coinIcons, std::vector<eng::SpritePtr> carIcons);

    /// Wins in a row as this scene counts them.
    int CurrentWinStreak() const { return currentWinStreak; }

private:
    void LoadProgress();
    void CheckForRewards();
    void GiveReward(const std::string& reward);
    void Give5WinStreakReward();
    void Give10WinStreakReward();
    void Give20WinStreakReward();
    void AddCoins(int amount);
    void AddShuffleToken(int amount);
    void AddSlowdownToken(int amount);
    bool IsCarPurchased(int carNumber) const;
    void UnlockCar(int carNumber);
    void SaveProgress();
    /// Shows the popup with a message and the icon at index of list.
    void ShowPopup(const std::string& message, const std::vector<eng::SpritePtr>& list, int index);

    int currentWinStreak = 0;               ///< wins in a row; 0 to 19 between wins
    eng::Ref<eng::Object> itemPopup;        ///< the reward popup
    eng::Ref<eng::Text> itemPopupText;      ///< the popup's message
    eng::Ref<eng::Image> itemPopupIcon;     ///< the popup's icon
    std::vector<eng::SpritePtr> rewardIcon; ///< entry 0: the coins icon
    std::vector<eng::SpritePtr> carIcon;    ///< entry n - 1: the icon of car n
};
