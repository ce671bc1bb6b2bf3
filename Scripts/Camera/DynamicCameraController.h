/// @file DynamicCameraController.h An alternative board framing that scales height and distance with the
/// board.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"

/// Nothing in the game calls it; it is kept as a second way to frame the board.
class DynamicCameraController : public eng::Behaviour<DynamicCameraController> {
public:
    float cellSize = 1.0f;                           ///< board cell size
    float heightMultiplier = 1.5f;                   ///< height per cell of the larger side
    float backMultiplier = 2.5f;                     ///< distance back per cell of the larger side
    eng::Vec3 cameraRotation = eng::Vec3(60, 45, 0); ///< Euler angles in degrees

    /// gridSize is (board width, board height) in cells; a zero side only logs a warning.
    void PositionCamera(eng::IVec2 gridSize);
};
