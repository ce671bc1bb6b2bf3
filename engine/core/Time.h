/// @file Time.h Frame timing: scaled and unscaled durations, the time scale and the frame-rate cap.
#pragma once

#include <cstdint>

namespace eng {

/// Timing of the running engine. Scaled values stop while timeScale is 0.
struct Time {
    float deltaTime = 0.0f;         ///< scaled duration of this frame, seconds
    float unscaledDeltaTime = 0.0f; ///< real duration of this frame, seconds
    double time = 0.0;              ///< scaled seconds since boot
    double unscaledTime = 0.0;      ///< real seconds since boot
    float timeScale = 1.0f;         ///< 0 freezes scaled time
    int targetFrameRate = -1;       ///< frame-rate cap; -1 = none
    std::uint64_t frameCount = 0;   ///< frames begun since boot

    /// The running engine's timing.
    static Time& Get();
};

} // namespace eng
