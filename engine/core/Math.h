/// @file Math.h Vector and rotation helpers in the engine's conventions.
///
/// World y is up, x right, z forward, left-handed: an object's forward is rotation * (0,0,1) and its
/// right rotation * (1,0,0). Angles are degrees. Euler angles apply z, then x, then y.
#pragma once

#include "engine/core/MathTypes.h"

#include <limits>

namespace eng {

inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

/// Vectors no longer than this count as zero when normalised.
inline constexpr float kNormalizeEpsilon = 1e-5f;

inline Quat IdentityQuat() {
    return Quat(1.0f, 0.0f, 0.0f, 0.0f);
}

inline Vec3 Forward(const Quat& q) {
    return q * Vec3(0.0f, 0.0f, 1.0f);
}
inline Vec3 Right(const Quat& q) {
    return q * Vec3(1.0f, 0.0f, 0.0f);
}
inline Vec3 Up(const Quat& q) {
    return q * Vec3(0.0f, 1.0f, 0.0f);
}

/// Rotation from Euler angles in degrees: z first, then x, then y (q = qy * qx * qz).
Quat Euler(float x, float y, float z);
inline Quat Euler(const Vec3& degrees) {
    return Euler(degrees.x, degrees.y, degrees.z);
}

/// Euler angles of a rotation in degrees, each in [0, 360); the inverse of Euler().
/// Straight up or down (x = 90 or 270) the z angle is reported as 0.
Vec3 EulerAngles(const Quat& q);

/// Rotation whose forward is `forward` and whose up leans towards `up` (right = up x forward).
/// A zero forward gives the identity; a forward parallel to up turns (0,0,1) straight onto it.
Quat LookRotation(const Vec3& forward, const Vec3& up = Vec3(0.0f, 1.0f, 0.0f));

/// Angle between two rotations in degrees (0..180).
float Angle(const Quat& a, const Quat& b);
/// Angle between two directions in degrees (0..180); 0 when either is zero.
float Angle(const Vec3& a, const Vec3& b);

/// Turns `from` towards `to` by at most maxDegrees, landing exactly on `to` when within reach.
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);

/// Normalised linear interpolation along the shorter arc; t clamped to 0..1.
Quat Nlerp(const Quat& a, const Quat& b, float t);
/// Spherical interpolation along the shorter arc; t clamped to 0..1.
Quat Slerp(const Quat& a, const Quat& b, float t);

/// Moves current towards target by at most maxDelta, landing exactly on target when within reach.
float MoveTowards(float current, float target, float maxDelta);
Vec2 MoveTowards(const Vec2& current, const Vec2& target, float maxDelta);
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta);

/// Critically damped spring towards target; `velocity` is the caller's state between calls.
/// smoothTime is roughly the time to reach the target; the speed is capped at maxSpeed, and the
/// result never passes the target. A deltaTime of 0 (frozen time) changes nothing.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime);
Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float maxSpeed,
                float deltaTime);
/// Same without a speed cap. Note the last argument is the frame's duration.
inline float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    return SmoothDamp(current, target, velocity, smoothTime, kInfinity, deltaTime);
}
inline Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime,
                       float deltaTime) {
    return SmoothDamp(current, target, velocity, smoothTime, kInfinity, deltaTime);
}

/// v without its component along the plane's normal; v itself when the normal is zero.
Vec3 ProjectOnPlane(const Vec3& v, const Vec3& planeNormal);

/// Unit vector along v, or zero when v is no longer than kNormalizeEpsilon.
Vec2 SafeNormalize(const Vec2& v);
Vec3 SafeNormalize(const Vec3& v);

/// Nearest integer with halves going to the even neighbour (0.5 -> 0, 1.5 -> 2, -1.5 -> -2).
/// Values beyond the int range saturate; NaN gives 0.
int RoundHalfEven(float value);

inline float Clamp01(float v) {
    return glm::clamp(v, 0.0f, 1.0f);
}
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}

/// Local-to-parent matrix of a transform: translate * rotate * scale.
Mat4 TRS(const Vec3& position, const Quat& rotation, const Vec3& scale);

} // namespace eng
