/// @file Sprite.h A sprite asset: a named picture with its pixel size and where it comes from.
#pragma once

#include "engine/core/MathTypes.h"

#include <memory>
#include <string>

namespace eng {

/// A plain asset record, shared between every image that shows it. Exactly one of path and
/// generatedId is normally set: a file loaded by the backend, or a picture drawn by code.
struct Sprite {
    std::string name;        ///< asset name, for lookups and logs
    IVec2 size{0};           ///< pixels
    std::string path;        ///< image file, empty for a generated sprite
    std::string generatedId; ///< key of a picture generated at load, empty for a file
};

using SpritePtr = std::shared_ptr<const Sprite>;

} // namespace eng
