/// @file Image.h A sprite drawn in a UI rect, tinted by a colour.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/render/Sprite.h"

namespace eng {

/// Fills the rect of its object's RectTransform; without a sprite it draws a plain tinted rect.
class Image final : public Behaviour<Image> {
public:
    SpritePtr sprite;                   ///< null draws the colour alone
    Vec4 color{1.0f, 1.0f, 1.0f, 1.0f}; ///< tint RGBA 0..1; fades change the alpha
    /// Takes presses: a press on it goes to the button on it or above it, or to nothing, but never
    /// through it to what lies below.
    bool raycastTarget = true;
};

} // namespace eng
