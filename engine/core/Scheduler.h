/// @file Scheduler.h Resumes routines and detached tasks at their points in the frame.
#pragma once

#include "engine/core/Routine.h"
#include "engine/core/Time.h"

#include <coroutine>
#include <memory>
#include <vector>

namespace eng {

class Component;

class Scheduler {
public:
    explicit Scheduler(const Time& time) : time_(&time) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    /// Starts a routine owned by the component and runs its first segment now.
    std::shared_ptr<RoutineState> Start(Component& owner, Routine routine);
    /// Ends a routine for good; safe from inside the routine itself.
    void Stop(const std::shared_ptr<RoutineState>& state);
    /// Ends every routine the component owns.
    void StopAll(Component& owner);

    /// Resumes routines whose timed, frame or condition wait is over.
    void RunRoutineStep();
    /// Resumes routines waiting for the end of the frame.
    void RunEndOfFrameStep();

    /// Registers a one-shot wait of a detached task; the task resumes on the main thread.
    void ScheduleDetached(std::coroutine_handle<> h, WaitKind kind, double seconds,
                          std::function<bool()> cond);

    /// Routines and detached waits still pending.
    std::size_t PendingCount() const;

    static Scheduler* Current();
    static void SetCurrent(Scheduler* s);

    void SetWait(RoutineState& s, WaitKind kind, double seconds, std::function<bool()> cond);

private:
    bool Ready(const RoutineState& s, bool endOfFrame) const;
    void Resume(const std::shared_ptr<RoutineState>& s);
    void Finish(const std::shared_ptr<RoutineState>& s);
    void RunStep(bool endOfFrame);

    const Time* time_;
    std::vector<std::shared_ptr<RoutineState>> states_;
    bool endOfFrameWaits_ = false; ///< some wait for the end of a frame was set since the last one
};

} // namespace eng
