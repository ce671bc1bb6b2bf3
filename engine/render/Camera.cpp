/*
 * Turns the camera's pose and lens settings into matrices, and converts points both ways between
 * screen pixels and the world. The conversions take the lens opening from TanHalfVertical and the
 * screen ratio from Aspect, so a change to the mapping in one direction has to be mirrored in the
 * other. Overloads without a size read the engine's current screen on each call and forward to the
 * explicit ones.
 */
#include "engine/render/Camera.h"

#include "engine/core/Engine.h"

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace eng {

namespace {

IVec2 CurrentScreen() {
    return Engine::Current().ScreenSize();
}

} // namespace

// A tagged camera wins at once, whatever its depth. Otherwise the strict comparison keeps the
// first one found among cameras of equal depth.
Camera* Camera::Main() {
    const auto cams = Engine::Current().world().FindObjectsOfType<Camera>();
    Camera* lowest = nullptr;
    for (Camera* c : cams) {
        if (c->object().tag == "MainCamera") {
            return c;
        }
        if (lowest == nullptr || c->depth < lowest->depth) {
            lowest = c;
        }
    }
    return lowest;
}

float Camera::Aspect(IVec2 screen) {
    // Without the casts 1920 / 1080 would be 1 instead of 1.78. A screen without height counts as
    // square, which avoids a division by zero.
    return screen.y > 0 ? static_cast<float>(screen.x) / static_cast<float>(screen.y) : 1.0f;
}

float Camera::TanHalfVertical(float aspect) const {
    const float t = std::tan(glm::radians(fieldOfView) * 0.5f);
    // Scaling by minAspect / aspect keeps the horizontal tangent constant on narrow screens. With
    // 60 degrees and minAspect 1, an aspect of 0.5 doubles t from 0.577 to 1.155, and 1.155 * 0.5
    // is again 0.577 sideways.
    return minAspect > 0.0f && aspect > 0.0f && aspect < minAspect ? t * minAspect / aspect : t;
}

float Camera::VerticalFieldOfView(float aspect) const {
    return glm::degrees(2.0f * std::atan(TanHalfVertical(aspect)));
}

Mat4 Camera::ViewMatrix() const {
    // Inverse of the rigid pose: rotate back, after moving the camera to the origin.
    const Mat4 inverseRotation = glm::mat4_cast(glm::inverse(transform().rotation()));
    // glm::translate multiplies on the right, so a point is shifted first and rotated second.
    return glm::translate(inverseRotation, -transform().position());
}

Mat4 Camera::ProjectionMatrix(float aspect) const {
    // GLM wants the full angle in radians, hence the way back from the tangent through atan.
    return glm::perspectiveLH_NO(2.0f * std::atan(TanHalfVertical(aspect)), aspect, nearClip, farClip);
}

Mat4 Camera::ProjectionMatrix() const {
    return ProjectionMatrix(Aspect(CurrentScreen()));
}

Ray Camera::ScreenPointToRay(Vec2 pixel, IVec2 screen) const {
    const float w = static_cast<float>(std::max(screen.x, 1));
    const float h = static_cast<float>(std::max(screen.y, 1));
    // Maps 0..w to -1..1: at a width of 800, pixel 0 gives -1, 400 gives 0 and 800 gives 1.
    const float ndcX = 2.0f * pixel.x / w - 1.0f;
    const float ndcY = 2.0f * pixel.y / h - 1.0f;
    const float aspect = Aspect(screen);
    const float t = TanHalfVertical(aspect);
    // Direction in view space scaled so that its z is 1: the near-plane point is then dir * near.
    const Vec3 viewDir(ndcX * t * aspect, ndcY * t, 1.0f);
    const Quat rot = transform().rotation();
    return Ray(transform().position() + rot * (viewDir * nearClip), rot * viewDir);
}

Ray Camera::ScreenPointToRay(Vec2 pixel) const {
    return ScreenPointToRay(pixel, CurrentScreen());
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world, IVec2 screen) const {
    const Vec3 v = glm::inverse(transform().rotation()) * (world - transform().position());
    const float aspect = Aspect(screen);
    const float t = TanHalfVertical(aspect);
    if (v.z == 0.0f) {
        return Vec3(0.0f, 0.0f, 0.0f);
    }
    // Dividing by z applies the perspective. With t and aspect 1 on a 100 x 100 screen, view point
    // (1, 0, 2) has ndcX 0.5 and ndcY 0, so the result is (75, 50, 2).
    const float ndcX = v.x / (v.z * t * aspect);
    const float ndcY = v.y / (v.z * t);
    return Vec3((ndcX + 1.0f) * 0.5f * static_cast<float>(screen.x),
                (ndcY + 1.0f) * 0.5f * static_cast<float>(screen.y), v.z);
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    return WorldToScreenPoint(world, CurrentScreen());
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screenPoint, IVec2 screen) const {
    const float w = static_cast<float>(std::max(screen.x, 1));
    const float h = static_cast<float>(std::max(screen.y, 1));
    const float ndcX = 2.0f * screenPoint.x / w - 1.0f;
    const float ndcY = 2.0f * screenPoint.y / h - 1.0f;
    const float aspect = Aspect(screen);
    const float t = TanHalfVertical(aspect);
    const float z = screenPoint.z;
    // Multiplying by z undoes the perspective division, so a depth of 0 gives the camera's own
    // position for every pixel.
    const Vec3 v(ndcX * t * aspect * z, ndcY * t * z, z);
    return transform().position() + transform().rotation() * v;
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screenPoint) const {
    return ScreenToWorldPoint(screenPoint, CurrentScreen());
}

} // namespace eng
