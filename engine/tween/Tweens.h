/// @file Tweens.h Tweens of objects and UI components on the engine's tween manager.
#pragma once

#include "engine/core/MathTypes.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"

#include <functional>

namespace eng {

class Component;
class Engine;
class Image;
class Object;
class OpacityGroup;
class RectTransform;

/// Every helper targets the object or component it animates, so Kill(&thing) finds its tweens,
/// and stops without completing once that thing is destroyed. All run on scaled time: the engine
/// advances them by Time::deltaTime beside the per-frame updates, so they stand still at time
/// scale 0. A tween starts from the value it finds when it first runs (the next tween step).
class Tweens {
public:
    /// The running engine's manager (its TweenManager service), for tweens the helpers do not cover.
    /// Reach it through here: this also hooks it into the frame.
    static TweenManager& Manager();

    /// World position.
    static Tween Move(Object& object, Vec3 to, float seconds);
    static Tween LocalMove(Object& object, Vec3 to, float seconds);
    /// Local scale.
    static Tween Scale(Object& object, Vec3 to, float seconds);
    /// Shakes the local scale out towards scale + punch and back, ending on the start scale.
    static Tween PunchScale(Object& object, Vec3 punch, float seconds, int vibrato = 10,
                            float elasticity = 1.0f);
    /// The group's alpha.
    static Tween Fade(OpacityGroup& group, float alpha, float seconds);
    /// The alpha of the image's colour; red, green and blue stay.
    static Tween FadeImage(Image& image, float alpha, float seconds);
    static Tween AnchorMove(RectTransform& rect, Vec2 to, float seconds);
    /// Any float through a getter and a setter; targetKey (may be null) is what Kill finds it by.
    /// The caller keeps the setter safe, e.g. with SetAlive(AliveWhile(owner)).
    static Tween Float(std::function<float()> getter, std::function<void(float)> setter, float to,
                       float seconds, const void* targetKey = nullptr);
    /// A float from a given start, handed to the setter each step.
    static Tween Value(float from, float to, float seconds, std::function<void(float)> setter,
                       const void* targetKey = nullptr);
    static Sequence NewSequence();

    /// Stops every tween and sequence of the target where it stands, without completing it.
    static int Kill(const void* target);
    static bool IsTweening(const void* target);

    /// A liveness check for SetAlive: true while the object or component exists.
    static std::function<bool()> AliveWhile(const Object& object);
    static std::function<bool()> AliveWhile(const Component& component);

private:
    /// Steps the engine's TweenManager service once a frame, beside the per-frame updates.
    struct Driver {
        explicit Driver(Engine& engine);
    };
};

} // namespace eng
