/// @file DayUI.h One cell of the daily reward calendar, as the cell template carries it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

/// The parts of a calendar cell that the calendar fills in. A cell is locked while lockedObject is
/// shown and the claim button's object hidden, and unlocked the other way round. The calendar does
/// all the work; the cell only names its parts.
class DayUI : public eng::Behaviour<DayUI> {
public:
    eng::Ref<eng::Text> nameText;       ///< "Day n"
    eng::Ref<eng::Text> rewardText;     ///< what the row grants
    eng::Ref<eng::Image> rewardImage;   ///< the icon of the row's first reward
    eng::Ref<eng::Object> lockedObject; ///< the lock overlay of a cell that cannot be claimed
    eng::Ref<eng::Button> claimButton;  ///< the claim button of the unlocked cell
};
