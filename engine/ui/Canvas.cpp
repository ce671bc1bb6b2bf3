/*
 * Maps canvas units to screen pixels with one scale for both axes, falling back to scale 1 and the
 * reference size when no engine is running.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>

namespace eng {

void Canvas::OnCreate() {
    UiSystem::Get().Register(*this);
}

float Canvas::ScaleFactor() const {
    if (!Engine::HasCurrent() || referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) {
        return 1.0f;
    }
    const Vec2 screen = Vec2(Engine::Current().ScreenSize());
    // A 2160 x 2400 screen on the default reference gives min(2, 1.25) = 1.25, so Size() returns
    // 1728 x 1920.
    return std::min(screen.x / referenceResolution.x, screen.y / referenceResolution.y);
}

Vec2 Canvas::Size() const {
    const float scale = ScaleFactor();
    if (!Engine::HasCurrent() || scale <= 0.0f) {
        return referenceResolution;
    }
    return Vec2(Engine::Current().ScreenSize()) / scale;
}

Rect Canvas::ScreenRect(const RectTransform& rect) const {
    return rect.CanvasRect().Scaled(ScaleFactor());
}

} // namespace eng
