/// @file BoxCollider.h A box collider placed and oriented by its object's transform, scale included.
#pragma once

#include "engine/physics/Collider.h"

#include <cstdint>

namespace eng {

class BoxCollider final : public Behaviour<BoxCollider, Collider> {
public:
    Vec3 center{0.0f}; ///< box centre in the object's local space
    Vec3 size{1.0f};   ///< edge lengths in the object's local space

    /// The box in world space: the object's rotation gives the axes, the transform's stretch of each
    /// local axis the extents. Exact unless a parent's non-uniform scale shears the box; ray casts stay
    /// exact even then because they run in local space.
    struct OrientedBox {
        Vec3 center{0.0f};
        Vec3 axis[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}; ///< unit axes
        Vec3 halfExtents{0.0f};                           ///< half edge length along each axis
    };
    OrientedBox WorldBox() const;

    Bounds bounds() const override;
    std::optional<ShapeHit> IntersectRay(const Ray& ray, float maxDistance) const override;
    Vec3 ClosestPoint(const Vec3& p) const override;
    bool Intersects(const Collider& other) const override;

private:
    // The world box and bounds as of the transform's stamp and the box fields they were built from.
    struct Shape {
        std::uint64_t stamp = 0;
        Vec3 center{0.0f};
        Vec3 size{0.0f};
        OrientedBox box;
        Bounds bounds;
    };
    const Shape& Cached() const;
    mutable Shape cache_;
};

} // namespace eng
