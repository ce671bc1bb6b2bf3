/*
 * Glides the camera towards targetPosition in every late update. Touch input is read first: it
 * either drags targetPosition over the ground or, once the finger has been up for returnDelay,
 * lets it track the car again. The flags isInteracting and isFollowing decide which of the two
 * sets the goal, while the smoothing step is the same for both.
 */
#include "Scripts/Camera/CameraFollow.h"

#include "Scripts/GameMechanism/GridManager.h"
#include "engine/core/Input.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

#include <glm/geometric.hpp>

using namespace eng;

namespace {
float Now() {
    return static_cast<float>(Time::Get().time);
}
} // namespace

void CameraFollow::OnStart() {
    FindTarget();
}

void CameraFollow::OnLateUpdate() {
    HandleInput();
    UpdateCamera();
}

void CameraFollow::FindTarget() {
    if (target) {
        return;
    }
    GridManager* board = object().world().FindObjectOfType<GridManager>();
    if (board == nullptr || !board->carTransform) {
        return;
    }
    target = board->carTransform;
    targetPosition = target->transform().position() + offset;
    transform().SetPosition(targetPosition);
    isFollowing = true;
}

void CameraFollow::HandleInput() {
    const Input& input = Input::Get();
    // Two fingers are a gesture we do not read, and no finger is nothing to read.
    if (input.TouchCount() != 1) {
        return;
    }
    const Touch& touch = input.GetTouch(0);
    switch (touch.phase) {
    case TouchPhase::Began:
        StartInteraction(touch.position);
        break;
    case TouchPhase::Moved:
        if (isInteracting) {
            ProcessDrag(touch.position);
        }
        break;
    case TouchPhase::Ended:
    case TouchPhase::Cancelled:
        EndInteraction();
        break;
    case TouchPhase::Stationary:
        break;
    }
}

void CameraFollow::StartInteraction(Vec2 inputPos) {
    lastInputPosition = inputPos;
    isInteracting = true;
    // Following must stop here, or UpdateCamera would overwrite the dragged targetPosition on the
    // same frame.
    isFollowing = false;
    lastInteractionTime = Now();
}

void CameraFollow::EndInteraction() {
    isInteracting = false;
    lastInteractionTime = Now();
}

void CameraFollow::ProcessDrag(Vec2 currentInputPos) {
    const Vec2 delta = lastInputPosition - currentInputPos;
    // Slow moves add up from the last accepted point until they leave the dead zone.
    if (glm::length(delta) < dragDeadzone) {
        return;
    }
    // The delta runs from the new point back to the old one, so the camera moves against the
    // finger. A drag of 20 pixels to the right from 14 units away shifts the goal 20 * 14 * 0.001
    // = 0.28 units to the left.
    targetPosition += ScreenToWorldDelta(delta) * dragSensitivity;
    lastInputPosition = currentInputPos;
    lastInteractionTime = Now();
}

Vec3 CameraFollow::ScreenToWorldDelta(Vec2 screenDelta) const {
    const Vec3 ground(0.0f, 1.0f, 0.0f);
    const Vec3 f = SafeNormalize(ProjectOnPlane(transform().forward(), ground));
    const Vec3 r = SafeNormalize(ProjectOnPlane(transform().right(), ground));
    const Vec3 from = transform().position();
    const float d = target ? glm::distance(from, target->transform().position()) : glm::length(from);
    return (f * screenDelta.y + r * screenDelta.x) * d * 0.001f;
}

void CameraFollow::UpdateCamera() {
    if (!target) {
        // Retried each frame until the board has a car; FindTarget has then already placed the
        // camera, so no smoothing is needed this frame.
        FindTarget();
        return;
    }
    if (!isInteracting && !isFollowing && Now() - lastInteractionTime >= returnDelay) {
        isFollowing = true;
    }
    if (isFollowing) {
        targetPosition = target->transform().position() + offset;
    }
    const float dt = Time::Get().deltaTime;
    const Vec3 position = transform().position();
    if (smoothTime > 0.0f) {
        transform().SetPosition(SmoothDamp(position, targetPosition, velocity, smoothTime, dt));
    } else {
        // Covers a share of the remaining way: followSpeed 5 at 0.02 s gives a tenth. The clamp
        // prevents overshooting on frames longer than 0.2 s.
        transform().SetPosition(position + (targetPosition - position) * Clamp01(followSpeed * dt));
    }
}
