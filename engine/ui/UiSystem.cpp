#include "engine/ui/UiSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/OpacityGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <optional>
#include <type_traits>
#include <typeinfo>

namespace eng {

namespace {

// Whether a live component of type T passes the test; walks the list in place, with no copy.
template <class T, class Pred> bool AnyLive(const Object& o, Pred pred) {
    static_assert(std::is_final_v<T>, "the exact type decides");
    for (const auto& c : o.components()) {
        if (!c->destroyed() && typeid(*c) == typeid(T) && pred(static_cast<const T&>(*c))) {
            return true;
        }
    }
    return false;
}

// A press between a scroll view's cells still lands on the scroll view, so it can drag.
bool TakesPresses(const Object& o) {
    if (o.GetComponent<Button>() != nullptr || o.GetComponent<ScrollView>() != nullptr) {
        return true;
    }
    return AnyLive<Image>(o, [](const Image& img) { return img.raycastTarget; });
}

bool HiddenFromPresses(const Object& o) {
    return AnyLive<OpacityGroup>(o, [](const OpacityGroup& g) { return !g.blocksClicks; });
}

// Depth first in drawing order; the last element found is the topmost one.
void Visit(Object& o, const RectTransform::Frame& parent, std::optional<Rect> clip, float scale, Vec2 point,
           bool isRoot, Object*& hit) {
    if (!o.activeSelf() || o.destroyed() || HiddenFromPresses(o)) {
        return;
    }
    if (!isRoot && o.GetComponent<Canvas>() != nullptr) {
        return; // a nested canvas is tested on its own
    }
    RectTransform::Frame frame = parent;
    if (!isRoot) {
        if (const RectTransform* rt = o.GetComponent<RectTransform>()) {
            frame = rt->FrameIn(parent);
            const Rect screen = frame.rect.Scaled(scale);
            if (screen.Contains(point) && (!clip || clip->Contains(point)) && TakesPresses(o)) {
                hit = &o;
            }
        }
    } else if (TakesPresses(o)) {
        // The canvas object itself covers the whole canvas.
        hit = &o;
    }
    if (const ScrollView* sv = o.GetComponent<ScrollView>()) {
        const Rect view = sv->ClipRect();
        clip = clip ? Rect::Intersect(*clip, view) : view;
    }
    for (Object* child : o.children()) {
        Visit(*child, frame, clip, scale, point, false, hit);
    }
}

// A press in a scroll view becomes a drag past this many canvas units, so the same share of the
// screen at every window size.
constexpr float kDragThreshold = 20.0f;

// The scroll view that a press on this element drags: the nearest one on it or above it that has
// something to scroll.
ScrollView* ScrollViewOver(Object* hit) {
    for (Object* o = hit; o != nullptr; o = o->parent()) {
        if (ScrollView* sv = o->GetComponent<ScrollView>(); sv != nullptr && sv->CanScroll()) {
            return sv;
        }
        if (o->GetComponent<Canvas>() != nullptr) {
            break;
        }
    }
    return nullptr;
}

// Screen pixels to the canvas units of the scroll view's canvas.
Vec2 ToCanvasUnits(const ScrollView& view, Vec2 pixels) {
    const Canvas* canvas = view.object().GetComponentInParent<Canvas>();
    const float scale = canvas != nullptr ? canvas->ScaleFactor() : 1.0f;
    return scale > 0.0f ? pixels / scale : Vec2(0.0f);
}

} // namespace

UiSystem::UiSystem(Engine& engine) : engine_(&engine) {
    engine.AddSystem(FramePhase::BeforeUpdate, [this] { OnBeforeUpdate(); });
    // Layouts settle before drawing, so the backend sees every cell in its place.
    engine.AddRenderListener([this] { ForceUpdateCanvases(); });
}

UiSystem& UiSystem::Get() {
    return Engine::Current().Service<UiSystem>();
}

void UiSystem::Register(Canvas& canvas) {
    canvases_.emplace_back(&canvas);
}

void UiSystem::Register(GridLayout& grid) {
    grids_.emplace_back(&grid);
}

std::vector<Canvas*> UiSystem::Canvases() {
    std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c.live(); });
    std::vector<Canvas*> out;
    for (const Ref<Canvas>& c : canvases_) {
        if (c->object().activeInHierarchy()) {
            out.push_back(c.get());
        }
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    return out;
}

Object* UiSystem::HitIn(Canvas& canvas, Vec2 screenPoint) {
    Object* hit = nullptr;
    Visit(canvas.object(), RectTransform::RootFrame(&canvas), std::nullopt, canvas.ScaleFactor(), screenPoint,
          true, hit);
    return hit;
}

Object* UiSystem::HitAt(Vec2 screenPoint) {
    const std::vector<Canvas*> canvases = Canvases();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        if (Object* hit = HitIn(**it, screenPoint)) {
            return hit;
        }
    }
    return nullptr;
}

