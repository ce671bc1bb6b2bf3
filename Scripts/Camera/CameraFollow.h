/// @file CameraFollow.h Keeps the camera at a fixed offset from the car, with one-finger panning.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Ref.h"

/// Moves only its object's position, after each frame's other work. A touch stops the following, a
/// drag pans so that the board follows the finger, and returnDelay seconds of scaled time after the
/// last touch the camera glides back to the car.
class CameraFollow : public eng::Behaviour<CameraFollow> {
public:
    eng::Vec3 offset{0.0f, 10.0f, -10.0f}; ///< camera place relative to the car while following
    float followSpeed = 5.0f;              ///< fraction of the way per second when smoothTime <= 0
    float returnDelay = 1.0f;              ///< scaled seconds after the last touch before following again
    float dragSensitivity = 1.0f;          ///< factor on the world shift of a drag
    float dragDeadzone = 10.0f;            ///< screen pixels of finger travel below which a move is ignored
    float smoothTime = 0.3f;               ///< smoothing time of the damped move, seconds

    eng::Ref<eng::Object> target;      ///< the car's root; none until found
    eng::Vec2 lastInputPosition{0.0f}; ///< screen point of the last touch begin or accepted drag step
    bool isInteracting = false;        ///< a one-finger touch is down
    float lastInteractionTime = 0.0f;  ///< scaled time of the last touch begin, end or drag step
    eng::Vec3 velocity{0.0f};          ///< state of the damped move
    eng::Vec3 targetPosition{0.0f};    ///< where the camera is heading
    bool isFollowing = false;          ///< targetPosition tracks the car

    void OnStart() override;
    void OnLateUpdate() override;

    /// Takes the board's car as the target and jumps to it, unless a live target is already set.
    void FindTarget();
    void HandleInput();
    void UpdateCamera();
    void ProcessDrag(eng::Vec2 currentInputPos);
    /// The world shift for a screen delta: along the flattened forward and right, scaled by distance.
    eng::Vec3 ScreenToWorldDelta(eng::Vec2 screenDelta) const;
    void StartInteraction(eng::Vec2 inputPos);
    void EndInteraction();
};
