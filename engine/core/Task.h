/// @file Task.h Detached asynchronous tasks: coroutines that belong to no object and survive scene loads.
#pragma once

#include "engine/core/Routine.h"
#include "engine/core/Scheduler.h"

#include <coroutine>
#include <exception>
#include <optional>
#include <utility>

namespace eng {

namespace detail {

// Suspends a task on a frame or time wait. Even a wait of 0 seconds suspends, and the scheduler
// resumes it in a later frame; only an end-of-frame wait can end in the same one.
struct TaskWaitAwaiter {
    WaitKind kind;
    double seconds;
    std::function<bool()> cond;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) {
        // Needs a current scheduler. It receives the handle of the innermost waiting coroutine and
        // does not own the frame, so the Task must outlive the wait. Coroutines awaiting this one
        // resume later, through its final suspension.
        Scheduler::Current()->ScheduleDetached(h, kind, seconds, std::move(cond));
    }
    void await_resume() const noexcept {}
};

// Shared by both promise types. The initial suspension makes tasks lazy; the final one keeps the
// frame, with its value or error, until the owning Task destroys it.
struct TaskPromiseBase {
    // The coroutine awaiting this task; null when it was started through Begin.
    std::coroutine_handle<> continuation;
    std::exception_ptr error;

    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        // Returning a handle transfers control straight to the awaiting coroutine, so long chains
        // of finishing tasks do not deepen the stack. Without a continuation, the no-op handle
        // gives control back to whoever resumed the task.
        template <class P> std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) noexcept {
            auto c = h.promise().continuation;
            return c ? c : std::noop_coroutine();
        }
        void await_resume() const noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    // Kept rather than thrown into the scheduler's loop; await_resume or result rethrows it to the
    // consumer.
    void unhandled_exception() noexcept { error = std::current_exception(); }

    TaskWaitAwaiter await_transform(NextFrame) { return {WaitKind::NextFrame, 0.0, {}}; }
    TaskWaitAwaiter await_transform(WaitSeconds w) { return {WaitKind::Seconds, w.seconds, {}}; }
    TaskWaitAwaiter await_transform(WaitRealSeconds w) { return {WaitKind::RealSeconds, w.seconds, {}}; }
    TaskWaitAwaiter await_transform(EndOfFrame) { return {WaitKind::EndOfFrame, 0.0, {}}; }
    TaskWaitAwaiter await_transform(WaitUntil w) { return {WaitKind::Until, 0.0, std::move(w.condition)}; }
    // Anything but the wait types above, such as another Task, is awaited as it is. For those
    // types the non-template overloads win at equal match.
    template <class A> A&& await_transform(A&& a) noexcept { return std::forward<A>(a); }
};

} // namespace detail

/// A lazy task: nothing runs until it is awaited or spawned. Awaiting yields its value or rethrows
/// the exception that ended it.
template <class T = void> class Task {
public:
    struct promise_type : detail::TaskPromiseBase {
        // Optional, so T needs no default constructor; stays empty if the task ends by exception.
        std::optional<T> value;
        Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
        template <class U> void return_value(U&& v) { value.emplace(std::forward<U>(v)); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    Task(Task&& o) noexcept : h_(std::exchange(o.h_, nullptr)) {}
    Task& operator=(Task&& o) noexcept {
        // Without this check a self-move would destroy the frame it is meant to keep.
        if (this != &o) {
            Reset();
            h_ = std::exchange(o.h_, nullptr);
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { Reset(); }

    // A finished task is read at once without suspending, since resuming a coroutine at its final
    // suspension is undefined.
    bool await_ready() const noexcept { return !h_ || h_.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> awaiting) noexcept {
        // Stored before the task starts, because it may run to its end, and look for its
        // continuation, without ever suspending.
        h_.promise().continuation = awaiting;
        return h_;
    }
    T await_resume() {
        // Checked first, since a failed task has no value. The value is then moved out, so a task
        // should be awaited only once.
        if (h_.promise().error) {
            std::rethrow_exception(h_.promise().error);
        }
        return std::move(*h_.promise().value);
    }

    bool done() const { return !h_ || h_.done(); }
    /// Runs the task until its first suspension (used by the engine's spawn).
    void Begin() {
        if (h_ && !h_.done()) {
            h_.resume();
        }
    }
    bool failed() const { return h_ && h_.done() && h_.promise().error; }
    std::exception_ptr error() const { return h_ ? h_.promise().error : nullptr; }
    /// The value of a finished task; rethrows if it failed.
    T& result() {
        if (h_.promise().error) {
            std::rethrow_exception(h_.promise().error);
        }
        // Unlike await_resume this leaves the value in the frame; the reference is valid only
        // while this Task owns it.
        return *h_.promise().value;
    }

private:
    explicit Task(Handle h) : h_(h) {}
    void Reset() {
        if (h_) {
            // Destroys the coroutine's locals too, including tasks it holds. The coroutine must be
            // suspended at this point.
            h_.destroy();
            h_ = nullptr;
        }
    }
    Handle h_;
};

// Separate because a promise may not declare both return_value and return_void, and
// std::optional<void> does not exist. The handling of the frame mirrors the primary template, so a
// change there belongs in both.
template <> class Task<void> {
public:
    struct promise_type : detail::TaskPromiseBase {
        Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
        void return_void() noexcept {}
    };
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    Task(Task&& o) noexcept : h_(std::exchange(o.h_, nullptr)) {}
    Task& operator=(Task&& o) noexcept {
        if (this != &o) {
            Reset();
            h_ = std::exchange(o.h_, nullptr);
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { Reset(); }

    bool await_ready() const noexcept { return !h_ || h_.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> awaiting) noexcept {
        h_.promise().continuation = awaiting;
        return h_;
    }
    // Yields nothing, but must still run on completion: it is where a child's exception reaches
    // the awaiting coroutine.
    void await_resume() {
        if (h_.promise().error) {
            std::rethrow_exception(h_.promise().error);
        }
    }

    bool done() const { return !h_ || h_.done(); }
    // Returns at the first suspension or at the end. An exception does not leave this call; it
    // shows up through failed and error.
    void Begin() {
        if (h_ && !h_.done()) {
            h_.resume();
        }
    }
    bool failed() const { return h_ && h_.done() && h_.promise().error; }
    std::exception_ptr error() const { return h_ ? h_.promise().error : nullptr; }

private:
    explicit Task(Handle h) : h_(h) {}
    void Reset() {
        if (h_) {
            h_.destroy();
            h_ = nullptr;
        }
    }
    Handle h_;
};

} // namespace eng
