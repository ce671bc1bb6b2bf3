/// @file Canvas.h A screen-space root of UI elements.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/ui/UiTypes.h"

namespace eng {

class RectTransform;

/// Covers the whole screen. Elements are authored in canvas units against the reference
/// resolution and scaled to pixels so that the reference area fits the screen; the spare room on
/// the other axis widens the canvas area. Canvases draw (and take presses) in order of sortOrder,
/// then of creation: later ones on top. A canvas below another canvas is a root of its own.
class Canvas final : public Behaviour<Canvas> {
public:
    Vec2 referenceResolution{1080.0f, 1920.0f}; ///< canvas units that must fit the screen
    int sortOrder = 0;                          ///< higher draws on top

    void OnCreate() override;

    /// Pixels per canvas unit: min(screen width / reference width, screen height / reference height).
    float ScaleFactor() const;
    /// The canvas area in canvas units (the screen size divided by the scale factor).
    Vec2 Size() const;
    /// A rect on this canvas in screen pixels, origin bottom left, y up.
    Rect ScreenRect(const RectTransform& rect) const;
};

} // namespace eng
