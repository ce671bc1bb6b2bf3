/// @file Tween.h Handle to a running tween or sequence.
#pragma once

#include "engine/tween/Ease.h"
#include "engine/tween/TweenTypes.h"

#include <functional>
#include <memory>

namespace eng {

class TweenNode;

/// A weak handle: it never keeps a tween alive, and every call on a handle whose tween has finished
/// or been killed does nothing. Setters chain:
///
///     tweens.To<float>(get, set, 1.0f, 0.25f).SetEase(Ease::InQuad).SetTarget(&group).OnComplete(done);
///
/// Tweens play by themselves from the next TweenManager::Update. Timing (delay, loops) must be set
/// before the tween first runs and before it is added to a sequence; inside a sequence a tween is
/// driven by the sequence and cannot be paused, completed or killed on its own.
class Tween {
public:
    Tween() = default;
    explicit Tween(std::weak_ptr<TweenNode> node) : node_(std::move(node)) {}

    /// Curve of each loop; tweens default to kDefaultEase, sequences to Ease::Linear.
    Tween& SetEase(Ease ease);
    /// Seconds to wait before the first loop (ignored once the tween has started).
    Tween& SetDelay(float seconds);
    /// Number of loops, or kEndlessLoops.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    /// Key that TweenManager::Kill(key) finds this tween by.
    Tween& SetTarget(const void* key);
    /// Checked before every step; once it returns false the tween stops without touching its value
    /// again and without completing.
    Tween& SetAlive(std::function<bool()> alive);
    /// Runs once, after the last loop has ended with the end values in place.
    Tween& OnComplete(std::function<void()> callback);

    void Pause();
    void Play();
    /// Stops now; with complete the end values are applied and OnComplete runs first.
    void Kill(bool complete = false);
    /// Same as Kill(true).
    void Complete() { Kill(true); }

    /// Not yet finished or killed.
    bool IsActive() const;
    bool IsPlaying() const;
    /// Seconds of one loop, without the delay; 0 once the tween is gone.
    float Duration() const;

    explicit operator bool() const { return IsActive(); }

protected:
    std::shared_ptr<TweenNode> Lock() const;
    /// The node, if it still exists and is driven by the manager (not inside a sequence).
    std::shared_ptr<TweenNode> LockTopLevel(const char* what) const;
    /// The node, if it has not started yet and is not inside a sequence.
    std::shared_ptr<TweenNode> LockUnstarted(const char* what) const;

    friend class Sequence;
    std::weak_ptr<TweenNode> node_;
};

} // namespace eng
