/// @file SdlInputMapper.h Turns SDL mouse and finger events into the engine's pointer press and touches.
#pragma once

#include "engine/core/Input.h"
#include "engine/core/MathTypes.h"

#include <cstdint>
#include <vector>

union SDL_Event;

namespace eng {

/// The mouse is the primary pointer and touch 0; fingers are touches 1 and up, and the first finger
/// down also presses the pointer, which then follows that finger until it lifts. The wheel is
/// counted in notches. A contact that goes down and up within one frame is seen as began
/// in that frame and ended in the next, so no press is lost between two frames.
class SdlInputMapper {
public:
    /// Ages last frame's contacts: ended ones go, the rest become stationary.
    void BeginFrame();
    /// windowSize in points (SDL's mouse units), drawableSize in pixels (the engine's screen).
    void Handle(const SDL_Event& event, IVec2 windowSize, IVec2 drawableSize);
    /// Queues this frame's press, pointer position and touch list.
    void EndFrame(Input& input);

    const std::vector<Touch>& contacts() const { return contacts_; }

private:
    void Down(int id, Vec2 position, bool primary);
    void Move(int id, Vec2 position);
    void Up(int id, Vec2 position);
    int FingerTouchId(std::int64_t finger, bool allocate);

    std::vector<Touch> contacts_;
    std::vector<int> endNextFrame_;                       ///< ids that went down and up this frame
    std::vector<std::pair<std::int64_t, int>> fingerIds_; ///< SDL finger id -> touch id
    int nextFingerId_ = 1;
    bool pressed_ = false;
    Vec2 pressPosition_{0.0f};
    bool released_ = false;
    bool releasedFirst_ = false; ///< this frame's release came before its press
    Vec2 releasePosition_{0.0f};
    int primaryId_ = -1; ///< the contact that holds the pointer down, -1 when it is up
    Vec2 wheel_{0.0f};
    bool pointerMoved_ = false;
    Vec2 pointer_{0.0f};
};

} // namespace eng
