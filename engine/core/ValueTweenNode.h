/// @file ValueTweenNode.h A tween that drives one value through a setter (internal to the tween system).
#pragma once

#include "engine/core/TweenNode.h"

#include <functional>
#include <utility>

namespace eng {

/// Drives a value of type T (float, Vec2, Vec3, Vec4 colours: anything with + - and * float) from
/// a start value to an end value. The start is either given or read through the getter when the
/// tween first runs, so a tween queued in a sequence starts from wherever the value is by then.
template <typename T> class ValueTweenNode final : public TweenNode {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(T)>;

    /// Starts from the getter's value at the moment the tween first runs.
    ValueTweenNode(Getter getter, Setter setter, T end, float seconds)
        : getter_(std::move(getter)), setter_(std::move(setter)), start_(), end_(end) {
        duration = seconds > 0.0f ? seconds : 0.0;
    }

    /// Starts from `from`.
    ValueTweenNode(Setter setter, T from, T end, float seconds)
        : setter_(std::move(setter)), start_(from), end_(end), hasFrom_(true) {
        duration = seconds > 0.0f ? seconds : 0.0;
    }

    /// The value shown at loop time `t`; the exact end value once the loop is over.
    T ValueAt(double t) const {
        if (t >= duration) {
            return end_;
        }
        const float e = Evaluate(ease, static_cast<float>(t / duration));
        return start_ + (end_ - start_) * e;
    }

protected:
    void Begin() override {
        if (!hasFrom_ && getter_) {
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
    T end_;
    bool hasFrom_ = false;
};

} // namespace eng
