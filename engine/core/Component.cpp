/*
 * Passes routine requests on to the current scheduler, which has to be set first; constructing an
 * Engine does that.
 */
#include "engine/core/Component.h"

#include "engine/core/Routine.h"
#include "engine/core/Scheduler.h"

namespace eng {

RoutineHandle Component::StartRoutine(Routine routine) {
    return RoutineHandle(Scheduler::Current()->Start(*this, std::move(routine)));
}

void Component::StopRoutine(const RoutineHandle& handle) {
    // Ignores an empty handle and a routine owned by another component.
    if (auto s = handle.state(); s && s->owner == this) {
        Scheduler::Current()->Stop(s);
    }
}

void Component::StopAllRoutines() {
    Scheduler::Current()->StopAll(*this);
}

} // namespace eng
