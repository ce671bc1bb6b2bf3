/// @file PopupController.h The toast: a message panel that fades in, holds and fades out by itself.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class OpacityGroup;
}

/// Lives on the toast's object next to an opacity group (one is added when the scene has none).
/// The object stays shown throughout; at opacity 0 the toast is simply invisible.
class PopupController : public eng::Behaviour<PopupController> {
public:
    float fadeDuration = 0.25f;     ///< seconds of the fade in and of the fade out
    float holdDuration = 1.0f;      ///< seconds at full opacity between the fades
    eng::Ref<eng::OpacityGroup> cg; ///< the opacity group of this object, taken on creation

    void OnCreate() override;

    /// Plays the toast once, cutting off one that still runs.
    void Show();
};
