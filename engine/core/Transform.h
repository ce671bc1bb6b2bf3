/// @file Transform.h Position, rotation and scale of an object relative to its parent.
#pragma once

#include "engine/core/MathTypes.h"

namespace eng {

class Object;

/// Every object has exactly one; world values are computed through the parent chain.
class Transform {
public:
    explicit Transform(Object& owner) : owner_(&owner) {}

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

private:
    friend class Object;
    Object* owner_;
};

} // namespace eng
