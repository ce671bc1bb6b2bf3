#include "engine/core/UiSystem.h"

#include "engine/core/Button.h"
#include "engine/core/Canvas.h"
#include "engine/core/Engine.h"
#include "engine/core/GridLayout.h"
#include "engine/core/Image.h"
#include "engine/core/Input.h"
#include "engine/core/Object.h"
#include "engine/core/OpacityGroup.h"
#include "engine/core/RectTransform.h"
#include "engine/core/ScrollView.h"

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

bool TakesPresses(const Object& o) {
    if (o.GetComponent<Button>() != nullptr) {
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

Button* UiSystem::ButtonAt(Vec2 screenPoint) {
    const std::vector<Canvas*> canvases = Canvases();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        if (Object* hit = HitIn(**it, screenPoint)) {
            return hit->GetComponentInParent<Button>();
        }
    }
    return nullptr;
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
    if (!input.PointerPressedThisFrame()) {
        return;
    }
    ForceUpdateCanvases();
    ClickAt(input.PointerPosition());
}

} // namespace eng
