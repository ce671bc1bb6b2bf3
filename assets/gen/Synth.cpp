/*
 * Builds sounds in one mono float buffer: the two Add overloads mix tones and filtered noise onto
 * what is there, and the finishing steps then rewrite the buffer in place. Envelope shapes both
 * kinds of source, while filter state lasts for a single noise burst. Order matters at the end:
 * FoldInto sums the tail onto the start and can raise the peaks, so a level set by Normalise or
 * LimitLoop holds only if they run after it. FadeEdges leaves a dip at the join of a loop.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <numbers>

namespace assetgen {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Topology-preserving state-variable filter: stays stable while the cutoff sweeps.
class Svf {
public:
    float Step(float in, float cutoff, float q, FilterMode mode, float rate) {
        // tan grows without bound towards half the sample rate, so the cutoff stops at 0.45 of the
        // rate: 19,845 Hz at 44,100.
        double g = std::tan(std::numbers::pi * std::min(static_cast<double>(cutoff), rate * 0.45) / rate);
        double k = 1.0 / q;
        double a1 = 1.0 / (1.0 + g * (g + k));
        double a2 = g * a1;
        double a3 = g * a2;
        double v3 = in - ic2_;
        double v1 = a1 * ic1_ + a2 * v3;
        double v2 = ic2_ + a2 * ic1_ + a3 * v3;
        // Trapezoidal integrators keep twice the new output less the old state, so v1 and v2 must
        // both be worked out before either state is overwritten.
        ic1_ = 2.0 * v1 - ic1_;
        ic2_ = 2.0 * v2 - ic2_;
        switch (mode) {
        case FilterMode::Low:
            return static_cast<float>(v2);
        case FilterMode::Band:
            return static_cast<float>(v1);
        case FilterMode::High:
            break;
        }
        return static_cast<float>(in - k * v1 - v2);
    }

private:
    double ic1_ = 0.0;
    double ic2_ = 0.0;
};

} // namespace

Synth::Synth(float seconds, int sampleRate)
    : rate_(sampleRate),
      samples_(static_cast<size_t>(std::lround(seconds * static_cast<float>(sampleRate))), 0.0f) {}

float Synth::Note(float midi) {
    return 440.0f * std::pow(2.0f, (midi - 69.0f) / 12.0f);
}

// Multiplies up to three independent gains, so attack and release may overlap in a short sound.
// The decay clock starts when the attack ends; a stage of zero length is skipped, which also
// avoids dividing by it.
float Synth::Envelope(float t, float length, float attack, float decay, float release) const {
    if (t < 0.0f || t >= length) {
        return 0.0f;
    }
    float level = 1.0f;
    if (attack > 0.0f && t < attack) {
        // Raised-cosine attack: no corner at the start.
        level *= 0.5f - 0.5f * std::cos(static_cast<float>(std::numbers::pi) * t / attack);
    }
    if (decay > 0.0f) {
        level *= std::exp(-std::max(0.0f, t - attack) / decay);
    }
    float left = length - t;
    if (release > 0.0f && left < release) {
        level *= 0.5f - 0.5f * std::cos(static_cast<float>(std::numbers::pi) * left / release);
    }
    return level;
}

void Synth::Add(const Tone& tone) {
    const float dt = 1.0f / static_cast<float>(rate_);
    // A negative start moves to sample 0 and t counts from there, so the tone is shifted, not cut.
    size_t first = static_cast<size_t>(std::max(0L, std::lround(tone.start * static_cast<float>(rate_))));
    size_t count = static_cast<size_t>(std::lround(tone.length * static_cast<float>(rate_)));
    size_t end = std::min(samples_.size(), first + count);
    std::vector<double> phase(tone.partials.size(), 0.0);
    // Each partial decays exponentially after the attack, by a fixed factor per sample.
    std::vector<float> level(tone.partials.size(), 1.0f);
    std::vector<float> fall(tone.partials.size(), 1.0f);
    for (size_t k = 0; k < tone.partials.size(); ++k) {
        if (tone.decay > 0.0f) {
            // Applied once per sample: with decay 0.5 and decayScale 2, a partial falls to 1/e in
            // 0.25 s.
            fall[k] = std::exp(-dt * tone.partials[k].decayScale / tone.decay);
        }
    }
    float glide = tone.glide > 0.0f ? tone.glide : tone.length;
    for (size_t i = first; i < end; ++i) {
        float t = static_cast<float>(i - first) * dt;
        float pitch = tone.freq;
        if (tone.freqEnd > 0.0f) {
            float u = std::min(t / glide, 1.0f);
            // Interpolates by ratio, so equal times cover equal intervals: 440 to 880 Hz passes
            // 622 Hz halfway.
            pitch = tone.freq * std::pow(tone.freqEnd / tone.freq, u);
        }
        if (tone.vibratoDepth > 0.0f) {
            // Vibrato fades in so the note's onset stays clean.
            float depth = tone.vibratoDepth * std::min(t / 0.25f, 1.0f);
            pitch *= 1.0f + depth * std::sin(static_cast<float>(kTwoPi) * tone.vibratoHz * t);
        }
        // Decay is passed as 0 because level[k] already carries it for each partial.
        float shape = Envelope(t, tone.length, tone.attack, 0.0f, tone.release);
        double value = 0.0;
        for (size_t k = 0; k < tone.partials.size(); ++k) {
            const Partial& p = tone.partials[k];
            float f = pitch * p.ratio + p.detune;
            // A partial above this would near the aliasing limit, so it is muted; its phase and
            // level still advance, ready for the pitch to fall again.
            if (f < static_cast<float>(rate_) * 0.45f) {
                value += p.amp * shape * level[k] * std::sin(phase[k]);
            }
            // Accumulated rather than computed from t, so the wave stays continuous while the
            // pitch moves.
            phase[k] = std::fmod(phase[k] + kTwoPi * f / rate_, kTwoPi);
            if (t >= tone.attack) {
                level[k] *= fall[k];
            }
        }
        samples_[i] += static_cast<float>(value) * tone.amp;
    }
}

void Synth::Add(const Noise& noise, Rng& rng) {
    const float dt = 1.0f / static_cast<float>(rate_);
    size_t first = static_cast<size_t>(std::max(0L, std::lround(noise.start * static_cast<float>(rate_))));
    size_t count = static_cast<size_t>(std::lround(noise.length * static_cast<float>(rate_)));
    size_t end = std::min(samples_.size(), first + count);
    Svf filter;
    for (size_t i = first; i < end; ++i) {
        float t = static_cast<float>(i - first) * dt;
        float cutoff = noise.cutoff;
        if (noise.cutoffEnd > 0.0f) {
            cutoff = noise.cutoff * std::pow(noise.cutoffEnd / noise.cutoff, t / noise.length);
        }
        // One draw per written sample, so the order of calls sharing an Rng affects the noise each
        // receives.
        float white = rng.Range(-1.0f, 1.0f);
        float shaped = filter.Step(white, cutoff, noise.resonance, noise.mode, static_cast<float>(rate_));
        samples_[i] +=
            shaped * noise.amp * Envelope(t, noise.length, noise.attack, noise.decay, noise.release);
    }
}

void Synth::FoldInto(float seconds) {
    size_t n = static_cast<size_t>(std::lround(seconds * static_cast<float>(rate_)));
    for (size_t i = n; i < samples_.size(); ++i) {
        // Reads from n up and writes below n, so nothing is folded twice: with n = 4, samples 5
        // and 9 both land on 1.
        samples_[i % n] += samples_[i];
    }
    samples_.resize(n, 0.0f);
}

void Synth::Normalise(float peak) {
    float loudest = 0.0f;
    for (float s : samples_) {
        loudest = std::max(loudest, std::fabs(s));
    }
    if (loudest > 0.0f) {
        for (float& s : samples_) {
            s *= peak / loudest;
        }
    }
}

void Synth::LimitLoop(float ceiling, float window, float release) {
    const long n = static_cast<long>(samples_.size());
    if (n == 0 || ceiling <= 0.0f) {
        return;
    }
    const long reach = std::clamp(std::lround(window * static_cast<float>(rate_)), 1L, n);
    // In C++ the % of a negative number is not positive, hence the second step: with n = 10, -1
    // becomes 9.
    auto wrap = [n](long i) { return static_cast<size_t>(((i % n) + n) % n); };

    // The gain each sample needs on its own.
    std::vector<float> need(samples_.size());
    for (size_t i = 0; i < need.size(); ++i) {
        float level = std::fabs(samples_[i]);
        need[i] = level > ceiling ? ceiling / level : 1.0f;
    }
    // The least of those within `reach` either side, kept in a queue of rising needs.
    std::vector<float> least(need.size());
    std::deque<long> queue;
    for (long j = -reach; j < n + reach; ++j) {
        // An older entry with an equal or greater need can never be the minimum again, as the new
        // one outlasts it. Each index enters and leaves at most once, so the cost stays linear.
        while (!queue.empty() && need[wrap(queue.back())] >= need[wrap(j)]) {
            queue.pop_back();
        }
        queue.push_back(j);
        const long i = j - reach;
        while (queue.front() < i - reach) {
            queue.pop_front();
        }
        if (i >= 0) {
            least[static_cast<size_t>(i)] = need[wrap(queue.front())];
        }
    }
    // Averaged over the same span: every term is a least over a span holding the sample, so the mean
    // never exceeds what the sample needs, and the gain glides instead of stepping.
    std::vector<double> running(need.size() + 1, 0.0);
    for (size_t i = 0; i < least.size(); ++i) {
        running[i + 1] = running[i] + least[i];
    }
    auto sumTo = [&](long end) { // sum of least[0 .. end), for any end, counting whole loops
        // Rounds down for negatives too: with n = 10, end = -3 gives loops = -1 and index 7, which
        // comes to minus the sum of the last three.
        long loops = end >= 0 ? end / n : -((-end + n - 1) / n);
        return static_cast<double>(loops) * running.back() + running[static_cast<size_t>(end - loops * n)];
    };
    const double span = static_cast<double>(2 * reach + 1);
    // A slow climb back after each peak; twice round the loop, so the join starts from where it ends.
    const double climb = 1.0 - std::exp(-1.0 / (static_cast<double>(release) * rate_));
    double gain = 1.0;
    for (int pass = 0; pass < 2; ++pass) {
        for (long i = 0; i < n; ++i) {
            const double smooth = (sumTo(i + reach + 1) - sumTo(i - reach)) / span;
            // The gain drops at once with smooth but rises only by climb; never exceeding smooth
            // is what keeps the ceiling.
            gain = std::min(smooth, gain + (1.0 - gain) * climb);
            // The first pass only finds the gain the loop ends with; scaling there too would apply
            // the reduction twice.
            if (pass == 1) {
                samples_[static_cast<size_t>(i)] *= static_cast<float>(gain);
            }
        }
    }
}

// A four-sample fade-in gives gains 0, 0.25, 0.5 and 0.75. Fades are cut to the buffer's length,
// and overlapping ones multiply.
void Synth::FadeEdges(float fadeIn, float fadeOut) {
    size_t n = samples_.size();
    size_t in = std::min(n, static_cast<size_t>(fadeIn * static_cast<float>(rate_)));
    size_t out = std::min(n, static_cast<size_t>(fadeOut * static_cast<float>(rate_)));
    for (size_t i = 0; i < in; ++i) {
        samples_[i] *= static_cast<float>(i) / static_cast<float>(in);
    }
    for (size_t i = 0; i < out; ++i) {
        samples_[n - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
    }
}

} // namespace assetgen
