/// @file Input.h Pointer and touch input of the current frame, fed by the backend or by tests.
#pragma once

#include "engine/core/MathTypes.h"

#include <vector>

namespace eng {

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

struct Touch {
    int id = 0;          ///< stable while the finger is down
    Vec2 position{0.0f}; ///< screen pixels, origin bottom left
    TouchPhase phase = TouchPhase::Began;
};

/// What the player did this frame. Feeds are queued and become current when the next frame samples.
class Input {
public:
    /// The primary pointer went down this frame.
    bool PointerPressedThisFrame() const { return pressed_; }
    /// The primary pointer came up this frame (a tap inside one frame both presses and releases).
    bool PointerReleasedThisFrame() const { return released_; }
    /// The primary pointer is down at the end of this frame's feed. Pressed, released and held all
    /// at once means the last hold ended and a new one began within the frame.
    bool PointerHeld() const { return held_; }
    Vec2 PointerPosition() const { return pointer_; }
    /// Wheel turns this frame in notches: y up (away from the player), x right.
    Vec2 WheelDelta() const { return wheel_; }
    int TouchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& GetTouch(int index) const { return touches_.at(static_cast<std::size_t>(index)); }
    const std::vector<Touch>& touches() const { return touches_; }

    /// Queues a press of the primary pointer at a screen point for the next frame.
    void QueuePress(Vec2 position);
    /// Queues the primary pointer's release at a screen point for the next frame.
    void QueueRelease(Vec2 position);
    void QueuePointerPosition(Vec2 position);
    /// Adds wheel notches to the next frame's turn.
    void QueueWheel(Vec2 notches);
    /// Queues the full touch list of the next frame (absent = no touches).
    void QueueTouches(std::vector<Touch> touches);

    /// Makes the queued feed current; called once at the start of each frame.
    void Sample();

    static Input& Get();

private:
    bool pressed_ = false;
    bool released_ = false;
    bool held_ = false;
    Vec2 pointer_{0.0f};
    Vec2 wheel_{0.0f};
    std::vector<Touch> touches_;
    bool queuedPress_ = false;
    bool queuedRelease_ = false;
    bool queuedHeld_ = false;
    Vec2 queuedPointer_{0.0f};
    bool pointerQueued_ = false;
    Vec2 queuedWheel_{0.0f};
    std::vector<Touch> queuedTouches_;
};

} // namespace eng
