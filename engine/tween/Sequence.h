/// @file Sequence.h Handle to a sequence: tweens and callbacks on one timeline.
#pragma once

#include "engine/tween/Tween.h"

#include <functional>

namespace eng {

/// Built right after TweenManager::MakeSequence() and before its first Update; it then plays by
/// itself. Items can only be added before it starts.
///
///     tweens.MakeSequence()
///         .Append(fadeIn)          // 0 .. 0.25
///         .AppendInterval(1.0f)    // hold
///         .Append(fadeOut)         // 1.25 .. 1.5
///         .SetTarget(&group);
///
/// A tween added to a sequence leaves the manager's list; the sequence drives it. The sequence's
/// ease (linear unless set) maps its clock onto the timeline, over each loop.
class Sequence : public Tween {
public:
    Sequence() = default;

    /// At the current end of the timeline.
    Sequence& Append(const Tween& tween);
    /// At the start time of the item added last, so both play together.
    Sequence& Join(const Tween& tween);
    /// At `seconds` from the sequence's start, whatever else is there.
    Sequence& Insert(float seconds, const Tween& tween);
    /// Empty time at the end of the timeline.
    Sequence& AppendInterval(float seconds);
    /// A callback at the current end of the timeline.
    Sequence& AppendCallback(std::function<void()> callback);
    /// A callback at `seconds` from the sequence's start.
    Sequence& InsertCallback(float seconds, std::function<void()> callback);

    // The chaining setters again, returning the sequence.
    Sequence& SetEase(Ease ease) { return Chain(Tween::SetEase(ease)); }
    Sequence& SetDelay(float seconds) { return Chain(Tween::SetDelay(seconds)); }
    Sequence& SetLoops(int loops, LoopType type = LoopType::Restart) {
        return Chain(Tween::SetLoops(loops, type));
    }
    Sequence& SetTarget(const void* key) { return Chain(Tween::SetTarget(key)); }
    Sequence& SetAlive(std::function<bool()> alive) { return Chain(Tween::SetAlive(std::move(alive))); }
    Sequence& OnComplete(std::function<void()> callback) {
        return Chain(Tween::OnComplete(std::move(callback)));
    }

private:
    friend class TweenManager;
    explicit Sequence(std::weak_ptr<TweenNode> node) : Tween(std::move(node)) {}

    Sequence& Chain(Tween&) { return *this; }
    enum class Where { End, WithLast, At };
    Sequence& Place(Where where, float seconds, const Tween& tween);
};

} // namespace eng
