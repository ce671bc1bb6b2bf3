#include "Scripts/GameMechanism/FPSDisplay.h"

#include "engine/core/Time.h"
#include "engine/ui/Text.h"

#include <cmath>
#include <cstdio>

namespace {

// Halves round away from zero, so 31.25 ms reads 31.3 rather than the even 31.2.
double RoundTo(double value, double scale) {
    return std::round(value * scale) / scale;
}

template <class... Args> std::string Print(const char* format, Args... args) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, args...);
    return buffer;
}

} // namespace

void FPSDisplay::OnStart() {
    eng::Time::Get().targetFrameRate = kFrameRate;
}

void FPSDisplay::OnUpdate() {
    // Moves a tenth of the way towards the latest frame time each frame.
    deltaTime += (eng::Time::Get().unscaledDeltaTime - deltaTime) * 0.1f;
    if (eng::Text* label = fpsText.get()) {
        // Formatting is most of this component's cost; the figures shown change far less often
        // than every frame.
        if (shownOn_.get() != label || deltaTime != shownFor_) {
            label->text = Format(deltaTime);
            shownOn_ = label;
            shownFor_ = deltaTime;
        }
    }
}

std::string FPSDisplay::Format(float smoothedSeconds) {
    const double ms = RoundTo(static_cast<double>(smoothedSeconds) * 1000.0, 10.0);
    if (smoothedSeconds <= 0.0f) {
        // No frame measured yet: the rate would be infinite.
        return Print("%.1f ms (-- FPS)", ms);
    }
    const double fps = RoundTo(1.0 / static_cast<double>(smoothedSeconds), 1.0);
    return Print("%.1f ms (%.0f FPS)", ms, fps);
}
