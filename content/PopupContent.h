/// @file PopupContent.h The game scene's popups: win, fail, the token toast and the win-streak reward.
#pragma once

#include "engine/core/Ref.h"

namespace eng {
class Object;
class Text;
class World;
} // namespace eng

class PopupController;
class UIEntranceSequence;
class WinStreakRewardSystem;

namespace content {

struct GameSceneParts;

/// The popups on the popup canvas, above the HUD and the tray.
class PopupContent {
public:
    struct Popups {
        eng::Ref<eng::Object> winPopup;            ///< "WinPopup", next level at "Panel/Parent/NextLevelBtn"
        eng::Ref<eng::Object> failPopup;           ///< "FailPopup", retry at "Panel/Parent/RetryLevelBtn"
        eng::Ref<UIEntranceSequence> winEntrance;  ///< on the win popup
        eng::Ref<UIEntranceSequence> failEntrance; ///< on the fail popup
        eng::Ref<eng::Text> collectedCoinCounter;  ///< win popup: coins of this level
        eng::Ref<eng::Text> totalCoinCounter;      ///< win popup: balance after the win
        eng::Ref<eng::Text> winningStreakCounter;  ///< win popup: the streak
        eng::Ref<eng::Text> shuffleTokensCounter;  ///< win popup: mirrors the controller's shuffle label
        eng::Ref<eng::Text> slowdownTokensCounter; ///< win popup: mirrors the controller's slow-down label
        eng::Ref<PopupController> tokenToast;      ///< "Not enough tokens"
        eng::Ref<WinStreakRewardSystem> winStreak; ///< the counter, with its reward popup
        eng::Ref<eng::Object> winStreakPopup;      ///< the reward popup
    };

    /// Makes the popups on scene.popups (made, and stored there, when missing) and hands the level
    /// controller, when there is one, its win and fail popups, the win popup's counters and the
    /// token toast. Popups the controller already had are replaced. Call it after the level
    /// controller has its token labels and before anything that takes its toast.
    static Popups Build(eng::World& world, GameSceneParts& scene);
};

} // namespace content
