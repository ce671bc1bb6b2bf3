/// @file CameraContent.h How the board camera and the follow camera share the game scene's view.
#pragma once

#include "engine/core/MathTypes.h"

class CameraFollow;
class GridMapCameraController;

namespace content {

struct GameSceneParts;

/// One camera object carries both components. The board camera sets the rotation once per level;
/// the follow camera then moves the same object after the car, kFollowDistance units back along
/// that view direction and kLead units ahead along the ground, so the car sits just below the middle
/// of the screen with the road ahead of it in view, and a tap is cast through the very camera that
/// drew the frame.
class CameraContent {
public:
    /// Distance from the car along the view direction: the whole 5 x 5 board shows from the start
    /// cell at phone size, and bigger boards scroll with the car.
    static constexpr float kFollowDistance = 9.0f;
    /// How far ahead of the car, along the view's ground direction, the middle of the screen lies.
    static constexpr float kLead = 1.0f;

    /// The follow offset that puts the point `lead` ahead of the car in the middle of the view of this
    /// board camera, `distance` away.
    static eng::Vec3 FollowOffset(const GridMapCameraController& boardCamera, float distance, float lead);

    /// Adds the follow camera to the board camera's object. Call it after the board camera exists.
    static CameraFollow* Build(const GameSceneParts& scene);
};

} // namespace content
