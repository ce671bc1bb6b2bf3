#include "engine/backend/sdl/SdlInputMapper.h"

#include <SDL.h>

#include <algorithm>

namespace eng {

namespace {
// SDL counts from the top-left pixel edge; the engine's screen has its origin bottom left. Pixel
// centres keep a click on pixel row r mapping back to that same row.
Vec2 MouseToScreen(int x, int y, IVec2 windowSize, IVec2 drawableSize) {
    const Vec2 scale = Vec2(drawableSize) / glm::max(Vec2(windowSize), Vec2(1.0f));
    return Vec2((static_cast<float>(x) + 0.5f) * scale.x,
                (static_cast<float>(windowSize.y - y) - 0.5f) * scale.y);
}
Vec2 FingerToScreen(float x, float y, IVec2 drawableSize) {
    return Vec2(x * static_cast<float>(drawableSize.x), (1.0f - y) * static_cast<float>(drawableSize.y));
}
} // namespace

void SdlInputMapper::BeginFrame() {
    std::erase_if(contacts_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled;
    });
    for (Touch& t : contacts_) {
        const bool endNow =
            std::find(endNextFrame_.begin(), endNextFrame_.end(), t.id) != endNextFrame_.end();
        t.phase = endNow ? TouchPhase::Ended : TouchPhase::Stationary;
    }
    endNextFrame_.clear();
    pressed_ = false;
    pointerMoved_ = false;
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
            Move(0, p);
        }
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
            Up(0, MouseToScreen(e.button.x, e.button.y, windowSize, drawableSize));
        }
        break;
    case SDL_FINGERDOWN: {
        const bool first = fingerIds_.empty();
        const int id = FingerTouchId(e.tfinger.fingerId, true);
        Down(id, FingerToScreen(e.tfinger.x, e.tfinger.y, drawableSize), first);
        break;
    }
    case SDL_FINGERMOTION: {
        const int id = FingerTouchId(e.tfinger.fingerId, false);
        if (id > 0) {
            Move(id, FingerToScreen(e.tfinger.x, e.tfinger.y, drawableSize));
        }
        break;
    }
    case SDL_FINGERUP: {
        const int id = FingerTouchId(e.tfinger.fingerId, false);
        if (id > 0) {
            Up(id, FingerToScreen(e.tfinger.x, e.tfinger.y, drawableSize));
            std::erase_if(fingerIds_, [&](const auto& p) { return p.second == id; });
        }
        break;
    }
    default:
        break;
    }
}

void SdlInputMapper::EndFrame(Input& input) {
    if (pressed_) {
        input.QueuePress(pressPosition_);
    } else if (pointerMoved_) {
        input.QueuePointerPosition(pointer_);
    }
    if (!contacts_.empty()) {
        input.QueueTouches(contacts_);
    }
}

void SdlInputMapper::Down(int id, Vec2 position, bool primary) {
    // A contact lifted and pressed again inside one frame: the new press wins.
    std::erase_if(contacts_, [&](const Touch& t) { return t.id == id; });
    std::erase(endNextFrame_, id);
    contacts_.push_back(Touch{id, position, TouchPhase::Began});
    if (primary) {
        pressed_ = true;
        pressPosition_ = position;
        pointer_ = position;
    }
}

void SdlInputMapper::Move(int id, Vec2 position) {
    for (Touch& t : contacts_) {
        if (t.id == id && t.phase != TouchPhase::Ended) {
            if (t.position != position && t.phase == TouchPhase::Stationary) {
                t.phase = TouchPhase::Moved;
            }
            t.position = position;
        }
    }
}

void SdlInputMapper::Up(int id, Vec2 position) {
    for (Touch& t : contacts_) {
        if (t.id != id || t.phase == TouchPhase::Ended) {
            continue;
        }
        if (t.position != position && t.phase == TouchPhase::Stationary) {
            t.phase = TouchPhase::Moved;
        }
        t.position = position;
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
    fingerIds_.emplace_back(finger, nextFingerId_);
    return nextFingerId_++;
}

} // namespace eng
