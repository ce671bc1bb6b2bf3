/// @file Routine.h Routines: C++20 coroutines owned by a component and resumed by the scheduler.
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>

namespace eng {

class Component;
class Routine;

/// Resume at the next frame's routine step.
struct NextFrame {};
/// Resume once this many seconds of scaled time have passed (stands still at time scale 0).
struct WaitSeconds {
    float seconds;
};
/// Resume once this many seconds of real time have passed.
struct WaitRealSeconds {
    float seconds;
};
/// Resume at the end of the current frame, after late updates and triggers.
struct EndOfFrame {};
/// Resume at the first routine step in which the condition holds.
struct WaitUntil {
    std::function<bool()> condition;
};

enum class WaitKind : std::uint8_t { None, NextFrame, Seconds, RealSeconds, EndOfFrame, Until, Routine };

/// Book-keeping of one running routine (or one pending wait of a detached task).
struct RoutineState : std::enable_shared_from_this<RoutineState> {
    std::coroutine_handle<> handle;
    Component* owner = nullptr; ///< null for detached task waits
    WaitKind kind = WaitKind::None;
    double wakeTime = 0.0;
    std::function<bool()> condition;
    std::shared_ptr<RoutineState> child; ///< the routine this one awaits
    std::weak_ptr<RoutineState> parent;  ///< the routine awaiting this one
    std::uint64_t setFrame = 0;
    bool running = false;
    bool done = false;
    bool killed = false;
    bool detached = false; ///< one-shot wait of a task: its frame is not ours to destroy
};

/// Weak handle to a started routine; reads done once it finished or was stopped.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> s) : state_(std::move(s)) {}
    bool done() const {
        auto s = state_.lock();
        return !s || s->done || s->killed;
    }
    std::shared_ptr<RoutineState> state() const { return state_.lock(); }

private:
    std::weak_ptr<RoutineState> state_;
};

namespace detail {
/// Registers the wait of the routine whose state is given; defined by the scheduler.
void SetWait(RoutineState& s, WaitKind kind, double seconds, std::function<bool()> cond);
/// Starts a child routine on the same owner; returns its state (done if it already finished).
std::shared_ptr<RoutineState> StartChild(Component* owner, Routine&& r);
} // namespace detail

/// The return type of every routine. Created suspended; Component::StartRoutine runs it.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct WaitAwaiter {
        RoutineState* state;
        WaitKind kind;
        double seconds;
        std::function<bool()> cond;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<>) {
            detail::SetWait(*state, kind, seconds, std::move(cond));
        }
        void await_resume() const noexcept {}
    };
    struct ChildAwaiter {
        RoutineState* state;
        std::shared_ptr<RoutineState> child;
        bool await_ready() const noexcept { return !child || child->done || child->killed; }
        void await_suspend(std::coroutine_handle<>) {
            state->child = child;
            child->parent = state->weak_from_this();
            detail::SetWait(*state, WaitKind::Routine, 0.0, {});
        }
        void await_resume() const noexcept {}
    };

    struct promise_type {
        RoutineState* state = nullptr; ///< set by the scheduler before the first resume

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception();

        WaitAwaiter await_transform(NextFrame) { return {state, WaitKind::NextFrame, 0.0, {}}; }
        WaitAwaiter await_transform(WaitSeconds w) { return {state, WaitKind::Seconds, w.seconds, {}}; }
        WaitAwaiter await_transform(WaitRealSeconds w) {
            return {state, WaitKind::RealSeconds, w.seconds, {}};
        }
        WaitAwaiter await_transform(EndOfFrame) { return {state, WaitKind::EndOfFrame, 0.0, {}}; }
        WaitAwaiter await_transform(WaitUntil w) {
            return {state, WaitKind::Until, 0.0, std::move(w.condition)};
        }
        ChildAwaiter await_transform(Routine&& child) {
            return {state, detail::StartChild(state->owner, std::move(child))};
        }
        ChildAwaiter await_transform(const RoutineHandle& h) { return {state, h.state()}; }
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            h_ = o.h_;
            o.h_ = nullptr;
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    /// Hands the coroutine frame over to the scheduler.
    Handle Release() {
        Handle h = h_;
        h_ = nullptr;
        return h;
    }
    explicit operator bool() const { return static_cast<bool>(h_); }

private:
    explicit Routine(Handle h) : h_(h) {}
    void Reset() {
        if (h_) {
            h_.destroy();
            h_ = nullptr;
        }
    }
    Handle h_;
};

} // namespace eng
