/// @file DailyRewardContent.h The daily reward calendar of the home screen: its rows, icons, cell
/// template, the calendar popup and the popup shown after a claim.
#pragma once

#include "Scripts/GameMechanism/DailyRewardTypes.h"
#include "engine/core/Ref.h"

#include <vector>

namespace eng {
class Button;
class Image;
class Object;
class Text;
class World;
} // namespace eng

class DailyRewardSystem;

namespace content {

/// What the builder made, for the home scene and for tests.
struct DailyRewardParts {
    eng::Ref<DailyRewardSystem> calendar;
    eng::Ref<eng::Object> popup;         ///< "DailyRewardPopup": the calendar
    eng::Ref<eng::Button> skipButton;    ///< "SkipButton": skips today and closes the calendar
    eng::Ref<eng::Button> closeButton;   ///< "CloseButton": closes the calendar, nothing stored
    eng::Ref<eng::Object> claimedPopup;  ///< "ClaimedPopup"
    eng::Ref<eng::Text> claimedText;     ///< the claimed popup's reward text
    eng::Ref<eng::Image> claimedIcon;    ///< the claimed popup's icon
    eng::Ref<eng::Button> claimedButton; ///< "OkButton": closes both popups
};

/// The calendar rows in claim order, row i numbered i + 1. Row 10 unlocks the cars and row 16 the
/// worlds, the claims on which the coins for items already owned are lower.
std::vector<RewardDay> DailyRewardRows();

/// One icon for each reward kind.
std::vector<RewardIcon> DailyRewardIcons();

/// Builds the calendar under `root`, a stretched UI element over the home screen, in the scene being
/// loaded. `totalCoinText` is the home screen's coin label, which the calendar keeps up to date.
DailyRewardParts BuildDailyRewardCalendar(eng::World& world, eng::Object& root,
                                          eng::Ref<eng::Text> totalCoinText);

} // namespace content
