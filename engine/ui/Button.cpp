/*
 * Lets a button fire or count as held only while IsInteractable() holds, so a hidden or destroyed
 * one ignores Click() and never shows pressedColor.
 */
#include "engine/ui/Button.h"

namespace eng {

bool Button::IsInteractable() const {
    return interactable && !destroyed() && object().activeInHierarchy();
}

bool Button::Click() {
    if (!IsInteractable()) {
        return false;
    }
    onClick.Invoke();
    return true;
}

Vec4 Button::Tint() const {
    if (!interactable) {
        return disabledColor;
    }
    return IsHeld() ? pressedColor : normalColor;
}

} // namespace eng
