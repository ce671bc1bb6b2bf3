/// @file ScrollView.h A viewport onto a larger content rect, with normalised scroll positions.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Ref.h"
#include "engine/ui/UiTypes.h"

namespace eng {

class RectTransform;

/// The content moves under the viewport; positions are read back from where the content stands.
/// Normalised positions run 0..1: horizontally 0 shows the left end and 1 the right end,
/// vertically 0 the bottom end and 1 the top end. On an axis where the content fits inside the
/// viewport nothing can scroll: setting does nothing and reading gives the start end (horizontal
/// 0, vertical 1). Everything below the scroll view's object is clipped to the viewport.
class ScrollView final : public Behaviour<ScrollView> {
public:
    Ref<RectTransform> content;       ///< the rect that moves
    Ref<RectTransform> viewport;      ///< the visible window; unset: this object's own rect
    bool horizontal = true;           ///< the player may scroll sideways
    bool vertical = true;             ///< the player may scroll up and down
    float scrollSensitivity = 120.0f; ///< canvas units the content moves per wheel notch

    float HorizontalNormalizedPosition() const { return Position(0); }
    /// Clamped to 0..1.
    void SetHorizontalNormalizedPosition(float value) { SetPosition(0, value); }
    float VerticalNormalizedPosition() const { return Position(1); }
    /// Clamped to 0..1.
    void SetVerticalNormalizedPosition(float value) { SetPosition(1, value); }

    /// Moves the content by canvas units along the enabled axes, stopping at its ends; on an axis
    /// where it fits nothing moves. Drags and the wheel scroll through this.
    void ScrollBy(Vec2 delta);

    /// Some enabled axis has content beyond the viewport: a drag or the wheel would move it.
    bool CanScroll() const;

    /// The viewport in screen pixels, for drawing and for press tests of the content.
    Rect ClipRect() const;

private:
    const RectTransform* Viewport() const;
    /// Lays out a grid on the content first, so positions set right after adding cells hold.
    void RefreshContent() const;
    float Position(int axis) const;
    void SetPosition(int axis, float value);
    /// Puts the content at a normalised position, or moves it by an offset, clamped at its ends.
    void Place(int axis, float value, bool byOffset);
};

} // namespace eng
