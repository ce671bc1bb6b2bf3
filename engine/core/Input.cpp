/*
 * Buffers input between frames: the Queue calls write to the queued fields, and Sample copies them
 * into the fields the getters read and resets the one-frame ones, so readers see one fixed state
 * until the next Sample.
 */
#include "engine/core/Input.h"

namespace eng {

void Input::QueuePress(Vec2 position) {
    queuedPress_ = true;
    queuedHeld_ = true;
    queuedPointer_ = position;
    pointerQueued_ = true;
}

void Input::QueueRelease(Vec2 position) {
    queuedRelease_ = true;
    queuedHeld_ = false;
    queuedPointer_ = position;
    pointerQueued_ = true;
}

void Input::QueuePointerPosition(Vec2 position) {
    queuedPointer_ = position;
    pointerQueued_ = true;
}

void Input::QueueWheel(Vec2 notches) {
    queuedWheel_ += notches;
}

void Input::QueueTouches(std::vector<Touch> touches) {
    queuedTouches_ = std::move(touches);
}

void Input::Sample() {
    pressed_ = queuedPress_;
    released_ = queuedRelease_;
    // Without a press or release held_ keeps its value, so a hold spans frames.
    if (pressed_ || released_) {
        held_ = queuedHeld_;
    }
    if (pointerQueued_) {
        pointer_ = queuedPointer_;
    }
    wheel_ = queuedWheel_;
    touches_ = std::move(queuedTouches_);
    queuedTouches_.clear();
    queuedPress_ = false;
    queuedRelease_ = false;
    pointerQueued_ = false;
    queuedWheel_ = Vec2(0.0f);
}

} // namespace eng
