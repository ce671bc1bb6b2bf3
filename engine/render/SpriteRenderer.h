/// @file SpriteRenderer.h A tinted sprite drawn flat in the world at its object's transform.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/Sprite.h"

namespace eng {

/// Data only: the backend draws the sprite as a quad in the object's local x-y plane, centred on
/// the object, while its object is shown and it is enabled.
class SpriteRenderer final : public Behaviour<SpriteRenderer> {
public:
    SpritePtr sprite;                   ///< null draws a plain quad in the colour
    Vec4 color{1.0f, 1.0f, 1.0f, 1.0f}; ///< tint multiplied with the sprite
    Vec2 size{1.0f, 1.0f};              ///< world units before the object's scale
    int sortingOrder = 0;               ///< higher draws on top among sprites
    bool enabled = true;                ///< false hides the drawing, not the object
};

} // namespace eng
