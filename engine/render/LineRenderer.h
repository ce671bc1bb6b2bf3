/// @file LineRenderer.h A polyline of a given width and colour, in world or local space.
#pragma once

#include "engine/core/Component.h"

#include <vector>

namespace eng {

/// Data only: the backend draws it while its object is shown and it is enabled.
class LineRenderer final : public Behaviour<LineRenderer> {
public:
    std::vector<Vec3> points;           ///< in order
    bool useWorldSpace = true;          ///< false: points are local to the object
    float width = 0.1f;                 ///< world units
    Vec4 color{1.0f, 1.0f, 1.0f, 1.0f}; ///< line colour
    bool loop = false;                  ///< joins the last point back to the first
    bool enabled = true;                ///< false hides the drawing, not the object

    int positionCount() const { return static_cast<int>(points.size()); }
    /// Keeps the first points; new ones start at the origin.
    void SetPositionCount(int count);
    /// An out-of-range index changes nothing and logs a warning.
    void SetPosition(int index, const Vec3& point);
    Vec3 GetPosition(int index) const;
    /// The points in world space, whichever space they are given in.
    std::vector<Vec3> WorldPoints() const;
};

} // namespace eng
