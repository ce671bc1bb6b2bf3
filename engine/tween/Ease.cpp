#include "engine/tween/Ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace eng {

namespace {

float OutBounce(float t) {
    constexpr float n1 = 7.5625f;
    constexpr float d1 = 2.75f;
    if (t < 1.0f / d1) {
        return n1 * t * t;
    }
    if (t < 2.0f / d1) {
        t -= 1.5f / d1;
        return n1 * t * t + 0.75f;
    }
    if (t < 2.5f / d1) {
        t -= 2.25f / d1;
        return n1 * t * t + 0.9375f;
    }
    t -= 2.625f / d1;
    return n1 * t * t + 0.984375f;
}

} // namespace

float Evaluate(Ease ease, float t) {
    // Pin the ends so a finished tween lands on its end value whatever the curve's rounding.
    if (!(t > 0.0f)) {
        return 0.0f;
    }
    if (t >= 1.0f) {
        return 1.0f;
    }
    constexpr float pi = std::numbers::pi_v<float>;
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return t * (2.0f - t);
    case Ease::InOutSine:
        return -(std::cos(pi * t) - 1.0f) * 0.5f;
    case Ease::OutBack: {
        constexpr float c1 = 1.70158f;
        constexpr float c3 = c1 + 1.0f;
        const float u = t - 1.0f;
        return 1.0f + c3 * u * u * u + c1 * u * u;
    }
    case Ease::OutBounce:
        return OutBounce(t);
    }
    return t;
}

float PunchCurve(float t, int vibrato, float elasticity) {
    if (!(t > 0.0f) || t >= 1.0f) {
        return 0.0f;
    }
    // Each full swing is two half-swings: out past the start, then back past it. Amplitude falls
    // linearly over the half-swings so the motion dies away into the start value.
    const int halves = std::max(1, 2 * vibrato);
    const float x = t * static_cast<float>(halves);
    const int k = std::min(halves - 1, static_cast<int>(x));
    float amplitude = static_cast<float>(halves - k) / static_cast<float>(halves);
    if (k % 2 == 1) {
        amplitude *= -std::clamp(elasticity, 0.0f, 1.0f);
    }
    return amplitude * std::sin(std::numbers::pi_v<float> * (x - static_cast<float>(k)));
}

} // namespace eng
