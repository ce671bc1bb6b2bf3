/// @file ValueTweenNode.h A tween that drives one value through a setter (internal to the tween system).
#pragma once

#include "engine/tween/AccessorTweenNode.h"

#include <utility>

namespace eng {

/// Drives a value of type T (float, Vec2, Vec3, Vec4 colours: anything with + - and * float) from
/// a start value to an end value.
template <typename T> class ValueTweenNode final : public AccessorTweenNode<T> {
    using Base = AccessorTweenNode<T>;

public:
    /// Starts from the getter's value at the moment the tween first runs.
    ValueTweenNode(typename Base::Getter getter, typename Base::Setter setter, T end, float seconds)
        : Base(std::move(getter), std::move(setter), seconds), end_(end) {}

    /// Starts from `from`.
    ValueTweenNode(typename Base::Setter setter, T from, T end, float seconds)
        : Base(std::move(setter), from, seconds), end_(end) {}

    /// The exact end value once the loop is over.
    T ValueAt(double t) const override {
        if (t >= this->duration) {
            return end_;
        }
        const float e = Evaluate(this->ease, static_cast<float>(t / this->duration));
        return this->start() + (end_ - this->start()) * e;
    }

private:
    T end_;
};

} // namespace eng
