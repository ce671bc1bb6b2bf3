/// @file AccessorTweenNode.h The part of a value tween that reads and writes through accessors (internal).
#pragma once

#include "engine/tween/TweenNode.h"

#include <functional>
#include <utility>

namespace eng {

/// Holds the getter, the setter and the start value; a subclass says what the value is at a time.
/// The start is read through the getter when the tween first runs (unless it was given), so a
/// tween queued in a sequence starts from wherever the value is by then. A restart shows the start.
template <typename T> class AccessorTweenNode : public TweenNode {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(T)>;

    /// The value shown at loop time `t`.
    virtual T ValueAt(double t) const = 0;

protected:
    AccessorTweenNode(Getter getter, Setter setter, float seconds)
        : getter_(std::move(getter)), setter_(std::move(setter)), start_() {
        duration = seconds > 0.0f ? seconds : 0.0;
    }
    AccessorTweenNode(Setter setter, T from, float seconds)
        : setter_(std::move(setter)), start_(from), hasFrom_(true) {
        duration = seconds > 0.0f ? seconds : 0.0;
    }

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

    const T& start() const { return start_; }

private:
    void Set(const T& v) {
        if (setter_) {
            setter_(v);
        }
    }

    Getter getter_;
    Setter setter_;
    T start_;
    bool hasFrom_ = false;
};

} // namespace eng
