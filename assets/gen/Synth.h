/// @file Synth.h A mono sample buffer with additive tones, filtered noise and finishing steps.
#pragma once

#include "Rng.h"

#include <vector>

namespace assetgen {

/// One sine component of a tone.
struct Partial {
    float ratio = 1.0f;      ///< frequency as a multiple of the tone's pitch
    float amp = 1.0f;        ///< relative level
    float decayScale = 1.0f; ///< >1 makes this partial die away faster than the fundamental
    float detune = 0.0f;     ///< offset in Hz, for slow beating
};

struct Tone {
    float start = 0.0f;   ///< seconds
    float length = 0.5f;  ///< seconds until silent, release included
    float freq = 440.0f;  ///< Hz at the start
    float freqEnd = 0.0f; ///< Hz at the end of the glide; 0 keeps the pitch
    float glide = 0.0f;   ///< seconds to reach freqEnd; 0 glides over the whole length
    float amp = 1.0f;
    float attack = 0.002f; ///< seconds to full level
    float decay = 0.0f;    ///< exponential time constant in seconds; 0 holds the level
    float release = 0.01f; ///< seconds of fade at the end of the length
    float vibratoHz = 0.0f;
    float vibratoDepth = 0.0f; ///< fraction of the pitch
    std::vector<Partial> partials{{}};
};

enum class FilterMode { Low, Band, High };

struct Noise {
    float start = 0.0f;
    float length = 0.2f;
    float amp = 1.0f;
    float attack = 0.002f;
    float decay = 0.0f;
    float release = 0.01f;
    float cutoff = 2000.0f; ///< Hz at the start
    float cutoffEnd = 0.0f; ///< Hz at the end (exponential sweep); 0 keeps the cutoff
    float resonance = 0.7f; ///< filter Q
    FilterMode mode = FilterMode::Band;
};

class Synth {
public:
    explicit Synth(float seconds, int sampleRate = 44100);

    int SampleRate() const { return rate_; }
    const std::vector<float>& Samples() const { return samples_; }

    void Add(const Tone& tone);
    void Add(const Noise& noise, Rng& rng);

    /// Makes the buffer exactly `seconds` long, adding whatever rings past the end onto the start, so
    /// the buffer repeats seamlessly.
    void FoldInto(float seconds);
    /// Scales so the loudest sample reaches `peak`.
    void Normalise(float peak);
    /// Holds every sample within `ceiling` by turning the level down around each peak: the gain falls
    /// over `window` seconds ahead of the peak and climbs back with the time constant `release`. The
    /// buffer is taken as a loop, so the gain runs on across the join.
    void LimitLoop(float ceiling, float window, float release);
    /// Short fades at both ends; the last sample ends at zero.
    void FadeEdges(float fadeIn, float fadeOut);

    /// MIDI note number to Hz.
    static float Note(float midi);

private:
    float Envelope(float t, float length, float attack, float decay, float release) const;

    int rate_;
    std::vector<float> samples_;
};

} // namespace assetgen
