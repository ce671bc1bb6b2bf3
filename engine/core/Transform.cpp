/*
 * Computes world matrices, rotations and scales from local values on demand and caches them per
 * transform. Reads rely on Cached(), which first refreshes the parent chain, then compares stamps
 * and local bits and rebuilds only on a difference. The inverse matrix is derived separately, on
 * its first use after a rebuild. Setters write just the local fields and leave it to the next
 * check to notice; inside a steady scope, a transform already checked is not compared again.
 */
#include "engine/core/Transform.h"

#include "engine/core/Object.h"

#include <glm/gtc/matrix_transform.hpp>

#include <atomic>
#include <cstring>

namespace eng {

namespace {

// Starts at 1, as 0 stands for a cache that was never built.
std::atomic<std::uint64_t> g_nextStamp{1};

// The open steady scope, 0 when none; ids are never reused.
thread_local std::uint64_t t_scope = 0;
thread_local std::uint64_t t_lastScope = 0;

// Bitwise, so that a rebuild happens exactly when recomputing could give other bits (NaNs, -0).
template <class T> bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

} // namespace

Transform* Transform::parent() const {
    Object* p = owner_->parent();
    return p ? &p->transform() : nullptr;
}

// Only the outermost scope opens and closes an id, so the end of a nested one does not cut short
// the scope around it.
Transform::SteadyScope::SteadyScope() : outer_(t_scope == 0) {
    if (outer_) {
        t_scope = ++t_lastScope;
    }
}

Transform::SteadyScope::~SteadyScope() {
    if (outer_) {
        t_scope = 0;
    }
}

const Transform::World& Transform::Cached() const {
    const std::uint64_t scope = t_scope;
    if (scope != 0 && checkedInScope_ == scope) {
        return world_;
    }
    checkedInScope_ = scope;
    const Transform* p = parent();
    // The parent is refreshed before its stamp is read: if it rebuilds here and goes from 5 to 9,
    // this transform, built against 5, sees the mismatch and rebuilds too.
    const World* pw = p ? &p->Cached() : nullptr;
    const std::uint64_t parentStamp = p ? p->stamp_ : 0;
    if (stamp_ != 0 && parentStamp == builtParentStamp_ && SameBits(localPosition, builtPosition_) &&
        SameBits(localRotation, builtRotation_) && SameBits(localScale, builtScale_)) {
        return world_;
    }
    const Mat4 local = LocalMatrix();
    if (pw) {
        world_.matrix = pw->matrix * local;
        world_.rotation = pw->rotation * localRotation;
        world_.scale = pw->scale * localScale;
    } else {
        world_.matrix = local;
        world_.rotation = localRotation;
        world_.scale = localScale;
    }
    builtPosition_ = localPosition;
    builtRotation_ = localRotation;
    builtScale_ = localScale;
    builtParentStamp_ = parentStamp;
    stamp_ = g_nextStamp.fetch_add(1, std::memory_order_relaxed);
    inverseBuilt_ = false;
    return world_;
}

const Mat4& Transform::CachedInverse() const {
    const Mat4& m = Cached().matrix;
    if (!inverseBuilt_) {
        inverse_ = glm::inverse(m);
        inverseBuilt_ = true;
    }
    return inverse_;
}

Vec3 Transform::position() const {
    const Transform* p = parent();
    return p ? p->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(const Vec3& world) {
    const Transform* p = parent();
    localPosition = p ? p->InverseTransformPoint(world) : world;
}

Quat Transform::rotation() const {
    return parent() ? Cached().rotation : localRotation;
}

void Transform::SetRotation(const Quat& world) {
    const Transform* p = parent();
    // World is parent times local, so the parent is divided out on the left: with the parent at 30
    // degrees and a target of 90 about the same axis, local becomes 60.
    localRotation = p ? glm::inverse(p->rotation()) * world : world;
}

Vec3 Transform::lossyScale() const {
    return parent() ? Cached().scale : localScale;
}

Mat4 Transform::LocalMatrix() const {
    Mat4 m = glm::translate(Mat4(1.0f), localPosition);
    m = m * glm::mat4_cast(localRotation);
    return glm::scale(m, localScale);
}

Mat4 Transform::LocalToWorld() const {
    return Cached().matrix;
}

Mat4 Transform::WorldToLocal() const {
    return CachedInverse();
}

Vec3 Transform::TransformPoint(const Vec3& local) const {
    return Vec3(Cached().matrix * Vec4(local, 1.0f));
}

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
    return Vec3(CachedInverse() * Vec4(world, 1.0f));
}

} // namespace eng
