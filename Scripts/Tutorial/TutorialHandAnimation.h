/// @file TutorialHandAnimation.h What the tutorial hand's "Tap" trigger shows: a quick press.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"

/// Sits on the hand beside its animator and plays the tap as a short squeeze of the hand.
class TutorialHandAnimation : public eng::Behaviour<TutorialHandAnimation> {
public:
    eng::Vec3 tapPunch{-0.18f, -0.18f, 0.0f}; ///< scale change at the height of the tap
    float tapSeconds = 0.3f;                  ///< length of the tap

    void OnUpdate() override;
    void OnHide() override;
};
