/// @file PunchTweenNode.h A tween that shakes a value around its start and settles back on it (internal).
#pragma once

#include "engine/core/TweenNode.h"

#include <functional>
#include <utility>

namespace eng {

/// Punch: the value swings out towards start + punch and back, `vibrato` times over the duration,
/// dying away, and is exactly the start value again at the end. The ease shapes the progress
/// through the swings. See PunchCurve for the shape.
template <typename T> class PunchTweenNode final : public TweenNode {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(T)>;

    PunchTweenNode(Getter getter, Setter setter, T punch, float seconds, int vibrato, float elasticity)
        : getter_(std::move(getter)), setter_(std::move(setter)), start_(), punch_(punch), vibrato_(vibrato),
          elasticity_(elasticity) {
        duration = seconds > 0.0f ? seconds : 0.0;
    }

    T ValueAt(double t) const {
        if (t >= duration) {
            return start_;
        }
        const float p = Evaluate(ease, static_cast<float>(t / duration));
        return start_ + punch_ * PunchCurve(p, vibrato_, elasticity_);
    }

protected:
    void Begin() override {
        if (getter_) {
            start_ = getter_();
        }
    }
    bool Render(double, double to) override {
        Set(ValueAt(to));
        return true;
    }
    bool Restart() override {
        Set(start_);
        return true;
    }

private:
    void Set(const T& v) {
        if (setter_) {
            setter_(v);
        }
    }

    Getter getter_;
    Setter setter_;
    T start_;
    T punch_;
    int vibrato_;
    float elasticity_;
};

} // namespace eng
