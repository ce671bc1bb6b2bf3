/// @file SequenceNode.h A timeline of tweens and callbacks played as one (internal to the tween system).
#pragma once

#include "engine/tween/TweenNode.h"

#include <functional>
#include <memory>
#include <vector>

namespace eng {

/// Children sit at fixed times on the sequence's own timeline. A child first runs (capturing its
/// start value) when the timeline reaches its start, and completes, with its end value and its
/// onComplete, when the timeline passes its end. A big step is cut at every start, end and callback
/// it crosses, so events happen in timeline order whatever the frame rate; items due at the same
/// moment run in the order they were added. The sequence's ease maps its clock onto the timeline;
/// the default is linear.
class SequenceNode final : public TweenNode {
public:
    SequenceNode() { ease = Ease::Linear; }
    ~SequenceNode() override;

    /// Places a child at `at` seconds (at or after 0). The child's timing must be final.
    void Add(double at, std::shared_ptr<TweenNode> child);
    /// Places a callback at `at` seconds.
    void AddCallback(double at, std::function<void()> callback);
    /// Extends the timeline to at least `end` seconds (an interval).
    void ExtendTo(double end);

    /// Where Append puts the next item: the current end of the timeline.
    double End() const { return duration; }
    /// Where Join puts the next item: the start of the item added last.
    double LastStart() const { return lastStart_; }

    bool Animates(const void* key) const override;

protected:
    void Begin() override {}
    bool Render(double from, double to) override;
    bool Restart() override;

private:
    struct Item {
        double start = 0.0;
        double end = 0.0;                ///< start plus the child's whole length
        std::shared_ptr<TweenNode> node; ///< null for a callback
        std::function<void()> callback;
        bool fired = false; ///< callback already ran in this loop
    };

    /// Sequence clock within a loop -> timeline time.
    double Map(double loopClock) const;
    /// Plays the timeline from cursor_ to `to`. False when the sequence must stop.
    bool Seek(double to);
    /// Brings every item due by `to` there; no start or end may lie between the cursor and `to`.
    bool StepTo(double to);

    std::vector<Item> items_; ///< sorted by start; equal starts keep the order they were added in
    double lastStart_ = 0.0;
    double cursor_ = 0.0; ///< timeline time shown so far in this loop
};

} // namespace eng
