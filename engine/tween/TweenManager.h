/// @file TweenManager.h Owns the running tweens and sequences and advances them on scaled time.
#pragma once

#include "engine/tween/PunchTweenNode.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/ValueTweenNode.h"

#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace eng {

class Engine;

/// The tween system knows nothing of objects: a tween is a setter closure, an optional target key
/// for Kill(), and an optional liveness check. Object-aware helpers live above it.
///
/// Timing rules:
/// - A new tween or sequence first runs in the next Update and is advanced by that whole step, as
///   if it had started at the beginning of that frame. Tweens made during an Update (in a callback)
///   therefore start in the following Update.
/// - Update(0) advances nothing: running tweens do not touch their values. New tweens still begin,
///   showing their start values, and anything due at time 0 (callbacks at 0, zero-length tweens) runs.
/// - A tween that reaches its end gets exactly its end value, then its OnComplete, in that Update.
class TweenManager {
public:
    TweenManager() = default;
    /// Lets the engine keep one as a service; the tween system needs nothing from it.
    explicit TweenManager(Engine&) {}
    ~TweenManager() = default;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    /// From the getter's value when the tween first runs to `end`.
    template <typename T>
    Tween To(std::type_identity_t<std::function<T()>> getter,
             std::type_identity_t<std::function<void(T)>> setter, T end, float seconds) {
        return Add(std::make_shared<ValueTweenNode<T>>(std::move(getter), std::move(setter), end, seconds));
    }

    /// From `from` to `end`; the setter sees `from` when the tween first runs.
    template <typename T>
    Tween FromTo(std::type_identity_t<std::function<void(T)>> setter, T from, T end, float seconds) {
        return Add(std::make_shared<ValueTweenNode<T>>(std::move(setter), from, end, seconds));
    }

    /// Shakes the value around its value when the tween first runs, out towards value + punch,
    /// `vibrato` swings over `seconds`, each swing back past the start scaled by `elasticity`
    /// (0..1); it ends exactly on the start value.
    template <typename T>
    Tween Punch(std::type_identity_t<std::function<T()>> getter,
                std::type_identity_t<std::function<void(T)>> setter, T punch, float seconds, int vibrato = 10,
                float elasticity = 1.0f) {
        return Add(std::make_shared<PunchTweenNode<T>>(std::move(getter), std::move(setter), punch, seconds,
                                                       vibrato, elasticity));
    }

    /// Runs `callback` after `seconds` of scaled time.
    Tween DelayedCall(float seconds, std::function<void()> callback);

    /// An empty sequence; fill it before the next Update.
    Sequence MakeSequence();

    /// Advances every playing tween by `scaledDelta` seconds (negative counts as 0).
    void Update(float scaledDelta);

    /// Stops every tween or sequence whose target is `key`, and every sequence holding a tween whose
    /// target is `key`. Without `complete` values stay where they stand and nothing completes; with
    /// it they jump to their ends and OnComplete runs. Returns how many were stopped.
    int Kill(const void* key, bool complete = false);
    int KillAll(bool complete = false);

    /// True while a tween or sequence of `key` runs or waits to run.
    bool IsTweening(const void* key) const;
    /// Tweens and sequences that run or wait to run (a sequence counts once, with its children).
    int Count() const;

private:
    friend class Tween;
    friend class Sequence;

    Tween Add(std::shared_ptr<TweenNode> node);
    /// Stops a top-level node, completing it first if asked.
    void Stop(const std::shared_ptr<TweenNode>& node, bool complete);
    /// The node has gone into a sequence, which drives it from now on.
    void Adopted(const TweenNode* node);
    template <typename Pred> int StopWhere(Pred pred, bool complete);

    // Nodes that went into a sequence (parent set) stay in these lists until the next clean-up
    // but are otherwise ignored: their sequence drives them.
    std::vector<std::shared_ptr<TweenNode>> live_;    ///< advanced by Update
    std::vector<std::shared_ptr<TweenNode>> pending_; ///< made since the last Update started
    bool updating_ = false;
};

} // namespace eng
