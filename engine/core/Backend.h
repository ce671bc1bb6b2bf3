/// @file Backend.h What a platform backend provides: events, frame pacing, screen size and drawing.
#pragma once

#include "engine/core/MathTypes.h"

namespace eng {

class Engine;
class Input;

class Backend {
public:
    virtual ~Backend() = default;
    /// Feeds the coming frame's input.
    virtual void PollEvents(Input& input) = 0;
    /// Seconds since the previous frame; a backend with a frame-rate cap waits here.
    virtual double NextFrameDelta(int targetFrameRate) = 0;
    virtual void Render(Engine& engine) = 0;
    /// Screen size in pixels.
    virtual IVec2 ScreenSize() const = 0;
    virtual bool QuitRequested() const { return false; }
};

} // namespace eng
