#include "PngDecoder.h"
#include "WavReader.h"

#include "gen/PngWriter.h"
#include "gen/WavWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using assetgen::PngWriter;
using assetgen::WavWriter;

namespace {

std::vector<uint8_t> Bytes(const char* text) {
    return {text, text + std::strlen(text)};
}

} // namespace

TEST(Checksums, MatchPublishedCheckValues) {
    EXPECT_EQ(PngWriter::Crc32(Bytes("123456789")), 0xCBF43926u);
    EXPECT_EQ(PngWriter::Adler32(Bytes("Wikipedia")), 0x11E60398u);
    // The test's own CRC must agree, or chunk checks below would prove nothing.
    std::vector<uint8_t> b = Bytes("123456789");
    EXPECT_EQ(PngDecoder::Crc32(b.data(), b.size()), 0xCBF43926u);
}

// Sizes chosen around the 65535-byte limit of a stored block: one tiny block, exactly one full block,
// one full block plus two bytes, and several blocks with a short last one.
TEST(PngWriter, RoundTripsAcrossStoredBlockBoundaries) {
    struct Case {
        int w, h;
    };
    for (Case c : {Case{1, 1}, Case{5461, 3}, Case{16384, 1}, Case{300, 227}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        std::vector<uint8_t> rgba(static_cast<size_t>(c.w) * c.h * 4);
        uint32_t s = 12345;
        for (uint8_t& v : rgba) {
            s = s * 1103515245u + 12345u;
            v = static_cast<uint8_t>(s >> 16);
        }
        DecodedImage img = PngDecoder::Decode(PngWriter::Encode(c.w, c.h, rgba));
        ASSERT_EQ(img.error, "");
        EXPECT_EQ(img.width, c.w);
        EXPECT_EQ(img.height, c.h);
        EXPECT_TRUE(img.rgba == rgba);
    }
}

TEST(WavWriter, QuantisesWithClampingAndRoundTrips) {
    std::vector<float> in = {0.0f, 1.0f, -1.0f, 1.7f, -3.0f, 0.5f, -0.25f};
    std::vector<int16_t> pcm = WavWriter::Quantise(in);
    EXPECT_EQ(pcm, (std::vector<int16_t>{0, 32767, -32767, 32767, -32767, 16384, -8192}));
    DecodedWav wav = WavReader::Decode(WavWriter::Encode(pcm));
    ASSERT_EQ(wav.error, "");
    EXPECT_EQ(wav.samples, pcm);
    // An odd-length clip keeps its exact sample count.
    std::vector<int16_t> odd(4851, 7);
    EXPECT_EQ(WavReader::Decode(WavWriter::Encode(odd)).samples.size(), 4851u);
}
