/// @file UiTypes.h Small value types of the UI model: rectangles and paddings.
#pragma once

#include "engine/core/MathTypes.h"

#include <algorithm>

namespace eng {

/// An axis-aligned rectangle, origin bottom left, y up (canvas units or screen pixels).
struct Rect {
    Vec2 min{0.0f};  ///< bottom-left corner
    Vec2 size{0.0f}; ///< width and height

    Vec2 max() const { return min + size; }
    Vec2 center() const { return min + size * 0.5f; }
    /// Edges at min included, edges at max excluded, so neighbouring cells never both contain a point.
    bool Contains(Vec2 p) const {
        return p.x >= min.x && p.y >= min.y && p.x < min.x + size.x && p.y < min.y + size.y;
    }
    Rect Scaled(float factor) const { return Rect{min * factor, size * factor}; }
    /// The overlap of two rectangles; empty (zero size) when they do not meet.
    static Rect Intersect(const Rect& a, const Rect& b) {
        const Vec2 lo = glm::max(a.min, b.min);
        const Vec2 hi = glm::min(a.max(), b.max());
        return Rect{lo, glm::max(hi - lo, Vec2(0.0f))};
    }
};

/// Inner margins of a layout, in the layout's local units.
struct RectOffset {
    float left = 0.0f;   ///< before the first column
    float right = 0.0f;  ///< after the last column
    float top = 0.0f;    ///< above the first row
    float bottom = 0.0f; ///< below the last row
};

} // namespace eng
