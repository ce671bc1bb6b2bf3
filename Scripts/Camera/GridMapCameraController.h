/// @file GridMapCameraController.h Frames the square board once per level from a fixed isometric angle.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"

/// Sits on the board camera and moves its object: m = zoomMultiplier * max(w, h) units back from the
/// board centre along the view direction, raised by heightOffset.
class GridMapCameraController : public eng::Behaviour<GridMapCameraController> {
public:
    float zoomMultiplier = 1.5f; ///< viewing distance per cell of the larger board side
    float heightOffset = 0.0f;   ///< extra height straight up, in world units
    float cameraAngleX = 60.0f;  ///< downward pitch in degrees
    float cameraAngleY = 45.0f;  ///< turn about the vertical axis in degrees

    /// gridSize is (board width, board height) in cells.
    void PositionCamera(eng::IVec2 gridSize);
};
