/*
 * Builds ready-made tweens for objects and UI parts on top of a manager that knows nothing of
 * them. The object helpers hold their target through a Ref shared by getter, setter and liveness
 * check, and use the target's address as the kill key. Float and Value work on bare closures and a
 * key chosen by the caller. Tweens and sequences are made through Manager, which asks for the
 * Driver that steps them each frame.
 */
#include "engine/tween/Tweens.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/OpacityGroup.h"
#include "engine/ui/RectTransform.h"

namespace eng {

// Constructing a Driver registers the update, so a second one on the same engine would advance
// tweens twice per frame. The system keeps a plain pointer, so the manager must outlive it.
Tweens::Driver::Driver(Engine& engine) {
    TweenManager* manager = &engine.Service<TweenManager>();
    engine.AddSystem(FramePhase::Update, [manager] { manager->Update(Time::Get().deltaTime); });
}

TweenManager& Tweens::Manager() {
    Engine& engine = Engine::Current();
    // Asked for only for its side effect: without the Driver, the manager returned below would not
    // be stepped.
    engine.Service<Driver>();
    return engine.Service<TweenManager>();
}

namespace {

// Every setter re-checks its Ref: the liveness check runs before each step, but a callback inside
// the same step may destroy the target first.
template <class T, class Get, class Set>
Tween Targeted(T& target, Get get, Set set, float seconds, const auto& end) {
    Ref<T> ref(&target);
    using V = std::decay_t<decltype(end)>;
    // The type of the end value picks the tween's value type, so a float, Vec2 or Vec3 argument
    // needs no template argument from the helpers.
    return Tweens::Manager()
        .To<V>([ref, get]() -> V { return ref ? get(*ref) : V{}; },
               [ref, set](V v) {
                   if (T* t = ref.get()) {
                       set(*t, v);
                   }
               },
               end, seconds)
        .SetTarget(&target)
        .SetAlive([ref] { return ref.live(); });
}

} // namespace

// The position is read when the tween first runs, not here, so a delayed or sequenced move starts
// from wherever the object is by then.
Tween Tweens::Move(Object& object, Vec3 to, float seconds) {
    return Targeted(
        object, [](Object& o) { return o.transform().position(); },
        [](Object& o, Vec3 v) { o.transform().SetPosition(v); }, seconds, to);
}

Tween Tweens::LocalMove(Object& object, Vec3 to, float seconds) {
    return Targeted(
        object, [](Object& o) { return o.transform().localPosition; },
        [](Object& o, Vec3 v) { o.transform().localPosition = v; }, seconds, to);
}

Tween Tweens::Scale(Object& object, Vec3 to, float seconds) {
    return Targeted(
        object, [](Object& o) { return o.transform().localScale; },
        [](Object& o, Vec3 v) { o.transform().localScale = v; }, seconds, to);
}

// The punch ends on the scale read when it first runs, so one begun while another is in mid-swing
// takes that swung scale as its rest value.
Tween Tweens::PunchScale(Object& object, Vec3 punch, float seconds, int vibrato, float elasticity) {
    Ref<Object> ref(&object);
    return Manager()
        .Punch<Vec3>([ref] { return ref ? ref->transform().localScale : Vec3(1.0f); },
                     [ref](Vec3 v) {
                         if (Object* o = ref.get()) {
                             o->transform().localScale = v;
                         }
                     },
                     punch, seconds, vibrato, elasticity)
        .SetTarget(&object)
        .SetAlive([ref] { return ref.live(); });
}

// The kill key is the group itself, so Kill needs the group's address and not that of the object
// it belongs to.
Tween Tweens::Fade(OpacityGroup& group, float alpha, float seconds) {
    return Targeted(
        group, [](OpacityGroup& g) { return g.alpha; }, [](OpacityGroup& g, float a) { g.alpha = a; },
        seconds, alpha);
}

// Only w is written, so the other colour channels can be changed meanwhile without a conflict.
Tween Tweens::FadeImage(Image& image, float alpha, float seconds) {
    return Targeted(
        image, [](Image& i) { return i.color.w; }, [](Image& i, float a) { i.color.w = a; }, seconds, alpha);
}

Tween Tweens::AnchorMove(RectTransform& rect, Vec2 to, float seconds) {
    return Targeted(
        rect, [](RectTransform& r) { return r.anchoredPosition; },
        [](RectTransform& r, Vec2 v) { r.anchoredPosition = v; }, seconds, to);
}

// No liveness check is attached, so whatever the closures capture must last until the tween ends
// or is killed, unless the caller adds one with SetAlive and AliveWhile.
Tween Tweens::Float(std::function<float()> getter, std::function<void(float)> setter, float to, float seconds,
                    const void* targetKey) {
    return Manager().To<float>(std::move(getter), std::move(setter), to, seconds).SetTarget(targetKey);
}

// The start is given and not read from anywhere. A null key leaves the tween out of reach of Kill
// by key.
Tween Tweens::Value(float from, float to, float seconds, std::function<void(float)> setter,
                    const void* targetKey) {
    return Manager().FromTo<float>(std::move(setter), from, to, seconds).SetTarget(targetKey);
}

Sequence Tweens::NewSequence() {
    return Manager().MakeSequence();
}

// Values stay where they stand and onComplete does not run. A sequence holding a single tween on
// this target stops as a whole, its other tweens included.
int Tweens::Kill(const void* target) {
    return Manager().Kill(target, false);
}

// Also true while the tween is paused or still waiting out its delay.
bool Tweens::IsTweening(const void* target) {
    return Manager().IsTweening(target);
}

// The check captures a Ref and not the object, so it can still be asked after the object is
// destroyed.
std::function<bool()> Tweens::AliveWhile(const Object& object) {
    Ref<const Object> ref(&object);
    return [ref] { return ref.live(); };
}

std::function<bool()> Tweens::AliveWhile(const Component& component) {
    Ref<const Component> ref(&component);
    return [ref] { return ref.live(); };
}

} // namespace eng
