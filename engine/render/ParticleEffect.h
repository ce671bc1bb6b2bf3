/// @file ParticleEffect.h A burst of particles: what it looks like and whether it is playing.
#pragma once

#include "engine/core/Component.h"

namespace eng {

/// Data only: the backend draws the particles from these settings and elapsed(). Runs on scaled
/// time, so it stands still while the time scale is 0. A copy starts idle.
class ParticleEffect final : public Behaviour<ParticleEffect> {
public:
    int count = 30;                          ///< particles per play
    Vec4 startColor{1.0f, 1.0f, 1.0f, 1.0f}; ///< colour when a particle is born
    Vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};   ///< colour when it dies
    float lifetime = 1.0f;                   ///< seconds a play lasts
    float speed = 2.0f;                      ///< initial speed, world units per second
    float size = 0.2f;                       ///< particle size, world units
    float gravity = 9.81f;                   ///< downward pull, world units per second squared
    bool loop = false;                       ///< plays again each lifetime until stopped
    bool playOnAwake = false;                ///< plays at its start unless already playing

    /// Starts a play from its beginning (again, if one was running).
    void Play();
    void Stop();
    bool isPlaying() const { return state_.playing; }
    /// Scaled seconds since the current play began.
    float elapsed() const { return state_.elapsed; }
    /// Plays started since the component was made.
    int playCount() const { return state_.plays; }

    void OnStart() override;
    void OnUpdate() override;

private:
    struct State {
        bool playing = false;
        float elapsed = 0.0f;
        int plays = 0;
        State() = default;
        State(const State&) {}
        State& operator=(const State&) { return *this; }
    };
    State state_;
};

} // namespace eng
