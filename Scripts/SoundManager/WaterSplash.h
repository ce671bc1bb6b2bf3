/// @file WaterSplash.h The water below the board: a splash sound and effect when the car falls in.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Ref.h"

/// Sits on the water object next to its trigger collider. Every entry of a collider tagged "Car"
/// splashes; there is no guard against repeats and the copies stay.
class WaterSplash : public eng::Behaviour<WaterSplash> {
public:
    /// Tag of the car's collider; nothing else splashes.
    static constexpr const char* kCarTag = "Car";

    eng::Ref<eng::Object> splashPrefab; ///< effect template copied at the car; none means sound only
    eng::Vec3 splashOffset{0.0f};       ///< added to the car's position to place the effect

    /// Takes the selected world's splash: any record with a splashPrefabs template. A world without
    /// one keeps the scene's splash.
    template <class Config> void ApplyEnvironment(const Config& config) { ApplySplash(config.splashPrefabs); }
    void ApplySplash(const eng::Ref<eng::Object>& worldSplash);

    void OnTriggerEnter(eng::Collider& other) override;
};
