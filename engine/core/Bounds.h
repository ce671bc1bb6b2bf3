/// @file Bounds.h An axis-aligned box in world space, used for quick rejects and culling.
#pragma once

#include "engine/core/MathTypes.h"

#include <glm/common.hpp>

namespace eng {

struct Bounds {
    Vec3 min{0.0f}; ///< lowest corner
    Vec3 max{0.0f}; ///< highest corner

    static Bounds FromCenterExtents(const Vec3& center, const Vec3& extents) {
        return {center - extents, center + extents};
    }
    Vec3 center() const { return (min + max) * 0.5f; }
    /// Half the size on each axis.
    Vec3 extents() const { return (max - min) * 0.5f; }
    Vec3 size() const { return max - min; }

    /// Touching boxes count as intersecting.
    bool Intersects(const Bounds& o) const {
        return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y &&
               min.z <= o.max.z && o.min.z <= max.z;
    }
    bool Contains(const Vec3& p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z && p.z <= max.z;
    }
    void Encapsulate(const Vec3& p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
};

} // namespace eng
