/*
 * Builds a PNG image in memory as a byte vector and can save it to a file. Encode puts a filter
 * byte before each pixel row, wraps the rows in a zlib stream and frames header, data and end
 * marker as chunks that each carry a checksum. The pixel data is stored, not compressed, so the
 * result is slightly larger than the raw pixels. Write is a thin step on top of Encode.
 */
#include "PngWriter.h"

#include <algorithm>
#include <array>
#include <fstream>

namespace assetgen {

namespace {

// Largest payload of one stored deflate block.
constexpr size_t kStoredBlockMax = 65535;

void PutBe32(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v >> 24));
    out.push_back(static_cast<uint8_t>(v >> 16));
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}

// The length field counts the data alone, and four characters of `type` are copied, so a literal's
// terminating zero stays out of the chunk.
void PutChunk(std::vector<uint8_t>& out, const char type[4], std::span<const uint8_t> data) {
    PutBe32(out, static_cast<uint32_t>(data.size()));
    size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    // The CRC covers the type and the data, not the length.
    PutBe32(out, PngWriter::Crc32(std::span<const uint8_t>(out).subspan(typeAt)));
}

std::vector<uint8_t> ZlibStored(std::span<const uint8_t> raw) {
    std::vector<uint8_t> z;
    // Each stored block costs five header bytes; the extra 16 cover the two-byte zlib header, the
    // last partial block's header and the four checksum bytes.
    z.reserve(raw.size() + raw.size() / kStoredBlockMax * 5 + 16);
    z.push_back(0x78); // deflate, 32K window
    z.push_back(0x01); // no preset dictionary; makes the header a multiple of 31
    size_t at = 0;
    // The test comes last so that empty input still yields one final block of length 0, which the
    // stream needs to end properly.
    do {
        size_t len = std::min(kStoredBlockMax, raw.size() - at);
        bool last = at + len == raw.size();
        z.push_back(last ? 1 : 0); // BFINAL, BTYPE 00 (stored)
        // Length and its complement go low byte first, unlike the big-endian PutBe32 fields: 65535
        // is written as FF FF 00 00.
        z.push_back(static_cast<uint8_t>(len));
        z.push_back(static_cast<uint8_t>(len >> 8));
        z.push_back(static_cast<uint8_t>(~len));
        z.push_back(static_cast<uint8_t>(~len >> 8));
        z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                 raw.begin() + static_cast<std::ptrdiff_t>(at + len));
        at += len;
    } while (at < raw.size());
    PutBe32(z, PngWriter::Adler32(raw));
    return z;
}

} // namespace

// The value is inverted on entry and exit, so passing an earlier result as `crc` continues it over
// more bytes.
uint32_t PngWriter::Crc32(std::span<const uint8_t> bytes, uint32_t crc) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) {
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            }
            t[n] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (uint8_t b : bytes) {
        crc = table[(crc ^ b) & 0xff] ^ (crc >> 8);
    }
    return ~crc;
}

uint32_t PngWriter::Adler32(std::span<const uint8_t> bytes) {
    uint32_t a = 1;
    uint32_t b = 0;
    for (uint8_t v : bytes) {
        // Reducing at each byte keeps both sums under 65521, so they fit the two 16-bit halves of
        // the result.
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

std::vector<uint8_t> PngWriter::Encode(int width, int height, std::span<const uint8_t> rgba) {
    size_t rowBytes = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> raw;
    // A 256 x 256 image gives 256 * 1025 = 262400 bytes here, which ZlibStored splits into five
    // blocks.
    raw.reserve((rowBytes + 1) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0); // filter: none
        auto row = rgba.begin() + static_cast<std::ptrdiff_t>(rowBytes * static_cast<size_t>(y));
        raw.insert(raw.end(), row, row + static_cast<std::ptrdiff_t>(rowBytes));
    }

    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<uint8_t> ihdr;
    PutBe32(ihdr, static_cast<uint32_t>(width));
    PutBe32(ihdr, static_cast<uint32_t>(height));
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0}); // 8 bits, RGBA, deflate, adaptive filters, no interlace
    PutChunk(out, "IHDR", ihdr);
    PutChunk(out, "IDAT", ZlibStored(raw));
    PutChunk(out, "IEND", {});
    return out;
}

bool PngWriter::Write(const std::string& path, int width, int height, std::span<const uint8_t> rgba) {
    std::vector<uint8_t> bytes = Encode(width, height, rgba);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

} // namespace assetgen
