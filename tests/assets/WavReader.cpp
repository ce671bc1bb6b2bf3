/*
 * Walks the RIFF chunks until the first data chunk and returns its samples, having insisted on a
 * matching fmt chunk before it. Unknown chunks are skipped, and a failed check returns an error
 * with no samples.
 */
#include "WavReader.h"

#include <cstring>

namespace {

uint32_t Le(const uint8_t* p, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) {
        v = (v << 8) | p[i];
    }
    return v;
}

DecodedWav Fail(std::string why) {
    DecodedWav w;
    w.error = std::move(why);
    return w;
}

} // namespace

DecodedWav WavReader::Decode(const std::vector<uint8_t>& f) {
    if (f.size() < 12 || std::memcmp(f.data(), "RIFF", 4) != 0 || std::memcmp(&f[8], "WAVE", 4) != 0) {
        return Fail("not a RIFF WAVE file");
    }
    // The RIFF size leaves out its own field and the tag before it, 8 bytes in all.
    if (Le(&f[4], 4) != f.size() - 8) {
        return Fail("RIFF size does not match the file");
    }
    bool sawFormat = false;
    DecodedWav out;
    size_t at = 12;
    while (at + 8 <= f.size()) {
        std::string id(reinterpret_cast<const char*>(&f[at]), 4);
        uint32_t len = Le(&f[at + 4], 4);
        const uint8_t* d = &f[at + 8];
        if (at + 8 + len > f.size()) {
            return Fail("chunk " + id + " runs past the end");
        }
        if (id == "fmt ") {
            // The byte rate follows from the rest: 44100 samples of 2 bytes make 88200.
            if (len != 16 || Le(d, 2) != 1 || Le(d + 2, 2) != 1 || Le(d + 4, 4) != 44100 ||
                Le(d + 8, 4) != 88200 || Le(d + 12, 2) != 2 || Le(d + 14, 2) != 16) {
                return Fail("format is not 44.1 kHz mono 16-bit PCM");
            }
            sawFormat = true;
        } else if (id == "data") {
            if (!sawFormat) {
                return Fail("data before fmt");
            }
            if (len % 2) {
                return Fail("odd data size");
            }
            out.samples.resize(len / 2);
            for (size_t i = 0; i < out.samples.size(); ++i) {
                out.samples[i] = static_cast<int16_t>(Le(d + 2 * i, 2));
            }
            return out;
        }
        // Chunks start on even offsets, so an odd length has a pad byte: 3 data bytes advance by
        // 12.
        at += 8 + len + (len & 1);
    }
    return Fail("no data chunk");
}
