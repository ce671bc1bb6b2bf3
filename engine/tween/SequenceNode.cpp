#include "engine/tween/SequenceNode.h"

#include <algorithm>
#include <utility>

namespace eng {

SequenceNode::~SequenceNode() {
    // A handle may outlive us by holding a child through a manager list; leave it as a dead orphan
    // rather than pointing at us.
    for (Item& item : items_) {
        if (item.node) {
            item.node->parent = nullptr;
            item.node->killed = true;
        }
    }
}

void SequenceNode::Add(double at, std::shared_ptr<TweenNode> child) {
    at = std::max(at, 0.0);
    const double end = at + child->TotalDuration();
    child->parent = this;
    Item item;
    item.start = at;
    item.end = end;
    item.node = std::move(child);
    const auto pos = std::upper_bound(items_.begin(), items_.end(), at,
                                      [](double t, const Item& i) { return t < i.start; });
    items_.insert(pos, std::move(item));
    lastStart_ = at;
    duration = std::max(duration, end);
}

void SequenceNode::AddCallback(double at, std::function<void()> callback) {
    at = std::max(at, 0.0);
    Item item;
    item.start = at;
    item.end = at;
    item.callback = std::move(callback);
    const auto pos = std::upper_bound(items_.begin(), items_.end(), at,
                                      [](double t, const Item& i) { return t < i.start; });
    items_.insert(pos, std::move(item));
    lastStart_ = at;
    duration = std::max(duration, at);
}

void SequenceNode::ExtendTo(double end) {
    lastStart_ = duration;
    duration = std::max(duration, end);
}

bool SequenceNode::Animates(const void* key) const {
    if (TweenNode::Animates(key)) {
        return true;
    }
    return std::any_of(items_.begin(), items_.end(),
                       [key](const Item& i) { return i.node != nullptr && i.node->Animates(key); });
}

double SequenceNode::Map(double loopClock) const {
    if (duration <= 0.0 || loopClock >= duration) {
        return duration;
    }
    if (ease == Ease::Linear) {
        return loopClock;
    }
    // Overshooting eases may run the timeline past either end; the children cannot go further.
    const double mapped = duration * Evaluate(ease, static_cast<float>(loopClock / duration));
    return std::clamp(mapped, 0.0, duration);
}

bool SequenceNode::Render(double, double to) {
    return Seek(Map(to));
}

bool SequenceNode::Seek(double to) {
    // One gone target stops the whole sequence before any of it moves this step.
    for (const Item& item : items_) {
        if (item.start > std::max(to, cursor_)) {
            break;
        }
        if (item.node && !item.node->completed && !item.node->IsAlive()) {
            return false;
        }
    }
    if (to >= cursor_) {
        for (;;) {
            double next = to;
            for (const Item& item : items_) {
                if (item.start > cursor_ && item.start < next) {
                    next = item.start;
                }
                if (item.end > cursor_ && item.end < next) {
                    next = item.end;
                }
            }
            if (!StepTo(next)) {
                return false;
            }
            if (next >= to) {
                return true;
            }
        }
    }
    // Backwards only under an ease that swings back: later items first, so the earliest item's
    // values win where several animate the same thing. Callbacks do not run backwards.
    cursor_ = to;
    for (std::size_t i = items_.size(); i-- > 0;) {
        Item& item = items_[i];
        if (!item.node || !item.node->started) {
            continue;
        }
        const double local = std::max(0.0, to - item.start);
        if (item.node->position > local && item.node->Goto(local) == Step::Stopped) {
            return false;
        }
    }
    return !IsHalted();
}

bool SequenceNode::StepTo(double to) {
    cursor_ = to;
    // Callbacks may create or kill tweens; items_ itself cannot change once playing.
    for (std::size_t i = 0; i < items_.size() && items_[i].start <= to; ++i) {
        Item& item = items_[i];
        if (!item.node) {
            if (!item.fired) {
                item.fired = true;
                if (item.callback) {
                    item.callback();
                }
            }
        } else if (!item.node->completed) {
            TweenNode& child = *item.node;
            const Step s = child.Goto(to - item.start);
            if (s == Step::Stopped) {
                return false;
            }
            // An ease that swings back can bring a child to its end twice in one loop.
            if (s == Step::JustCompleted && !item.fired) {
                item.fired = true;
                if (child.onComplete) {
                    child.onComplete();
                }
            }
        }
        if (IsHalted()) {
            return false;
        }
    }
    return true;
}

bool SequenceNode::Restart() {
    for (std::size_t i = items_.size(); i-- > 0;) {
        Item& item = items_[i];
        item.fired = false;
        if (item.node && item.node->started && !item.node->Rewind()) {
            return false;
        }
    }
    cursor_ = 0.0;
    return !IsHalted();
}

} // namespace eng
