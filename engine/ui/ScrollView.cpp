/*
 * Scrolls by shifting the content's anchoredPosition and stores no scroll position; Position()
 * derives it from where the content and viewport rects stand. Measuring comes after
 * RefreshContent(), since a grid that fits its content may change the content's size.
 * SetPosition() and ScrollBy() both end in Place(), but of the two only ScrollBy() obeys the
 * horizontal and vertical switches.
 */
#include "engine/ui/ScrollView.h"

#include "engine/core/Object.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace eng {

namespace {
// Content this close to the viewport's size counts as fitting: nothing to scroll.
constexpr float kFitSlack = 0.001f;
} // namespace

const RectTransform* ScrollView::Viewport() const {
    if (const RectTransform* v = viewport.get()) {
        return v;
    }
    return GetComponent<RectTransform>();
}

void ScrollView::RefreshContent() const {
    if (RectTransform* c = content.get()) {
        if (GridLayout* grid = c->GetComponent<GridLayout>()) {
            grid->ForceRebuild();
        }
    }
}

float ScrollView::Position(int axis) const {
    const float start = axis == 0 ? 0.0f : 1.0f;
    const RectTransform* view = Viewport();
    if (!content || view == nullptr) {
        return start;
    }
    RefreshContent();
    const Rect c = content->CanvasRect();
    const Rect v = view->CanvasRect();
    const float hidden = c.size[axis] - v.size[axis];
    // Returning here also keeps the division below away from a zero or negative divisor.
    if (hidden <= kFitSlack) {
        return start;
    }
    // Content 1000 high in a viewport 400 high hides 600; with its low edge 150 below the
    // viewport's, the position is 150 / 600 = 0.25.
    return (v.min[axis] - c.min[axis]) / hidden;
}

bool ScrollView::CanScroll() const {
    const RectTransform* view = Viewport();
    if (!content || view == nullptr || (!horizontal && !vertical)) {
        return false;
    }
    RefreshContent();
    const Vec2 hidden = content->CanvasRect().size - view->CanvasRect().size;
    return (horizontal && hidden.x > kFitSlack) || (vertical && hidden.y > kFitSlack);
}

void ScrollView::SetPosition(int axis, float value) {
    Place(axis, std::clamp(value, 0.0f, 1.0f), false);
}

void ScrollView::ScrollBy(Vec2 delta) {
    if (horizontal && delta.x != 0.0f) {
        Place(0, delta.x, true);
    }
    if (vertical && delta.y != 0.0f) {
        Place(1, delta.y, true);
    }
}

void ScrollView::Place(int axis, float value, bool byOffset) {
    const RectTransform* view = Viewport();
    if (!content || view == nullptr) {
        return;
    }
    RefreshContent();
    RectTransform& c = *content;
    // Kept in a variable because its scale is needed again to turn the final shift into
    // anchoredPosition units.
    const RectTransform::Frame parent = c.ParentFrame();
    const Rect cr = c.FrameIn(parent).rect;
    const Rect vr = view->CanvasRect();
    const float hidden = cr.size[axis] - vr.size[axis];
    if (hidden <= kFitSlack || parent.scale[axis] == 0.0f) {
        return;
    }
    // The content's low edge stays between the viewport's low edge and where its high edge meets
    // the viewport's: never scrolled past either end.
    const float wantedMin = byOffset ? cr.min[axis] + value : vr.min[axis] - value * hidden;
    // With 600 hidden and the viewport's low edge at 0, the content's low edge stays within
    // -600..0, so a drag that would bring it to 50 stops at 0.
    const float placedMin = std::clamp(wantedMin, vr.min[axis] - hidden, vr.min[axis]);
    // Adding a shift instead of writing an absolute position works for any anchors and pivot. The
    // shift is in canvas units, so 30 under a parent scale of 2 adds 15.
    c.anchoredPosition[axis] += (placedMin - cr.min[axis]) / parent.scale[axis];
}

Rect ScrollView::ClipRect() const {
    const RectTransform* view = Viewport();
    return view != nullptr ? view->ScreenRect() : Rect{};
}

} // namespace eng
