#include "engine/physics/BoxCollider.h"

#include <glm/gtc/matrix_inverse.hpp>

#include <cmath>
#include <cstring>
#include <typeinfo>

namespace eng {

namespace {

// A transform whose determinant is this small has collapsed an axis (a scale of zero).
constexpr float kDegenerate = 1e-12f;

} // namespace

const BoxCollider::Shape& BoxCollider::Cached() const {
    const Transform& t = transform();
    const std::uint64_t stamp = t.WorldStamp();
    if (stamp == cache_.stamp && std::memcmp(&center, &cache_.center, sizeof(Vec3)) == 0 &&
        std::memcmp(&size, &cache_.size, sizeof(Vec3)) == 0) {
        return cache_;
    }
    const Mat4 m = t.LocalToWorld();
    const Quat rot = t.rotation();
    const Vec3 half = glm::abs(size) * 0.5f;

    OrientedBox& box = cache_.box;
    box.center = Vec3(m * Vec4(center, 1.0f));
    for (int i = 0; i < 3; ++i) {
        Vec3 unit(0.0f);
        unit[i] = 1.0f;
        box.axis[i] = rot * unit;
        // The column's length is the world stretch of this local axis, whatever the rotation.
        box.halfExtents[i] = half[i] * glm::length(Vec3(m[i]));
    }

    Vec3 ext(0.0f);
    for (int i = 0; i < 3; ++i) {
        ext += glm::abs(Vec3(m[i])) * half[i];
    }
    cache_.bounds = Bounds::FromCenterExtents(box.center, ext);
    cache_.stamp = stamp;
    cache_.center = center;
    cache_.size = size;
    return cache_;
}

BoxCollider::OrientedBox BoxCollider::WorldBox() const {
    return Cached().box;
}

Bounds BoxCollider::bounds() const {
    return Cached().bounds;
}

std::optional<ShapeHit> BoxCollider::IntersectRay(const Ray& ray, float maxDistance) const {
    if (glm::dot(ray.direction, ray.direction) == 0.0f || !(maxDistance >= 0.0f)) {
        return std::nullopt;
    }
    // Slab test in the object's local space; a point at parameter t there is the world point at
    // distance t along the ray, so t needs no conversion back.
    const Transform& t = transform();
    if (std::abs(glm::determinant(t.LocalToWorld())) <= kDegenerate) {
        return std::nullopt;
    }
    const Mat4 inv = t.WorldToLocal();
    const Vec3 o = Vec3(inv * Vec4(ray.origin, 1.0f));
    const Vec3 d = Vec3(inv * Vec4(ray.direction, 0.0f));
    const Vec3 half = glm::abs(size) * 0.5f;
    const Vec3 lo = center - half;
    const Vec3 hi = center + half;

    float tNear = -kInfinity;
    float tFar = kInfinity;
    int nearAxis = -1;
    float nearSign = 0.0f;
    for (int i = 0; i < 3; ++i) {
        if (d[i] == 0.0f) {
            if (o[i] < lo[i] || o[i] > hi[i]) {
                return std::nullopt;
            }
            continue;
        }
        float t1 = (lo[i] - o[i]) / d[i];
        float t2 = (hi[i] - o[i]) / d[i];
        float sign = -1.0f; // entering through the low face
        if (t1 > t2) {
            std::swap(t1, t2);
            sign = 1.0f;
        }
        if (t1 > tNear) {
            tNear = t1;
            nearAxis = i;
            nearSign = sign;
        }
        tFar = std::min(tFar, t2);
        if (tNear > tFar) {
            return std::nullopt;
        }
    }
    if (nearAxis < 0 || tNear < 0.0f || tNear > maxDistance) {
        return std::nullopt; // behind, starting inside, or too far
    }
    Vec3 localNormal(0.0f);
    localNormal[nearAxis] = nearSign;
    const Vec3 normal = SafeNormalize(glm::transpose(glm::mat3(inv)) * localNormal);
    return ShapeHit{tNear, normal};
}

Vec3 BoxCollider::ClosestPoint(const Vec3& p) const {
    const OrientedBox& box = Cached().box;
    const Vec3 d = p - box.center;
    Vec3 q = box.center;
    for (int i = 0; i < 3; ++i) {
        const float dist = glm::clamp(glm::dot(d, box.axis[i]), -box.halfExtents[i], box.halfExtents[i]);
        q += box.axis[i] * dist;
    }
    return q;
}

bool BoxCollider::Intersects(const Collider& other) const {
    if (typeid(other) != typeid(BoxCollider)) { // final: no other type is a box
        return Collider::Intersects(other);
    }
    const auto* ob = static_cast<const BoxCollider*>(&other);
    // Separating axis test: the three face normals of each box and the nine edge cross products.
    const OrientedBox& a = Cached().box;
    const OrientedBox& b = ob->Cached().box;
    const Vec3 t = b.center - a.center;
    float r[3][3];
    float absR[3][3];
    // The small bias keeps near-parallel edge pairs from producing a false separating axis.
    constexpr float kParallel = 1e-6f;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            r[i][j] = glm::dot(a.axis[i], b.axis[j]);
            absR[i][j] = std::abs(r[i][j]) + kParallel;
        }
    }
    const Vec3 ta(glm::dot(t, a.axis[0]), glm::dot(t, a.axis[1]), glm::dot(t, a.axis[2]));
    const Vec3& ea = a.halfExtents;
    const Vec3& eb = b.halfExtents;
    for (int i = 0; i < 3; ++i) {
        const float rb = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
        if (std::abs(ta[i]) > ea[i] + rb) {
            return false;
        }
    }
    for (int j = 0; j < 3; ++j) {
        const float ra = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
        const float tb = ta[0] * r[0][j] + ta[1] * r[1][j] + ta[2] * r[2][j];
        if (std::abs(tb) > ra + eb[j]) {
            return false;
        }
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3;
        const int i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3;
            const int j2 = (j + 2) % 3;
            const float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
            const float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
            const float d = ta[i2] * r[i1][j] - ta[i1] * r[i2][j];
            if (std::abs(d) > ra + rb) {
                return false;
            }
        }
    }
    return true;
}

} // namespace eng
