#include "engine/core/Scheduler.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <exception>

namespace eng {

namespace {
Scheduler* g_current = nullptr;
// Timed waits compare against accumulated frame times; this absorbs float rounding of the sums.
constexpr double kTimeEpsilon = 1e-6;
} // namespace

Scheduler* Scheduler::Current() {
    return g_current;
}
void Scheduler::SetCurrent(Scheduler* s) {
    g_current = s;
}

namespace detail {
void SetWait(RoutineState& s, WaitKind kind, double seconds, std::function<bool()> cond) {
    Scheduler::Current()->SetWait(s, kind, seconds, std::move(cond));
}

std::shared_ptr<RoutineState> StartChild(Component* owner, Routine&& r) {
    if (owner == nullptr) {
        return nullptr;
    }
    return Scheduler::Current()->Start(*owner, std::move(r));
}
} // namespace detail

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("routine ended by exception: ") + e.what());
    } catch (...) {
        Log::Error("routine ended by unknown exception");
    }
}

Scheduler::~Scheduler() {
    for (auto& s : states_) {
        if (!s->detached && s->handle && !s->done) {
            s->handle.destroy();
            s->handle = nullptr;
        }
        s->done = true;
    }
}

std::shared_ptr<RoutineState> Scheduler::Start(Component& owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) {
        return nullptr;
    }
    if (owner.destroyed() || !owner.object().activeInHierarchy()) {
        h.destroy();
        return nullptr;
    }
    auto s = std::make_shared<RoutineState>();
    s->handle = h;
    s->owner = &owner;
    h.promise().state = s.get();
    states_.push_back(s);
    std::erase_if(owner.routines_, [](const std::shared_ptr<RoutineState>& r) { return r->done; });
    owner.routines_.push_back(s);
    Resume(s);
    return s;
}

void Scheduler::SetWait(RoutineState& s, WaitKind kind, double seconds, std::function<bool()> cond) {
    if (kind == WaitKind::EndOfFrame) {
        endOfFrameWaits_ = true;
    }
    s.kind = kind;
    s.setFrame = time_->frameCount;
    s.condition = std::move(cond);
    if (kind == WaitKind::Seconds) {
        s.wakeTime = time_->time + seconds;
    } else if (kind == WaitKind::RealSeconds) {
        s.wakeTime = time_->unscaledTime + seconds;
    }
}

void Scheduler::ScheduleDetached(std::coroutine_handle<> h, WaitKind kind, double seconds,
                                 std::function<bool()> cond) {
    auto s = std::make_shared<RoutineState>();
    s->handle = h;
    s->detached = true;
    SetWait(*s, kind, seconds, std::move(cond));
    states_.push_back(s);
}

void Scheduler::Stop(const std::shared_ptr<RoutineState>& s) {
    if (!s || s->done || s->killed) {
        return;
    }
    s->killed = true;
    if (!s->running) {
        Finish(s);
    }
}

void Scheduler::StopAll(Component& owner) {
    // Mark first so that no parent is resumed by a child that ends in the same sweep.
    auto list = std::move(owner.routines_);
    owner.routines_.clear();
    for (auto& s : list) {
        if (!s->done) {
            s->killed = true;
        }
    }
    for (auto& s : list) {
        if (!s->running && !s->done) {
            Finish(s);
        }
    }
}

bool Scheduler::Ready(const RoutineState& s, bool endOfFrame) const {
    if (s.done || s.killed || s.running) {
        return false;
    }
    if (endOfFrame) {
        return s.kind == WaitKind::EndOfFrame;
    }
    if (s.setFrame >= time_->frameCount) {
        return false;
    }
    switch (s.kind) {
    case WaitKind::NextFrame:
        return true;
    case WaitKind::Seconds:
        return time_->time + kTimeEpsilon >= s.wakeTime;
    case WaitKind::RealSeconds:
        return time_->unscaledTime + kTimeEpsilon >= s.wakeTime;
    case WaitKind::Until:
        return !s.condition || s.condition();
    default:
        return false;
    }
}

void Scheduler::Resume(const std::shared_ptr<RoutineState>& s) {
    if (s->detached) {
        // One-shot: the task registers a fresh wait when it suspends again.
        s->done = true;
        s->handle.resume();
        return;
    }
    s->kind = WaitKind::None;
    s->child.reset();
    s->running = true;
    s->handle.resume();
    s->running = false;
    if (s->handle.done() || s->killed) {
        Finish(s);
    }
}

void Scheduler::Finish(const std::shared_ptr<RoutineState>& s) {
    if (s->handle) {
        s->handle.destroy();
        s->handle = nullptr;
    }
    s->done = true;
    if (auto parent = s->parent.lock()) {
        if (!parent->done && !parent->killed && parent->kind == WaitKind::Routine && parent->child == s) {
            Resume(parent);
        }
    }
}

void Scheduler::RunStep(bool endOfFrame) {
    // Snapshot: routines started during this step wait for their own next step.
    const std::size_t n = states_.size();
    for (std::size_t i = 0; i < n && i < states_.size(); ++i) {
        // Only this step erases from states_, so the state outlives the check; a reference is
        // taken only for a resume, which may start routines and grow the list.
        if (Ready(*states_[i], endOfFrame)) {
            std::shared_ptr<RoutineState> s = states_[i];
            Resume(s);
        }
    }
    std::erase_if(states_, [](const std::shared_ptr<RoutineState>& s) {
        return s->done || (s->killed && !s->running);
    });
}

void Scheduler::RunRoutineStep() {
    RunStep(false);
}
void Scheduler::RunEndOfFrameStep() {
    // Most frames nothing waits for their end; skip the walk then. Ended routines are dropped
    // by the next routine step instead.
    if (!endOfFrameWaits_) {
        return;
    }
    endOfFrameWaits_ = false;
    RunStep(true);
}

std::size_t Scheduler::PendingCount() const {
    return static_cast<std::size_t>(
        std::count_if(states_.begin(), states_.end(), [](const auto& s) { return !s->done && !s->killed; }));
}

} // namespace eng
