/*
 * Builds, reads back and blends rotations, and moves scalars and vectors towards targets, with
 * degrees at the interface and radians inside. The functions hold no state of their own;
 * SmoothDamp keeps its spring speed in the caller's velocity argument, which has to be passed back
 * on the next call. RotateTowards takes its distance from Angle and its step from Slerp, so the
 * tolerance in Angle also decides when it lands.
 */
#include "engine/core/Math.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

constexpr float kRadToDeg = 57.29577951308232f;

// fmod keeps the sign of its input, so -30 stays -30 and the addition makes it 330.
float WrapDegrees(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0.0f) {
        d += 360.0f;
    }
    // A tiny negative angle wraps to 360 after rounding; keep the range half-open.
    if (d >= 360.0f) {
        d = 0.0f;
    }
    return d;
}

} // namespace

Quat Euler(float x, float y, float z) {
    const Quat qx = glm::angleAxis(glm::radians(x), Vec3(1.0f, 0.0f, 0.0f));
    const Quat qy = glm::angleAxis(glm::radians(y), Vec3(0.0f, 1.0f, 0.0f));
    const Quat qz = glm::angleAxis(glm::radians(z), Vec3(0.0f, 0.0f, 1.0f));
    return qy * qx * qz;
}

Vec3 EulerAngles(const Quat& q) {
    // R = Ry * Rx * Rz. With R(row, col) = m[col][row]:
    //   R(1,2) = -sin x, R(0,2) = sin y cos x, R(2,2) = cos y cos x,
    //   R(1,0) = cos x sin z, R(1,1) = cos x cos z.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    const float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x;
    float y;
    float z;
    // The limit is reached about 0.26 degrees from vertical, where cos x nears 0 and both atan2
    // calls would work on little more than rounding noise.
    if (std::abs(sx) < 0.99999f) {
        x = std::asin(sx);
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down: y and z turn about the same axis, so put it all into y.
        x = sx > 0.0f ? glm::half_pi<float>() : -glm::half_pi<float>();
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return Vec3(WrapDegrees(x * kRadToDeg), WrapDegrees(y * kRadToDeg), WrapDegrees(z * kRadToDeg));
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
    const Vec3 f = SafeNormalize(forward);
    if (f == Vec3(0.0f)) {
        return IdentityQuat();
    }
    Vec3 r = glm::cross(up, f);
    // f has unit length here, so a tiny cross product means up is parallel to f or close to zero,
    // and no right axis can be derived.
    if (glm::length(r) <= kNormalizeEpsilon) {
        return glm::normalize(glm::rotation(Vec3(0.0f, 0.0f, 1.0f), f));
    }
    r = glm::normalize(r);
    const Vec3 u = glm::cross(f, r);
    return glm::normalize(glm::quat_cast(glm::mat3(r, u, f)));
}

float Angle(const Quat& a, const Quat& b) {
    // q and -q are the same rotation, hence the absolute value. The cut-off below makes rotations
    // closer than about 0.16 degrees count as equal, so RotateTowards then returns its target.
    const float d = std::min(std::abs(glm::dot(a, b)), 1.0f);
    if (d > 1.0f - 1e-6f) {
        return 0.0f;
    }
    return std::acos(d) * 2.0f * kRadToDeg;
}

float Angle(const Vec3& a, const Vec3& b) {
    const float denom = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
    if (denom < 1e-15f) {
        return 0.0f;
    }
    return std::acos(std::clamp(glm::dot(a, b) / denom, -1.0f, 1.0f)) * kRadToDeg;
}

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
    const float angle = Angle(from, to);
    if (angle == 0.0f || maxDegrees >= angle) {
        return to;
    }
    if (maxDegrees <= 0.0f) {
        return from;
    }
    return Slerp(from, to, maxDegrees / angle);
}

Quat Nlerp(const Quat& a, const Quat& b, float t) {
    t = Clamp01(t);
    // Negating b keeps its rotation but brings it into a's half of quaternion space, so the blend
    // takes the shorter arc.
    const Quat bb = glm::dot(a, b) < 0.0f ? -b : b;
    const Quat q(a.w + (bb.w - a.w) * t, a.x + (bb.x - a.x) * t, a.y + (bb.y - a.y) * t,
                 a.z + (bb.z - a.z) * t);
    return glm::normalize(q);
}

