/*
 * Places the camera behind and above the middle of the board, scaling by its longer side.
 */
#include "Scripts/Camera/DynamicCameraController.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"

#include <algorithm>

void DynamicCameraController::PositionCamera(eng::IVec2 gridSize) {
    if (gridSize.x == 0 || gridSize.y == 0) {
        eng::Log::Warning("Invalid grid size passed to camera controller.");
        return;
    }
    const float w = static_cast<float>(gridSize.x);
    const float h = static_cast<float>(gridSize.y);
    const float m = std::max(w, h);
    const eng::Quat rotation = eng::Euler(cameraRotation);
    // Cell centres start at 0, hence the minus one: a 5 by 3 board has its middle at (2, 1), with
    // height 7.5.
    const eng::Vec3 above(cellSize * (w - 1.0f) / 2.0f, heightMultiplier * m, cellSize * (h - 1.0f) / 2.0f);
    transform().SetPosition(above + rotation * eng::Vec3(0.0f, 0.0f, -backMultiplier * m));
    transform().SetRotation(rotation);
}
