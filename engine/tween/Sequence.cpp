/*
 * Builds a sequence's timeline by passing tweens, gaps and callbacks to its node. The tween
 * methods all go through Place, which validates the tween, picks its start time and moves it from
 * the manager to the sequence. Each method first locks the sequence as not yet started; if that
 * fails, the call adds nothing and still returns the handle for chaining.
 */
#include "engine/tween/Sequence.h"

#include "engine/core/Log.h"
#include "engine/tween/SequenceNode.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenNode.h"

#include <memory>

namespace eng {

namespace {

// The cast is unchecked. It relies on a Sequence handle with a node being made only by
// TweenManager, through the private constructor.
std::shared_ptr<SequenceNode> AsSequence(const std::shared_ptr<TweenNode>& node) {
    return std::static_pointer_cast<SequenceNode>(node);
}

} // namespace

Sequence& Sequence::Place(Where where, float seconds, const Tween& tween) {
    auto self = LockUnstarted("adding to a sequence");
    if (!self) {
        return *this;
    }
    auto child = tween.Lock();
    if (!child) {
        Log::Warning("Sequence: a finished or killed tween cannot be added");
        return *this;
    }
    if (child->parent != nullptr || child->started || child->owner != self->owner) {
        Log::Warning("Sequence: a tween can join one sequence, before it starts, of its own manager");
        return *this;
    }
    // Walks up from this sequence through its parents. If A already sits in B, adding B to A finds
    // B on the way up and is refused, which prevents a cycle.
    for (TweenNode* n = self.get(); n != nullptr; n = n->parent) {
        if (n == child.get()) {
            Log::Warning("Sequence: a sequence cannot contain itself");
            return *this;
        }
    }
    // Changes to the tween start only after every refusal above, so a rejected tween keeps its
    // loops and paused state.
    if (child->Endless()) {
        // An endless child would make the sequence endless at that point and hide all that follows.
        Log::Warning("Sequence: an endless tween plays one loop inside a sequence");
        child->loops = 1;
    }
    auto seq = AsSequence(self);
    // If the last item runs from 1.0 to 1.5 and ends the timeline, Append places at 1.5, Join at
    // 1.0 and Insert at its own seconds.
    double at = 0.0;
    switch (where) {
    case Where::End:
        at = seq->End();
        break;
    case Where::WithLast:
        at = seq->LastStart();
        break;
    case Where::At:
        at = seconds;
        break;
    }
    // A paused tween would never be resumed inside the sequence.
    child->paused = false;
    // Must come before the move below, which may leave child empty. Until then child also keeps
    // the node alive while the manager lets go of it.
    self->owner->Adopted(child.get());
    seq->Add(at, std::move(child));
    return *this;
}

Sequence& Sequence::Append(const Tween& tween) {
    return Place(Where::End, 0.0f, tween);
}

Sequence& Sequence::Join(const Tween& tween) {
    return Place(Where::WithLast, 0.0f, tween);
}

Sequence& Sequence::Insert(float seconds, const Tween& tween) {
    return Place(Where::At, seconds, tween);
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (auto self = LockUnstarted("AppendInterval")) {
        auto seq = AsSequence(self);
        // A negative length counts as 0, so an interval cannot pull the end backwards.
        seq->ExtendTo(seq->End() + (seconds > 0.0f ? seconds : 0.0f));
    }
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (auto self = LockUnstarted("AppendCallback")) {
        auto seq = AsSequence(self);
        seq->AddCallback(seq->End(), std::move(callback));
    }
    return *this;
}

Sequence& Sequence::InsertCallback(float seconds, std::function<void()> callback) {
    if (auto self = LockUnstarted("InsertCallback")) {
        AsSequence(self)->AddCallback(seconds, std::move(callback));
    }
    return *this;
}

} // namespace eng
