/*
 * Collects SDL events into one frame's touch list and pointer state. BeginFrame must run first,
 * then Handle for each event, then EndFrame, which queues the result on Input. Down, Move and Up
 * update the contact list and, for the contact named by primaryId_, the pointer press or release
 * as well. The contacts and the held primary contact live on between frames, while the press,
 * release, move and wheel records start afresh.
 */
#include "engine/backend/sdl/SdlInputMapper.h"

#include <SDL.h>

#include <algorithm>

namespace eng {

namespace {
// SDL counts from the top-left pixel edge; the engine's screen has its origin bottom left. Pixel
// centres keep a click on pixel row r mapping back to that same row.
Vec2 MouseToScreen(int x, int y, IVec2 windowSize, IVec2 drawableSize) {
    // The lower bound of 1 avoids a division by zero when the window reports no size.
    const Vec2 scale = Vec2(drawableSize) / glm::max(Vec2(windowSize), Vec2(1.0f));
    // With a 960-point window on 1920 pixels the scale is 2, so the top row, y = 0, becomes (960 -
    // 0.5) * 2 = 1919.
    return Vec2((static_cast<float>(x) + 0.5f) * scale.x,
                (static_cast<float>(windowSize.y - y) - 0.5f) * scale.y);
}
Vec2 FingerToScreen(float x, float y, IVec2 drawableSize) {
    // SDL gives finger positions as fractions of the window from its top left, so y = 0.25 on 1920
    // pixels becomes 1440 from the bottom.
    return Vec2(x * static_cast<float>(drawableSize.x), (1.0f - y) * static_cast<float>(drawableSize.y));
}
} // namespace

void SdlInputMapper::BeginFrame() {
    std::erase_if(contacts_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled;
    });
    for (Touch& t : contacts_) {
        // A contact that began and lifted within the last frame gets its Ended phase now, at its
        // last position, and the next BeginFrame removes it.
        const bool endNow =
            std::find(endNextFrame_.begin(), endNextFrame_.end(), t.id) != endNextFrame_.end();
        t.phase = endNow ? TouchPhase::Ended : TouchPhase::Stationary;
    }
    endNextFrame_.clear();
    pressed_ = false;
    released_ = false;
    releasedFirst_ = false;
    pointerMoved_ = false;
    wheel_ = Vec2(0.0f);
}

void SdlInputMapper::Handle(const SDL_Event& e, IVec2 windowSize, IVec2 drawableSize) {
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
            Down(0, MouseToScreen(e.button.x, e.button.y, windowSize, drawableSize), true);
        }
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID) {
            const Vec2 p = MouseToScreen(e.motion.x, e.motion.y, windowSize, drawableSize);
            pointer_ = p;
            pointerMoved_ = true;
            // Without a held button there is no contact 0, so hovering moves the pointer but no
            // touch.
            Move(0, p);
        }
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
            Up(0, MouseToScreen(e.button.x, e.button.y, windowSize, drawableSize));
        }
        break;
    case SDL_MOUSEWHEEL:
        if (e.wheel.which != SDL_TOUCH_MOUSEID) {
            // Precise values carry a touchpad's fractions of a notch.
            const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            wheel_ += Vec2(e.wheel.preciseX, e.wheel.preciseY) * flip;
        }
        break;
    case SDL_FINGERDOWN: {
        // This must be read before FingerTouchId adds the new finger to the list, or no finger
        // would count as the first.
        const bool first = fingerIds_.empty();
        const int id = FingerTouchId(e.tfinger.fingerId, true);
        Down(id, FingerToScreen(e.tfinger.x, e.tfinger.y, drawableSize), first);
        break;
    }
    case SDL_FINGERMOTION: {
        const int id = FingerTouchId(e.tfinger.fingerId, false);
        // Finger ids start at 1, so 0 means this finger was never seen going down.
        if (id > 0) {
            Move(id, FingerToScreen(e.tfinger.x, e.tfinger.y, drawableSize));
        }
        break;
    }
    case SDL_FINGERUP: {
        const int id = FingerTouchId(e.tfinger.fingerId, false);
        if (id > 0) {
            Up(id, FingerToScreen(e.tfinger.x, e.tfinger.y, drawableSize));
            // The mapping is dropped only after Up has used the id. Once the list is empty, the
            // next finger down presses the pointer again.
            std::erase_if(fingerIds_, [&](const auto& p) { return p.second == id; });
        }
        break;
    }
    default:
        break;
    }
}

