/// @file UIGlow.h Makes the outline of a UI element pulse while the element is shown.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Sequence.h"

namespace eng {
class Outline;
}

/// Lives next to an outline effect (one is added when the object has none). Each time the object
/// is shown a fresh pulse starts from baseAlpha; hiding it stops the pulse where it stands. The
/// pulse runs on scaled time, so it freezes while the settings panel is open.
class UIGlow : public eng::Behaviour<UIGlow> {
public:
    eng::Ref<eng::Outline> outline; ///< the outline of this object, taken on creation
    eng::Sequence pulseSequence;    ///< the running pulse, if any
    float baseAlpha = 0.1f;         ///< alpha at rest and at both ends of a pulse
    float glowAlpha = 0.8f;         ///< alpha at the peak of a pulse
    float pulseDuration = 1.0f;     ///< seconds from rest to peak, and again from peak to rest

    void OnCreate() override;
    void OnShow() override;
    void OnHide() override;

    /// Sets the outline's alpha, keeping its red, green and blue.
    void SetAlpha(float a);

private:
    void KillPulse();
};
