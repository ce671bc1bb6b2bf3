#include "engine/core/Input.h"

namespace eng {

void Input::QueuePress(Vec2 position) {
    queuedPress_ = true;
    queuedPointer_ = position;
    pointerQueued_ = true;
}

void Input::QueuePointerPosition(Vec2 position) {
    queuedPointer_ = position;
    pointerQueued_ = true;
}

void Input::QueueTouches(std::vector<Touch> touches) {
    queuedTouches_ = std::move(touches);
}

void Input::Sample() {
    pressed_ = queuedPress_;
    if (pointerQueued_) {
        pointer_ = queuedPointer_;
    }
    touches_ = std::move(queuedTouches_);
    queuedTouches_.clear();
    queuedPress_ = false;
    pointerQueued_ = false;
}

} // namespace eng
