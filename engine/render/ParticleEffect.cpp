/*
 * Runs the clock of a particle play: Play rewinds it, OnUpdate advances it, and at the lifetime it
 * either wraps or stops.
 */
#include "engine/render/ParticleEffect.h"

#include "engine/core/Time.h"

#include <cmath>

namespace eng {

void ParticleEffect::Play() {
    state_.playing = true;
    state_.elapsed = 0.0f;
    // Counts restarts too, so playCount() reveals a new play even while isPlaying() stays true.
    ++state_.plays;
}

void ParticleEffect::Stop() {
    state_.playing = false;
}

void ParticleEffect::OnStart() {
    if (playOnAwake && !state_.playing) {
        Play();
    }
}

void ParticleEffect::OnUpdate() {
    if (!state_.playing) {
        return;
    }
    state_.elapsed += Time::Get().deltaTime;
    if (state_.elapsed < lifetime) {
        return;
    }
    if (loop && lifetime > 0.0f) {
        // Keeps the overshoot so loops do not drift: with a lifetime of 1, 1.05 becomes 0.05. The
        // lifetime check above avoids fmod by zero.
        state_.elapsed = std::fmod(state_.elapsed, lifetime);
    } else {
        state_.playing = false;
    }
}

} // namespace eng
