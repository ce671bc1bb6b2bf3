/*
 * Supplies the default overlap tests and ties a shape's Physics registration to being shown.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"

namespace eng {

bool Collider::Intersects(const Collider& other) const {
    return bounds().Intersects(other.bounds());
}

bool Collider::IntersectsSphere(const Vec3& center, float radius) const {
    const Vec3 d = ClosestPoint(center) - center;
    // Squaring drops the sign of radius; OverlapSphere turns negative radii away before calling.
    return glm::dot(d, d) <= radius * radius;
}

void Collider::OnShow() {
    Physics::Get().Register(*this);
}

void Collider::OnHide() {
    if (Engine::HasCurrent()) {
        Physics::Get().Unregister(*this);
    }
}

} // namespace eng
