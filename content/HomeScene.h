/// @file HomeScene.h The home screen: sound service, user-record holder, home controller, the
/// screen's buttons and labels, the item cards and the place of the daily reward calendar.
#pragma once

#include "engine/core/Ref.h"

namespace eng {
class Button;
class Object;
class Text;
class World;
} // namespace eng

class HomeUIManager;

namespace content {

struct HomeSceneParts {
    eng::Ref<HomeUIManager> controller;   ///< this scene's copy; a later load's copy removes itself
    eng::Ref<eng::Object> canvas;         ///< "HomeCanvas"
    eng::Ref<eng::Text> levelText;        ///< "LevelText": "Level n"
    eng::Ref<eng::Text> totalCoinText;    ///< "TotalCoinText": the balance, also the calendar's coin label
    eng::Ref<eng::Button> playButton;     ///< "PlayButton"
    eng::Ref<eng::Button> shopButton;     ///< "ShopButton"
    eng::Ref<eng::Button> settingsButton; ///< "SettingsButton": the settings panel attaches here
    eng::Ref<eng::Button> moreGamesButton;
    eng::Ref<eng::Button> storePageButton;
    eng::Ref<eng::Object> forceUpdatePopup; ///< "ForceUpdatePopup", with "Panel/UpdateButton"
    /// An empty rect on the canvas where the daily reward calendar is built.
    eng::Ref<eng::Object> dailyRewardRoot;
    /// The rect that holds the car and world cards.
    eng::Ref<eng::Object> itemCardsRoot;
};

/// Builds "HomeScene" in the scene being loaded. The buttons call whichever home controller is
/// live, so a home scene loaded again later works through the surviving controller.
HomeSceneParts BuildHomeScene(eng::World& world);

} // namespace content
