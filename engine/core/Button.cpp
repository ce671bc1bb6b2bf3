/*
 * Runs a button's click listeners, provided the button is enabled, alive and shown.
 */
#include "engine/core/Button.h"

namespace eng {

bool Button::IsInteractable() const {
    // The destroyed check comes first, so the object is not reached through a destroyed button.
    return interactable && !destroyed() && object().activeInHierarchy();
}

bool Button::Click() {
    if (!IsInteractable()) {
        return false;
    }
    onClick.Invoke();
    return true;
}

} // namespace eng
