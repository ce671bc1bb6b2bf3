/// @file Collider.h Base of the physics shapes: the enabled and trigger flags and the shape queries.
#pragma once

#include "engine/core/Bounds.h"
#include "engine/core/Component.h"
#include "engine/core/Ray.h"

#include <optional>

namespace eng {

/// Where a ray first meets a shape.
struct ShapeHit {
    float distance = 0.0f; ///< along the ray, world units
    Vec3 normal{0.0f};     ///< unit surface normal at the hit, facing the ray
};

/// A shape that the physics queries see while its object is shown. Shapes are closed: touching
/// counts as overlapping. The queries below run inside a Transform::SteadyScope, so a shape must
/// not change any transform while answering them.
class Collider : public Component {
public:
    bool enabled = true;    ///< a disabled collider is skipped by every query and trigger check
    bool isTrigger = false; ///< tells its object's components when another collider enters it

    /// World-space box around the shape.
    virtual Bounds bounds() const = 0;
    /// First entry of the ray into the shape within maxDistance. A ray that starts inside the shape
    /// does not hit it, so a query from within an object ignores that object's own shell.
    virtual std::optional<ShapeHit> IntersectRay(const Ray& ray, float maxDistance) const = 0;
    /// The point of the shape nearest to p (p itself when inside).
    virtual Vec3 ClosestPoint(const Vec3& p) const = 0;
    /// Shape against shape; the base compares bounds, shapes that know each other refine it.
    virtual bool Intersects(const Collider& other) const;

    bool IntersectsSphere(const Vec3& center, float radius) const;

    // Registration with the physics facility follows the shown state; derived shapes must not
    // take these hooks over.
    void OnShow() final;
    void OnHide() final;
};

} // namespace eng