void SdlInputMapper::EndFrame(Input& input) {
    // Input must get the two in the order they happened. A press and then a release leaves
    // releasedFirst_ false, so the press is queued first; a release that ends an older hold before
    // a new press sets it, so the release goes first.
    if (released_ && (releasedFirst_ || !pressed_)) {
        input.QueueRelease(releasePosition_);
    }
    if (pressed_) {
        input.QueuePress(pressPosition_);
    }
    if (released_ && pressed_ && !releasedFirst_) {
        input.QueueRelease(releasePosition_);
    }
    if (pointerMoved_) {
        input.QueuePointerPosition(pointer_); // where it went after this frame's press or release
    }
    if (wheel_ != Vec2(0.0f)) {
        input.QueueWheel(wheel_);
    }
    if (!contacts_.empty()) {
        input.QueueTouches(contacts_);
    }
}

void SdlInputMapper::Down(int id, Vec2 position, bool primary) {
    // A contact lifted and pressed again inside one frame: the new press wins.
    std::erase_if(contacts_, [&](const Touch& t) { return t.id == id; });
    // Without this, an end still pending from the earlier tap would finish the new contact in the
    // next BeginFrame.
    std::erase(endNextFrame_, id);
    contacts_.push_back(Touch{id, position, TouchPhase::Began});
    if (primary) {
        // A release earlier in this frame ended the previous hold before this press.
        releasedFirst_ = released_;
        pressed_ = true;
        pressPosition_ = position;
        pointer_ = position;
        // The press carries its own position; only motion after it needs a separate pointer
        // update.
        pointerMoved_ = false;
        primaryId_ = id;
    }
}

void SdlInputMapper::Move(int id, Vec2 position) {
    if (id == primaryId_ && id != 0) {
        pointer_ = position; // the mouse already moved the pointer
        pointerMoved_ = true;
    }
    for (Touch& t : contacts_) {
        if (t.id == id && t.phase != TouchPhase::Ended) {
            // A contact in its first frame keeps Began even when it moves, so readers still see
            // the start; just its position is updated.
            if (t.position != position && t.phase == TouchPhase::Stationary) {
                t.phase = TouchPhase::Moved;
            }
            t.position = position;
        }
    }
}

void SdlInputMapper::Up(int id, Vec2 position) {
    if (id == primaryId_) {
        released_ = true;
        releasePosition_ = position;
        pointer_ = position;
        pointerMoved_ = false;
        primaryId_ = -1;
    }
    for (Touch& t : contacts_) {
        if (t.id != id || t.phase == TouchPhase::Ended) {
            continue;
        }
        if (t.position != position && t.phase == TouchPhase::Stationary) {
            t.phase = TouchPhase::Moved;
        }
        t.position = position;
        // Began must stay visible for this frame, so the end is put off through endNextFrame_. A
        // contact from an earlier frame can end at once.
        if (t.phase == TouchPhase::Began) {
            endNextFrame_.push_back(id);
        } else {
            t.phase = TouchPhase::Ended;
        }
    }
}

int SdlInputMapper::FingerTouchId(std::int64_t finger, bool allocate) {
    for (const auto& [f, id] : fingerIds_) {
        if (f == finger) {
            return id;
        }
    }
    if (!allocate) {
        return 0;
    }
    // The counter only goes up, so a finger that lifts and returns gets a new id.
    fingerIds_.emplace_back(finger, nextFingerId_);
    return nextFingerId_++;
}

} // namespace eng
