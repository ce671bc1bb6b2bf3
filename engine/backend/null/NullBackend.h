/// @file NullBackend.h No window, no sound device, fixed frame time: tests, benchmarks and bots.
#pragma once

#include "engine/core/Backend.h"

namespace eng {

class NullBackend : public Backend {
public:
    explicit NullBackend(double frameSeconds = 1.0 / 60.0, IVec2 screen = {1080, 1920})
        : frameSeconds_(frameSeconds), screen_(screen) {}

    void PollEvents(Input&) override {}
    double NextFrameDelta(int) override { return frameSeconds_; }
    void Render(Engine&) override { ++framesRendered_; }
    IVec2 ScreenSize() const override { return screen_; }

    void SetFrameSeconds(double s) { frameSeconds_ = s; }
    void SetScreenSize(IVec2 s) { screen_ = s; }
    int framesRendered() const { return framesRendered_; }

private:
    double frameSeconds_;
    IVec2 screen_;
    int framesRendered_ = 0;
};

} // namespace eng
