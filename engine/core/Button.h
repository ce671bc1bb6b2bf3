/// @file Button.h A pressable UI element with click listeners.
#pragma once

#include "engine/core/ClickEvent.h"
#include "engine/core/Component.h"

namespace eng {

/// Clicked by a press inside its rect when it is the topmost element there (see UiSystem).
class Button final : public Behaviour<Button> {
public:
    /// A non-interactable button still catches presses, but they do nothing.
    bool interactable = true;
    ClickEvent onClick; ///< scene and run-time listeners

    /// Interactable and shown.
    bool IsInteractable() const;
    /// Clicks as a press would: runs the listeners only when IsInteractable(). Returns whether it ran.
    bool Click();
};

} // namespace eng
