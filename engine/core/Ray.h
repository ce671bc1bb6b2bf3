/// @file Ray.h A half-line from an origin along a unit direction.
#pragma once

#include "engine/core/Math.h"

namespace eng {

struct Ray {
    Ray() = default;
    /// The direction is normalised; a zero direction stays zero and hits nothing.
    Ray(const Vec3& origin_, const Vec3& direction_)
        : origin(origin_), direction(SafeNormalize(direction_)) {}

    Vec3 origin{0.0f};                ///< start point, world units
    Vec3 direction{0.0f, 0.0f, 1.0f}; ///< unit length

    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

} // namespace eng
