/*
 * Resolves a rect from its anchors on every query, keeping no cached result. ParentFrame() climbs
 * to the nearest canvas and then applies FrameIn() from the outermost rect down; ResolveFrame()
 * adds the rect itself. A frame carries its size in local units beside a rect in canvas units,
 * which lets scales build up on the way down without disturbing the anchor arithmetic.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"

#include <vector>

namespace eng {

RectTransform::Frame RectTransform::FrameIn(const Frame& parent) const {
    Frame f;
    f.size = parent.size * (anchorMax - anchorMin) + sizeDelta;
    const Vec2 local = Vec2(object().transform().localScale);
    f.scale = parent.scale * local;
    const Vec2 anchorPoint = parent.rect.min + parent.rect.size * glm::mix(anchorMin, anchorMax, pivot);
    // The offset is in parent units, so only the parent's scale applies to it; the rect's own
    // scale then grows it about a pivot that stays put.
    const Vec2 pivotPoint = anchorPoint + anchoredPosition * parent.scale;
    f.rect.size = f.size * f.scale;
    f.rect.min = pivotPoint - pivot * f.rect.size;
    return f;
}

RectTransform::Frame RectTransform::RootFrame(const Canvas* canvas) {
    Frame f;
    if (canvas != nullptr) {
        f.size = canvas->Size();
    } else if (Engine::HasCurrent()) {
        f.size = Vec2(Engine::Current().ScreenSize());
    }
    f.rect = Rect{Vec2(0.0f), f.size};
    return f;
}

RectTransform::Frame RectTransform::ParentFrame() const {
    // Walk up to the canvas, then lay the rects out again on the way down.
    std::vector<const RectTransform*> chain;
    const Canvas* root = nullptr;
    for (const Object* o = object().parent(); o != nullptr; o = o->parent()) {
        // Tested before the rect so that a RectTransform on the canvas object stays out of the
        // chain; RootFrame() supplies that area instead.
        if (const Canvas* c = o->GetComponent<Canvas>()) {
            root = c;
            break;
        }
        if (const RectTransform* rt = o->GetComponent<RectTransform>()) {
            chain.push_back(rt);
        }
    }
    Frame f = RootFrame(root);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        f = (*it)->FrameIn(f);
    }
    return f;
}

RectTransform::Frame RectTransform::ResolveFrame() const {
    if (const Canvas* c = object().GetComponent<Canvas>()) {
        return RootFrame(c);
    }
    return FrameIn(ParentFrame());
}

Rect RectTransform::LocalRect() const {
    const Vec2 size = Size();
    return Rect{-pivot * size, size};
}

Rect RectTransform::ScreenRect() const {
    const Canvas* c = canvas();
    return c != nullptr ? c->ScreenRect(*this) : CanvasRect();
}

Canvas* RectTransform::canvas() const {
    return object().GetComponentInParent<Canvas>();
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    const float parentSize = ParentFrame().size[axis];
    // Solves FrameIn()'s size formula for sizeDelta: in a parent 400 wide with anchors 0 and 1, a
    // size of 300 needs -100. With equal anchors sizeDelta is simply the size.
    sizeDelta[axis] = size - parentSize * (anchorMax[axis] - anchorMin[axis]);
}

} // namespace eng
