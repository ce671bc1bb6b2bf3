/// @file TweenNode.h The clock shared by every tween and sequence (internal to the tween system).
#pragma once

#include "engine/tween/Ease.h"
#include "engine/tween/TweenTypes.h"

#include <functional>

namespace eng {

class TweenManager;

/// One animation on a timeline: a delay, then `loops` loops of `duration` seconds each. Subclasses
/// say what a moment of a loop looks like. Times are kept in double so that long runs of float frame
/// durations still land on the end in the expected frame.
///
/// Game code never holds a node; it holds a Tween or Sequence handle.
class TweenNode {
public:
    enum class Step {
        Running,       ///< still going (or already done earlier)
        JustCompleted, ///< reached its end during this call; the owner fires onComplete
        Stopped,       ///< its target is gone or it was killed: stop without completing
    };

    /// Clock differences below this count as arrived: float frame durations summed never quite
    /// hit a tween's end otherwise.
    static constexpr double kEndSlack = 1e-5;

    virtual ~TweenNode() = default;
    TweenNode() = default;
    TweenNode(const TweenNode&) = delete;
    TweenNode& operator=(const TweenNode&) = delete;

    // Settings.
    double delay = 0.0;    ///< seconds before the first loop
    double duration = 0.0; ///< seconds of one loop
    int loops = 1;         ///< loop count, kEndlessLoops for ever
    LoopType loopType = LoopType::Restart;
    Ease ease = kDefaultEase;         ///< shapes each loop
    const void* target = nullptr;     ///< key for TweenManager::Kill
    std::function<bool()> alive;      ///< false once the animated thing is gone
    std::function<void()> onComplete; ///< after the last loop ends

    // Ownership.
    TweenManager* owner = nullptr; ///< the manager that made it
    TweenNode* parent = nullptr;   ///< the sequence it was added to, if any
    bool paused = false;
    bool killed = false; ///< set on top-level nodes only
    bool busy = false;   ///< the manager is stepping or finishing it right now

    // Clock.
    double position = 0.0;  ///< seconds since it first ran, delay included
    double loopTime = 0.0;  ///< seconds into the current loop
    int loop = 0;           ///< index of the current loop
    bool started = false;   ///< start values captured
    bool completed = false; ///< at its end

    bool Endless() const { return loops < 0 && duration > 0.0; }
    int LoopCount() const { return duration > 0.0 && loops != 0 ? loops : 1; }
    /// Delay plus all loops; infinite for endless nodes.
    double TotalDuration() const;
    bool IsAlive() const { return !alive || alive(); }
    /// True when this node or a sequence above it has been killed.
    bool IsHalted() const;
    TweenNode& Root();

    /// Moves the clock to `time` (clamped to 0..TotalDuration()), forwards or backwards.
    Step Goto(double time);
    /// Jumps to the end: the end of the last loop, or of the current loop when endless.
    Step Finish();
    /// Back to time 0 for a restarting parent: started nodes show their start values again.
    bool Rewind();

    /// True if this node, or any node inside it, animates `key`.
    virtual bool Animates(const void* key) const { return key != nullptr && key == target; }

protected:
    /// Called once, when the first loop begins: capture start values.
    virtual void Begin() = 0;
    /// Shows the loop moving from loop time `from` to `to` (0..duration). False stops the node.
    virtual bool Render(double from, double to) = 0;
    /// Shows loop time 0 again (a loop restart or a rewind). False stops the node.
    virtual bool Restart() = 0;
};

} // namespace eng
