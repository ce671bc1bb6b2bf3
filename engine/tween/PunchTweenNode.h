/// @file PunchTweenNode.h A tween that shakes a value around its start and settles back on it (internal).
#pragma once

#include "engine/tween/AccessorTweenNode.h"

#include <utility>

namespace eng {

/// Punch: the value swings out towards start + punch and back, `vibrato` times over the duration,
/// dying away, and is exactly the start value again at the end. The ease shapes the progress
/// through the swings. See PunchCurve for the shape.
template <typename T> class PunchTweenNode final : public AccessorTweenNode<T> {
    using Base = AccessorTweenNode<T>;

public:
    PunchTweenNode(typename Base::Getter getter, typename Base::Setter setter, T punch, float seconds,
                   int vibrato, float elasticity)
        : Base(std::move(getter), std::move(setter), seconds), punch_(punch), vibrato_(vibrato),
          elasticity_(elasticity) {}

    T ValueAt(double t) const override {
        if (t >= this->duration) {
            return this->start();
        }
        const float p = Evaluate(this->ease, static_cast<float>(t / this->duration));
        return this->start() + punch_ * PunchCurve(p, vibrato_, elasticity_);
    }

private:
    T punch_;
    int vibrato_;
    float elasticity_;
};

} // namespace eng