Quat Slerp(const Quat& a, const Quat& b, float t) {
    return glm::normalize(glm::slerp(a, b, Clamp01(t)));
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) {
        return target;
    }
    return current + (target > current ? maxDelta : -maxDelta);
}

namespace {

template <typename V> V MoveTowardsVec(const V& current, const V& target, float maxDelta) {
    const V diff = target - current;
    const float dist = glm::length(diff);
    // The zero test also prevents a division by zero below. A negative maxDelta moves away from
    // the target.
    if (dist == 0.0f || (maxDelta >= 0.0f && dist <= maxDelta)) {
        return target;
    }
    return current + diff / dist * maxDelta;
}

// The closed form from Game Programming Gems 4 (ch. 1.10): exp(-omega dt) by a Pade-like polynomial.
float DampFactor(float omega, float dt) {
    // For x = 1 the result is 1 / 2.715 = 0.3683, against exp(-1) = 0.3679.
    const float x = omega * dt;
    return 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
}

} // namespace

Vec2 MoveTowards(const Vec2& current, const Vec2& target, float maxDelta) {
    return MoveTowardsVec(current, target, maxDelta);
}

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
    return MoveTowardsVec(current, target, maxDelta);
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime) {
    if (!(deltaTime > 0.0f)) {
        return current;
    }
    // The floor keeps omega finite, and keeps maxChange from becoming NaN as infinity times 0.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float e = DampFactor(omega, deltaTime);
    const float maxChange = maxSpeed * smoothTime;
    const float change = std::clamp(current - target, -maxChange, maxChange);
    const float goal = current - change;
    // From 0 to 10 with no starting velocity or cap, smoothTime 1 and deltaTime 0.5: omega is 2, e
    // 0.368, change -10 and temp -10, so velocity becomes 7.37 and output 10 - 20 * 0.368 = 2.63.
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * e;
    float output = goal + (change + temp) * e;
    // Never pass the real target (the clamp above may have moved `goal`).
    if ((target - current > 0.0f) == (output > target)) {
        output = target;
        velocity = 0.0f;
    }
    return output;
}

Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float maxSpeed,
                float deltaTime) {
    if (!(deltaTime > 0.0f)) {
        return current;
    }
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float e = DampFactor(omega, deltaTime);
    const float maxChange = maxSpeed * smoothTime;
    Vec3 change = current - target;
    const float len = glm::length(change);
    // Shortening the whole vector keeps its direction, which a clamp per component would bend.
    if (len > maxChange) {
        change = change / len * maxChange;
    }
    const Vec3 goal = current - change;
    const Vec3 temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * e;
    Vec3 output = goal + (change + temp) * e;
    // A positive dot product means the step ended beyond the target as seen from current.
    if (glm::dot(target - current, output - target) > 0.0f) {
        output = target;
        velocity = Vec3(0.0f);
    }
    return output;
}

Vec3 ProjectOnPlane(const Vec3& v, const Vec3& planeNormal) {
    const float sqr = glm::dot(planeNormal, planeNormal);
    if (sqr < 1e-12f) {
        return v;
    }
    // Dividing by the squared length lets the normal have other lengths than 1: (1,2,3) with
    // normal (0,2,0) gives (1,0,3).
    return v - planeNormal * (glm::dot(v, planeNormal) / sqr);
}

Vec2 SafeNormalize(const Vec2& v) {
    const float len = glm::length(v);
    return len <= kNormalizeEpsilon ? Vec2(0.0f) : v / len;
}

Vec3 SafeNormalize(const Vec3& v) {
    const float len = glm::length(v);
    return len <= kNormalizeEpsilon ? Vec3(0.0f) : v / len;
}

int RoundHalfEven(float value) {
    if (std::isnan(value)) {
        return 0;
    }
    // nearbyint honours the current rounding mode, which the engine leaves at round-to-nearest-even.
    const float r = std::nearbyint(value);
    // The largest int has no exact float, so the test uses 2^31; casting a value out of range is
    // undefined.
    if (r >= 2147483648.0f) {
        return std::numeric_limits<int>::max();
    }
    if (r < -2147483648.0f) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(r);
}

Mat4 TRS(const Vec3& position, const Quat& rotation, const Vec3& scale) {
    // The rightmost factor acts first, so scaling follows the object's own axes before it is
    // turned.
    return glm::translate(Mat4(1.0f), position) * glm::mat4_cast(rotation) * glm::scale(Mat4(1.0f), scale);
}

} // namespace eng
