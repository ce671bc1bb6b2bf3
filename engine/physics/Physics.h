/// @file Physics.h Ray casts, sphere overlaps and trigger notices over the shown colliders.
#pragma once

#include "engine/core/Ray.h"
#include "engine/physics/Collider.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace eng {

class Engine;

struct RaycastHit {
    Vec3 point{0.0f};             ///< where the ray enters the collider
    Vec3 normal{0.0f};            ///< unit surface normal there
    float distance = 0.0f;        ///< from the ray's origin, world units
    Collider* collider = nullptr; ///< what was hit
};

/// Whether a query sees trigger colliders.
enum class TriggerQuery {
    Hit,   ///< triggers are hit like any collider (the default)
    Ignore ///< triggers are passed through
};

/// The engine's physics facility (Engine::Service). It knows every collider whose object is shown;
/// queries skip disabled colliders. Trigger checks run once a frame after the late updates.
class Physics {
public:
    static constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
    /// Mask bit of a layer 0..31; other layers are in no mask.
    static constexpr std::uint32_t LayerBit(int layer) {
        return layer >= 0 && layer < 32 ? (1u << static_cast<unsigned>(layer)) : 0u;
    }

    explicit Physics(Engine& engine);
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    /// The running engine's facility.
    static Physics& Get();

    /// Nearest collider on a layer in layerMask that the ray enters within maxDistance. Equal
    /// distances go to the collider shown first. A collider the ray starts inside is not hit.
    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = kInfinity,
                                      std::uint32_t layerMask = kAllLayers,
                                      TriggerQuery triggers = TriggerQuery::Hit) const;
    /// Every such hit, nearest first.
    std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                       std::uint32_t layerMask = kAllLayers,
                                       TriggerQuery triggers = TriggerQuery::Hit) const;
    /// Colliders that touch or lie within the sphere, in the order they were shown.
    std::vector<Collider*> OverlapSphere(const Vec3& center, float radius,
                                         std::uint32_t layerMask = kAllLayers,
                                         TriggerQuery triggers = TriggerQuery::Hit) const;

    /// Sends OnTriggerEnter(other) to every component of a trigger's object for each collider that
    /// has begun to overlap it since the last check: once per overlap, again only after it has left.
    /// Colliders of the trigger's own object are not counted. Run by the frame.
    void CheckTriggers();

    /// Shown colliders in the order they were shown.
    const std::vector<Collider*>& colliders() const { return colliders_; }
    bool IsRegistered(const Collider& c) const;

    // Kept in step with the shown state by Collider itself.
    void Register(Collider& c);
    void Unregister(Collider& c);

private:
    bool Accepts(const Collider& c, std::uint32_t layerMask, TriggerQuery triggers) const;

    using Pair = std::pair<const Collider*, const Collider*>;
    struct Boxed {
        Collider* collider;
        Bounds bounds;
    };

    std::vector<Collider*> colliders_;
    std::vector<Pair> overlapping_; ///< (trigger, other) seen last check, sorted
    // Scratch of CheckTriggers, kept to spare the allocations each frame.
    std::vector<Pair> now_;
    std::vector<Collider*> triggers_;
    std::vector<Boxed> boxes_;
};

} // namespace eng
