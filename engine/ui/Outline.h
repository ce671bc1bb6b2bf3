/// @file Outline.h An outline effect around the graphic of a UI element.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"

namespace eng {

/// Drawn as copies of the element's graphic offset by the distance, in the effect colour.
class Outline final : public Behaviour<Outline> {
public:
    Vec4 effectColor{0.0f, 0.0f, 0.0f, 0.5f}; ///< RGBA 0..1
    Vec2 effectDistance{1.0f, -1.0f};         ///< canvas units
};

} // namespace eng
