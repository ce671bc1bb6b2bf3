/*
 * Answers ray and sphere queries by walking colliders_ in turn, and once a frame turns new
 * overlaps into OnTriggerEnter calls. Register and Unregister keep that list in show order, which
 * settles ties and the order of results. CheckTriggers compares the pairs it finds with those left
 * in overlapping_ by the check before. Shape tests run under a Transform::SteadyScope, and the
 * notices go out only after it has closed.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Engine.h"

#include <algorithm>

namespace eng {

Physics::Physics(Engine& engine) {
    // The engine outlives its facilities' users and drops its systems before its facilities, so
    // this hook is never removed by hand.
    engine.AddSystem(FramePhase::Triggers, [this] { CheckTriggers(); });
}

Physics& Physics::Get() {
    return Engine::Current().Service<Physics>();
}

bool Physics::Accepts(const Collider& c, std::uint32_t layerMask, TriggerQuery triggers) const {
    if (!c.enabled || c.destroyed()) {
        return false;
    }
    if (c.isTrigger && triggers == TriggerQuery::Ignore) {
        return false;
    }
    // Layer 3 gives bit 8, so masks 8 and 12 accept it; a layer outside 0..31 gives 0 and fails
    // even with kAllLayers.
    return (LayerBit(c.object().layer) & layerMask) != 0;
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, std::uint32_t layerMask,
                                            TriggerQuery triggers) const {
    std::vector<RaycastHit> hits;
    const Transform::SteadyScope steady;
    for (Collider* c : colliders_) {
        if (!Accepts(*c, layerMask, triggers)) {
            continue;
        }
        if (auto h = c->IntersectRay(ray, maxDistance)) {
            hits.push_back({ray.GetPoint(h->distance), h->normal, h->distance, c});
        }
    }
    // Stable, so equal distances stay in show order, the same tie rule as Raycast.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, std::uint32_t layerMask,
                                           TriggerQuery triggers) const {
    std::optional<RaycastHit> best;
    const Transform::SteadyScope steady;
    for (Collider* c : colliders_) {
        if (!Accepts(*c, layerMask, triggers)) {
            continue;
        }
        // The reach shrinks to the best hit so far, letting shapes reject farther ones early. A
        // hit at exactly that reach can still come back, hence the strict comparison: distances 5,
        // 3, 3 keep the first 3.
        const float reach = best ? best->distance : maxDistance;
        if (auto h = c->IntersectRay(ray, reach)) {
            if (!best || h->distance < best->distance) {
                best = RaycastHit{ray.GetPoint(h->distance), h->normal, h->distance, c};
            }
        }
    }
    return best;
}

std::vector<Collider*> Physics::OverlapSphere(const Vec3& center, float radius, std::uint32_t layerMask,
                                              TriggerQuery triggers) const {
    std::vector<Collider*> out;
    // Negated so that a NaN radius is turned away along with negative ones; zero passes.
    if (!(radius >= 0.0f)) {
        return out;
    }
    const Bounds sphere = Bounds::FromCenterExtents(center, Vec3(radius));
    const Transform::SteadyScope steady;
    for (Collider* c : colliders_) {
        if (Accepts(*c, layerMask, triggers) && c->bounds().Intersects(sphere) &&
            c->IntersectsSphere(center, radius)) {
            out.push_back(c);
        }
    }
    return out;
}

void Physics::CheckTriggers() {
    // Find every overlap first: the notices run game code that may show, hide or destroy colliders.
    triggers_.clear();
    for (Collider* c : colliders_) {
        if (c->isTrigger && c->enabled) {
            triggers_.push_back(c);
        }
    }
    // Cleared even when no trigger is enabled: the swap then empties overlapping_, and a trigger
    // enabled again later announces its overlaps anew.
    now_.clear();
    std::vector<std::pair<Ref<Collider>, Ref<Collider>>> entered; // allocates only on an entry
    if (!triggers_.empty()) {
        const Transform::SteadyScope steady; // shapes only: no game code runs until the notices
        // Each collider's box once per check, not once per trigger.
        boxes_.clear();
        for (Collider* c : colliders_) {
            if (c->enabled) {
                boxes_.push_back({c, c->bounds()});
            }
        }
        for (Collider* trigger : triggers_) {
            const Bounds tb = trigger->bounds();
            const Object* own = &trigger->object();
            for (const Boxed& b : boxes_) {
                Collider* other = b.collider;
                if (other == trigger || &other->object() == own) {
                    continue;
                }
                if (!tb.Intersects(b.bounds) || !trigger->Intersects(*other)) {
                    continue;
                }
                // The trigger comes first, so two overlapping triggers can make two pairs, one
                // notice for each side.
                const Pair key(trigger, other);
                now_.push_back(key);
                if (!std::binary_search(overlapping_.begin(), overlapping_.end(), key)) {
                    entered.emplace_back(trigger, other);
                }
            }
        }
        // The next check's binary search over these pairs needs them sorted.
        std::sort(now_.begin(), now_.end());
    }
    // Swapped before the notices, so an Unregister made by a handler erases from the current pairs
    // and is not overwritten afterwards.
    overlapping_.swap(now_);

    for (const auto& [trigger, other] : entered) {
        // An earlier notice may have destroyed either collider, which empties its Ref, or hidden
        // it, which unregisters it.
        if (!trigger || !other || !IsRegistered(*trigger) || !IsRegistered(*other)) {
            continue;
        }
        Object& target = trigger->object();
        // A copy, because a handler may change the component list while it is being walked.
        std::vector<Ref<Component>> receivers;
        for (const auto& c : target.components()) {
            receivers.emplace_back(c.get());
        }
        for (const Ref<Component>& r : receivers) {
            if (!target.activeInHierarchy() || !other) {
                break; // hidden or gone mid-notice: the rest of the object hears nothing
            }
            if (r) {
                r->OnTriggerEnter(*other);
            }
        }
    }
}

bool Physics::IsRegistered(const Collider& c) const {
    return std::find(colliders_.begin(), colliders_.end(), &c) != colliders_.end();
}

void Physics::Register(Collider& c) {
    // A second entry would make queries report the collider twice.
    if (!IsRegistered(c)) {
        colliders_.push_back(&c);
    }
}

void Physics::Unregister(Collider& c) {
    std::erase(colliders_, &c);
    // A collider shown again later enters its triggers anew.
    std::erase_if(overlapping_, [&](const auto& p) { return p.first == &c || p.second == &c; });
}

} // namespace eng
