/*
 * Edits the list of line points by index and hands it out in world space. Both index accessors
 * check against positionCount() before the cast to an unsigned type.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <string>

namespace eng {

void LineRenderer::SetPositionCount(int count) {
    // A negative count is raised to 0 first; cast directly, it would become a huge size.
    points.resize(static_cast<std::size_t>(std::max(count, 0)));
}

void LineRenderer::SetPosition(int index, const Vec3& point) {
    if (index < 0 || index >= positionCount()) {
        Log::Warning("LineRenderer: position " + std::to_string(index) + " is out of range");
        return;
    }
    points[static_cast<std::size_t>(index)] = point;
}

Vec3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) {
        // Reading out of range yields the origin without logging, unlike SetPosition.
        return Vec3(0.0f);
    }
    return points[static_cast<std::size_t>(index)];
}

std::vector<Vec3> LineRenderer::WorldPoints() const {
    if (useWorldSpace) {
        return points;
    }
    const Mat4 m = transform().LocalToWorld();
    std::vector<Vec3> out;
    out.reserve(points.size());
    for (const Vec3& p : points) {
        // The w of 1 makes the object's translation apply as well as its rotation and scale.
        out.push_back(Vec3(m * Vec4(p, 1.0f)));
    }
    return out;
}

} // namespace eng
