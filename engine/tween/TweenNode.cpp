/*
 * Turns an absolute time into a loop index and a time within that loop, then has the subclass
 * hooks show it. Goto serves playing, seeking back and completing finite nodes; Finish handles
 * endless ones itself, and Rewind resets the clock for a restarting parent. Hooks can run code
 * that kills the node, so Goto asks IsHalted between them.
 */
#include "engine/tween/TweenNode.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace eng {

double TweenNode::TotalDuration() const {
    // Infinity keeps an endless node from ever counting as finished in Goto. Otherwise a delay of
    // 0.5 and three loops of 2 seconds give 6.5.
    if (Endless()) {
        return std::numeric_limits<double>::infinity();
    }
    return delay + duration * LoopCount();
}

bool TweenNode::IsHalted() const {
    for (const TweenNode* n = this; n != nullptr; n = n->parent) {
        if (n->killed) {
            return true;
        }
    }
    return false;
}

TweenNode& TweenNode::Root() {
    TweenNode* n = this;
    while (n->parent != nullptr) {
        n = n->parent;
    }
    return *n;
}

TweenNode::Step TweenNode::Goto(double time) {
    if (!IsAlive()) {
        return Step::Stopped;
    }
    const double total = TotalDuration();
    time = std::max(time, 0.0);
    // With a total of 1, a time of 0.999995 snaps to exactly 1, so the end value is shown in this
    // step and not a frame later.
    if (time >= total - kEndSlack) {
        time = total;
    }
    if (!started) {
        position = time;
        if (time < delay) {
            return Step::Running;
        }
        Begin();
        started = true;
        loop = 0;
        loopTime = 0.0;
    }

    const bool finished = !Endless() && time >= total;
    const double active = std::max(0.0, time - delay);
    int newLoop;
    double newTime;
    if (finished) {
        // The end is set by hand because the division below would open one loop too many: two
        // loops of 1 second at time 2 would give loop 2 at time 0.
        newLoop = std::max(loop, LoopCount() - 1);
        newTime = duration;
    } else if (duration > 0.0) {
        // With delay 1, duration 2 and four loops, time 6.5 gives active 5.5, so loop 2 at 1.5
        // seconds.
        const double whole = std::floor(active / duration);
        // Converting a double beyond the int range is undefined, so the index is capped first.
        newLoop = whole >= static_cast<double>(std::numeric_limits<int>::max())
                      ? std::numeric_limits<int>::max()
                      : static_cast<int>(whole);
        newTime = std::min(active - whole * duration, duration);
    } else {
        newLoop = 0;
        newTime = 0.0;
    }

    bool ok;
    if (newLoop == loop) {
        ok = Render(loopTime, newTime);
    } else if (newLoop > loop) {
        // Finish the loop being left, then restart. Whole loops skipped within one step are not
        // replayed: their callbacks would all fire in the same instant anyway.
        ok = Render(loopTime, duration) && !IsHalted() && Restart() && !IsHalted() && Render(0.0, newTime);
    } else {
        ok = Restart() && !IsHalted() && Render(0.0, newTime);
    }
    position = time;
    loop = newLoop;
    loopTime = newTime;
    if (!ok || IsHalted()) {
        return Step::Stopped;
    }
    if (finished && !completed) {
        completed = true;
        return Step::JustCompleted;
    }
    // Moving back from the end clears the flag, so the end can be reached again.
    if (!finished) {
        completed = false;
    }
    return Step::Running;
}

TweenNode::Step TweenNode::Finish() {
    if (!Endless()) {
        return Goto(TotalDuration());
    }
    if (!IsAlive()) {
        return Step::Stopped;
    }
    if (!started) {
        Begin();
        started = true;
    }
    const bool ok = Render(loopTime, duration);
    loopTime = duration;
    if (!ok || IsHalted()) {
        return Step::Stopped;
    }
    completed = true;
    return Step::JustCompleted;
}

// started stays true, so Begin does not run again and the start values captured the first time are
// kept.
bool TweenNode::Rewind() {
    if (!IsAlive()) {
        return false;
    }
    position = 0.0;
    loop = 0;
    loopTime = 0.0;
    completed = false;
    return Restart();
}

} // namespace eng
