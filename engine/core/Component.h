/// @file Component.h Base of every component: lifecycle hooks, routines and access to its object.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

#include <memory>
#include <vector>

namespace eng {

class Collider;
class Routine;
struct RoutineState;
class RoutineHandle;

/// Hooks run in this order for one component: OnCreate (when its object is first shown), OnShow,
/// OnStart (once, before the first OnUpdate), then OnUpdate / OnLateUpdate each frame; OnHide when its
/// object leaves the shown hierarchy; OnDestroy last.
class Component {
public:
    Component() = default;
    /// Copies tuning fields only: a copy belongs to no object until attached.
    Component(const Component&) {}
    Component& operator=(const Component&) { return *this; }
    virtual ~Component();

    virtual void OnCreate() {}
    virtual void OnShow() {}
    virtual void OnStart() {}
    // OnUpdate and OnLateUpdate: see the private section.
    virtual void OnHide() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnDestroy() {}

    /// A copy with the same field values, used when cloning templates.
    virtual std::unique_ptr<Component> Clone() const = 0;

    Object& object() const { return *object_; }
    Transform& transform() const { return object_->transform(); }
    template <class T> T* GetComponent() const { return object_->GetComponent<T>(); }

    /// Runs the routine's first segment at once; later segments are resumed by the scheduler.
    /// A routine started while the object is hidden does not run.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    bool destroyed() const { return destroyed_; }
    bool started() const { return started_; }
    const detail::HandlePtr& handle() const { return handle_; }

private:
    friend class Object;
    friend class World;
    friend class Scheduler;

    // Per-frame hooks; override them in any section. The empty defaults mark the component so that
    // the frame stops calling them: most components have neither. Being private, they cannot be
    // called explicitly from an override, which would defeat that mark.
    virtual void OnUpdate() { noUpdate_ = true; }
    virtual void OnLateUpdate() { noLateUpdate_ = true; }

    Object* object_ = nullptr;
    detail::HandlePtr handle_;
    std::vector<std::shared_ptr<RoutineState>> routines_;
    bool created_ = false;
    bool shown_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyed_ = false;
    bool noUpdate_ = false;
    bool noLateUpdate_ = false;
};

/// Derive game components from Behaviour<Self> to get cloning for free.
template <class Derived, class Base = Component> class Behaviour : public Base {
public:
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

} // namespace eng
