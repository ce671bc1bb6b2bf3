/// @file Button.h A pressable UI element with click listeners.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/ui/ClickEvent.h"

namespace eng {

class UiSystem;

/// Clicked when a press that began on it is released on it without having left it or become a
/// drag, while it is the topmost element there (see UiSystem). The images on its own object are
/// drawn tinted by Tint(), so a held button darkens and a non-interactable one greys out.
class Button final : public Behaviour<Button> {
public:
    /// A non-interactable button still catches presses, but they do nothing.
    bool interactable = true;
    ClickEvent onClick; ///< scene and run-time listeners

    Vec4 normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    Vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};  ///< while a press is held on it
    Vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f}; ///< while not interactable

    /// Interactable and shown.
    bool IsInteractable() const;
    /// Clicks as a press would: runs the listeners only when IsInteractable(). Returns whether it ran.
    bool Click();
    /// A press is held on it that may still click it.
    bool IsHeld() const { return held_ && IsInteractable(); }
    /// The colour its images are multiplied by now.
    Vec4 Tint() const;

private:
    friend class UiSystem;
    bool held_ = false;
};

} // namespace eng
