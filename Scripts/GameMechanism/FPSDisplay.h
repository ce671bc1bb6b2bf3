/// @file FPSDisplay.h Caps the frame rate at 60 and shows the smoothed frame time and rate.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string>

namespace eng {
class Text;
}

/// Measures real (unscaled) frame time, so it goes on while the settings panel freezes the game.
class FPSDisplay : public eng::Behaviour<FPSDisplay> {
public:
    static constexpr int kFrameRate = 60; ///< the cap set when the scene starts

    eng::Ref<eng::Text> fpsText; ///< where the figures go; may be unset
    float deltaTime = 0.0f;      ///< smoothed frame time, seconds; starts at 0 in each scene

    void OnStart() override;
    void OnUpdate() override;

    /// The label for a smoothed frame time, e.g. "16.7 ms (60 FPS)"; at 0 the rate reads "--".
    static std::string Format(float smoothedSeconds);

private:
    eng::Ref<eng::Text> shownOn_; ///< the label last written, and the time written there
    float shownFor_ = -1.0f;
};
