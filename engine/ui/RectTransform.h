/// @file RectTransform.h The rectangle of a UI element, laid out inside its parent's rectangle.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/ui/UiTypes.h"

namespace eng {

class Canvas;

/// Sits beside the object's 3D transform; the UI reads only the x and y of that transform's local
/// scale (applied about the pivot) and ignores its position and rotation.
///
///     size  = parent size * (anchorMax - anchorMin) + sizeDelta
///     pivot = parent rect origin + parent size * lerp(anchorMin, anchorMax, pivot) + anchoredPosition
///
/// The parent is the nearest ancestor with a RectTransform, or the canvas area at the root. The
/// object carrying the Canvas always covers the whole canvas area, whatever its own fields say.
class RectTransform final : public Behaviour<RectTransform> {
public:
    Vec2 anchoredPosition{0.0f}; ///< pivot offset from the anchor point, parent units
    Vec2 sizeDelta{100.0f};      ///< size beyond what the anchors span, parent units
    Vec2 anchorMin{0.5f};        ///< fractions of the parent rect
    Vec2 anchorMax{0.5f};        ///< fractions of the parent rect
    Vec2 pivot{0.5f};            ///< fraction of the own rect that anchoredPosition places

    /// Where a rect lies on its canvas.
    struct Frame {
        Rect rect;        ///< canvas units, origin at the canvas's bottom left
        Vec2 scale{1.0f}; ///< canvas units per local unit (the local scales on the way down)
        Vec2 size{0.0f};  ///< the rect's own size in its local units
    };

    /// The frame of this rect placed inside a parent frame.
    Frame FrameIn(const Frame& parent) const;
    /// The frame of this rect's parent: the nearest rect above it, or the canvas area.
    Frame ParentFrame() const;
    Frame ResolveFrame() const;

    /// The rect's size in its own units.
    Vec2 Size() const { return ResolveFrame().size; }
    /// The rect in its own units, relative to its pivot.
    Rect LocalRect() const;
    /// The rect in canvas units.
    Rect CanvasRect() const { return ResolveFrame().rect; }
    /// The rect in screen pixels (canvas units when the rect is on no canvas).
    Rect ScreenRect() const;
    /// The canvas this rect is drawn on: the nearest on the object or above it; null if none.
    Canvas* canvas() const;

    /// Changes sizeDelta so that the rect has this size on one axis (0 = x, 1 = y), anchors kept.
    void SetSizeWithCurrentAnchors(int axis, float size);
    /// The frame of a canvas's area; a screen-sized area at scale 1 when canvas is null.
    static Frame RootFrame(const Canvas* canvas);
};

} // namespace eng
