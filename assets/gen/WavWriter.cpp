/*
 * Turns float samples into a WAV file in three stateless steps: Quantise makes 16-bit samples,
 * Encode lays header and data out in memory, and Write calls Encode and saves the bytes. Callers
 * run Quantise themselves before Write.
 */
#include "WavWriter.h"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace assetgen {

namespace {

// Shifts out the low byte first, whatever the host's byte order: 44100 in four bytes becomes 44 AC
// 00 00 in hex.
void PutLe(std::vector<uint8_t>& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
}

void PutTag(std::vector<uint8_t>& out, const char* tag) {
    // Byte by byte: GCC 12 at -O3 warns, wrongly, of an overflow for a range insert here.
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<uint8_t>(tag[i]));
    }
}

} // namespace

std::vector<int16_t> WavWriter::Quantise(std::span<const float> samples) {
    std::vector<int16_t> out(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
        // Clamping comes first so the cast cannot overflow. Scaling by 32767 keeps both signs
        // symmetric: -1 gives -32767, and -32768 is never produced.
        out[i] = static_cast<int16_t>(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
    }
    return out;
}

std::vector<uint8_t> WavWriter::Encode(std::span<const int16_t> samples, int sampleRate) {
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // The RIFF size leaves out its own tag and size field, 8 of the 44 header bytes: 22,050
    // samples make 44,100 data bytes and a size of 44,136.
    PutLe(out, 36 + dataBytes, 4);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutLe(out, 16, 4);                                    // fmt chunk size
    PutLe(out, 1, 2);                                     // PCM
    PutLe(out, 1, 2);                                     // mono
    PutLe(out, static_cast<uint32_t>(sampleRate), 4);     // sample rate
    PutLe(out, static_cast<uint32_t>(sampleRate) * 2, 4); // byte rate
    PutLe(out, 2, 2);                                     // block align
    PutLe(out, 16, 2);                                    // bits per sample
    PutTag(out, "data");
    PutLe(out, dataBytes, 4);
    for (int16_t s : samples) {
        PutLe(out, static_cast<uint16_t>(s), 2);
    }
    return out;
}

bool WavWriter::Write(const std::string& path, std::span<const int16_t> samples, int sampleRate) {
    std::vector<uint8_t> bytes = Encode(samples, sampleRate);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A failed open leaves the stream in a failed state and the write does nothing, so this one
    // test covers both.
    return static_cast<bool>(file);
}

} // namespace assetgen
