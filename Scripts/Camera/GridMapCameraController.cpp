#include "Scripts/Camera/GridMapCameraController.h"

#include "engine/core/Math.h"

#include <algorithm>

void GridMapCameraController::PositionCamera(eng::IVec2 gridSize) {
    const float w = static_cast<float>(gridSize.x);
    const float h = static_cast<float>(gridSize.y);
    const eng::Quat rotation = eng::Euler(cameraAngleX, cameraAngleY, 0.0f);
    const float distance = zoomMultiplier * std::max(w, h);
    // The centre is in cells, so the framing fits the board's default cell size of 1.
    const eng::Vec3 centre((w - 1.0f) / 2.0f, 0.0f, (h - 1.0f) / 2.0f);
    const eng::Vec3 back = rotation * eng::Vec3(0.0f, 0.0f, -1.0f);
    transform().SetPosition(centre + distance * back + heightOffset * eng::Vec3(0.0f, 1.0f, 0.0f));
    transform().SetRotation(rotation);
}
