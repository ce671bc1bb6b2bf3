/// @file WavWriter.h Writes mono 16-bit PCM WAV files.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace assetgen {

class WavWriter {
public:
    static constexpr int kSampleRate = 44100;

    /// Samples in -1..1 rounded to 16 bits; values outside are clamped.
    static std::vector<int16_t> Quantise(std::span<const float> samples);
    static std::vector<uint8_t> Encode(std::span<const int16_t> samples, int sampleRate = kSampleRate);
    static bool Write(const std::string& path, std::span<const int16_t> samples,
                      int sampleRate = kSampleRate);
};

} // namespace assetgen
