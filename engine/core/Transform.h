/// @file Transform.h Position, rotation and scale of an object relative to its parent.
#pragma once

#include "engine/core/MathTypes.h"

#include <cstdint>

namespace eng {

class Object;

/// Every object has exactly one; world values are computed through the parent chain.
///
/// World values are cached. The local fields are plain members that game code writes directly, so
/// the cache cannot be told of a change: instead each read compares the local values of this
/// transform and its ancestors with the ones the cache was built from, and rebuilds only what
/// changed. A rebuild gives the same bits as computing afresh.
class Transform {
public:
    explicit Transform(Object& owner) : owner_(&owner) {}
    // Belongs to its object; a copy would share the cache's stamp.
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    Vec3 localPosition{0.0f};       ///< relative to the parent
    Quat localRotation{1, 0, 0, 0}; ///< relative to the parent
    Vec3 localScale{1.0f};          ///< relative to the parent

    Vec3 position() const;
    void SetPosition(const Vec3& world);
    Quat rotation() const;
    void SetRotation(const Quat& world);
    /// World scale, ignoring any rotation between the axes.
    Vec3 lossyScale() const;

    Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
    Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
    Vec3 up() const { return rotation() * Vec3(0, 1, 0); }

    Mat4 LocalMatrix() const;
    Mat4 LocalToWorld() const;
    Mat4 WorldToLocal() const;
    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;

    Object& object() const { return *owner_; }
    Transform* parent() const;

    /// While one exists, engine code promises to change no transform, so each transform is checked
    /// against its local values at most once: shared ancestors of many colliders are walked once
    /// per physics query instead of once per collider. Never hold one across game code.
    class SteadyScope {
    public:
        SteadyScope();
        ~SteadyScope();
        SteadyScope(const SteadyScope&) = delete;
        SteadyScope& operator=(const SteadyScope&) = delete;

    private:
        bool outer_;
    };

    /// A number that changes whenever the world values may have: when a local value of this
    /// transform or an ancestor changed, or the parent did. Lets shapes cache what they derive.
    std::uint64_t WorldStamp() const {
        Cached();
        return stamp_;
    }

private:
    friend class Object;

    /// World values of this transform as of its and its ancestors' local values now.
    struct World {
        Mat4 matrix{1.0f};
        Quat rotation{1, 0, 0, 0};
        Vec3 scale{1.0f};
    };
    const World& Cached() const;
    const Mat4& CachedInverse() const;

    Object* owner_;

    // The cache and what it was built from. The stamp is unique across every transform and every
    // rebuild, so a child can tell that its parent's world values changed (or that its parent is a
    // different transform now) by comparing stamps. What every read compares comes first, beside
    // the local values, so a check touches as few cache lines as it can.
    mutable Vec3 builtPosition_{0.0f};
    mutable Quat builtRotation_{1, 0, 0, 0};
    mutable Vec3 builtScale_{1.0f};
    mutable std::uint64_t builtParentStamp_ = 0;
    mutable std::uint64_t stamp_ = 0;          ///< 0: never built
    mutable std::uint64_t checkedInScope_ = 0; ///< the steady scope that last checked this one
    mutable bool inverseBuilt_ = false;
    mutable World world_;
    mutable Mat4 inverse_{1.0f};
};

} // namespace eng
