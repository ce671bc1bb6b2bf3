/// @file Camera.h A perspective camera: projection, view, and conversions between screen and world.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ray.h"

#include <cstdint>

namespace eng {

/// Looks along its object's forward (+z local) with y up, in the engine's left-handed frame. Screen
/// points are pixels with the origin at the bottom left; without an explicit size the running
/// engine's screen is used. Position and rotation come from the object; its scale is ignored.
class Camera final : public Behaviour<Camera> {
public:
    float fieldOfView = 60.0f; ///< vertical, degrees, at aspects of minAspect and wider
    /// Screens narrower than this width-to-height ratio widen the vertical field of view, so the
    /// horizontal one never drops below what this aspect gives; 0 keeps the vertical one fixed.
    float minAspect = 0.0f;
    float nearClip = 0.3f;                   ///< world units
    float farClip = 1000.0f;                 ///< world units
    Vec4 clearColor{0.0f, 0.0f, 0.0f, 1.0f}; ///< background
    int depth = 0;                           ///< cameras draw in rising depth order
    std::uint32_t cullingMask = 0xFFFFFFFFu; ///< layers drawn

    /// The first shown camera tagged "MainCamera", else the shown camera of lowest depth; or null.
    static Camera* Main();

    /// World to view space: x right, y up, z the distance in front of the camera.
    Mat4 ViewMatrix() const;
    /// View to clip space for OpenGL (depth -1 at the near plane, +1 at the far plane).
    Mat4 ProjectionMatrix(float aspect) const;
    Mat4 ProjectionMatrix() const;

    /// A ray from the near plane through the pixel, pointing away from the camera.
    Ray ScreenPointToRay(Vec2 pixel, IVec2 screen) const;
    Ray ScreenPointToRay(Vec2 pixel) const;
    /// (pixel x, pixel y, depth in front of the camera). A point behind the camera has a negative
    /// depth and mirrored pixel coordinates; one level with the camera gives (0, 0, 0).
    Vec3 WorldToScreenPoint(const Vec3& world, IVec2 screen) const;
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    /// The world point at that pixel and depth; the inverse of WorldToScreenPoint.
    Vec3 ScreenToWorldPoint(const Vec3& screenPoint, IVec2 screen) const;
    Vec3 ScreenToWorldPoint(const Vec3& screenPoint) const;

    /// The vertical field of view drawn at this aspect, degrees.
    float VerticalFieldOfView(float aspect) const;

    static float Aspect(IVec2 screen);

private:
    /// Tangent of half the vertical field of view drawn at this aspect; every projection and
    /// conversion goes through it, so taps are cast through exactly what is drawn.
    float TanHalfVertical(float aspect) const;
};

} // namespace eng
