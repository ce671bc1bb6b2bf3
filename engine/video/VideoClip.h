/// @file VideoClip.h A short clip as a sequence of pictures shown at a fixed frame rate.
#pragma once

#include "engine/render/Sprite.h"

#include <memory>
#include <string>
#include <vector>

namespace eng {

/// Frames are sprites, so a clip can be drawn by code or loaded from files like any picture.
struct VideoClip {
    std::string name;              ///< asset name, for logs
    std::vector<SpritePtr> frames; ///< shown in order
    double frameRate = 12.0;       ///< frames per second

    /// Seconds the clip lasts: frames / frame rate; 0 for an empty clip.
    double length() const { return frameRate > 0.0 ? static_cast<double>(frames.size()) / frameRate : 0.0; }
};

using VideoClipPtr = std::shared_ptr<const VideoClip>;

} // namespace eng
