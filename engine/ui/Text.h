/// @file Text.h A text label of the UI.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"

#include <string>

namespace eng {

/// Where the text sits inside its rect.
enum class TextAlignment { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

/// Drawn inside the rect of its object's RectTransform; never takes clicks.
class Text final : public Behaviour<Text> {
public:
    std::string text;                                ///< the label's characters, UTF-8
    float fontSize = 36.0f;                          ///< canvas units
    Vec4 color{1.0f, 1.0f, 1.0f, 1.0f};              ///< RGBA 0..1
    TextAlignment alignment = TextAlignment::Center; ///< placement inside the rect
    bool bold = false;                               ///< heavier face
};

} // namespace eng