Button* UiSystem::ButtonAt(Vec2 screenPoint) {
    Object* hit = HitAt(screenPoint);
    return hit != nullptr ? hit->GetComponentInParent<Button>() : nullptr;
}

bool UiSystem::ClickAt(Vec2 screenPoint) {
    Button* button = ButtonAt(screenPoint);
    return button != nullptr && button->Click();
}

void UiSystem::ForceUpdateCanvases() {
    std::erase_if(grids_, [](const Ref<GridLayout>& g) { return !g.live(); });
    // Copied: a rebuild never adds grids, but stay safe against one that does. The copy reuses a
    // kept list, as this runs every frame, unless it runs inside itself.
    std::vector<Ref<GridLayout>> nested;
    const bool outer = !walkingGrids_;
    std::vector<Ref<GridLayout>>& grids = outer ? gridWalk_ : nested;
    grids.assign(grids_.begin(), grids_.end());
    walkingGrids_ = true;
    for (const Ref<GridLayout>& g : grids) {
        if (GridLayout* grid = g.get(); grid != nullptr && grid->object().activeInHierarchy()) {
            grid->ForceRebuild();
        }
    }
    if (outer) {
        walkingGrids_ = false;
        gridWalk_.clear();
    }
}

void UiSystem::OnBeforeUpdate() {
    const Input& input = engine_->input();
    const bool pressed = input.PointerPressedThisFrame();
    const bool released = input.PointerReleasedThisFrame();
    const Vec2 at = input.PointerPosition();
    const Vec2 wheel = input.WheelDelta();
    // Presses, releases and the wheel look for what lies under the pointer, and so does a held
    // press outside scroll views when it moves; a drag step moves the scroll view it already holds,
    // which keeps its own content current.
    const bool lostRelease = gesture_.active && !input.PointerHeld();
    const bool hitTests = pressed || released || lostRelease || wheel != Vec2(0.0f);
    if (!hitTests && !gesture_.active) {
        return;
    }
    if (hitTests) {
        ForceUpdateCanvases();
    }
    if (pressed && released && input.PointerHeld()) {
        // The last hold ended and a new one began inside this frame.
        EndPress(at);
        BeginPress(at);
    } else {
        if (pressed) {
            BeginPress(at);
        }
        if (gesture_.active) {
            Drag(at);
        }
        if (released || (gesture_.active && !input.PointerHeld())) {
            EndPress(at);
        }
    }
    if (wheel != Vec2(0.0f)) {
        Wheel(at, wheel);
    }
}

void UiSystem::BeginPress(Vec2 at) {
    Object* hit = HitAt(at);
    gesture_ = Gesture{};
    gesture_.active = true;
    gesture_.start = at;
    gesture_.last = at;
    if (hit != nullptr) {
        if (Button* button = hit->GetComponentInParent<Button>()) {
            gesture_.button = button;
            button->held_ = true;
        }
        gesture_.view = ScrollViewOver(hit);
        gesture_.scrolls = gesture_.view.live();
    }
}

void UiSystem::Drag(Vec2 at) {
    if (!gesture_.scrolls) {
        // Nothing under the press scrolls: it holds until the pointer leaves its button.
        if (gesture_.button && at != gesture_.last) {
            ForceUpdateCanvases();
            if (ButtonAt(at) != gesture_.button.get()) {
                ReleaseButton();
            }
        }
        gesture_.last = at;
        return;
    }
    ScrollView* view = gesture_.view.get();
    if (view == nullptr) {
        return;
    }
    if (!gesture_.dragging) {
        if (glm::length(ToCanvasUnits(*view, at - gesture_.start)) <= kDragThreshold) {
            return;
        }
        // From here on the press scrolls, and never clicks what it began on.
        gesture_.dragging = true;
        ReleaseButton();
    }
    if (at != gesture_.last) {
        view->ScrollBy(ToCanvasUnits(*view, at - gesture_.last));
    }
    gesture_.last = at;
}

void UiSystem::EndPress(Vec2 at) {
    Button* button = gesture_.button.get();
    const bool click = button != nullptr && !gesture_.dragging && ButtonAt(at) == button;
    ReleaseButton();
    gesture_ = Gesture{};
    if (click) {
        button->Click();
    }
}

void UiSystem::ReleaseButton() {
    if (Button* button = gesture_.button.get()) {
        button->held_ = false;
    }
    gesture_.button = nullptr;
}

void UiSystem::Wheel(Vec2 at, Vec2 notches) {
    ScrollView* view = ScrollViewOver(HitAt(at));
    if (view == nullptr) {
        return;
    }
    // Turning the wheel towards the player brings up what lies below; a row that only scrolls
    // sideways takes that turn as a move to the right.
    Vec2 units(-notches.x, -notches.y);
    if (!view->vertical) {
        units = Vec2(-notches.x + notches.y, 0.0f);
    }
    view->ScrollBy(units * view->scrollSensitivity);
}

} // namespace eng
