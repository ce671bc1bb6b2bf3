/// @file PngDecoder.h Reads back the PNGs our encoder writes: RGBA8, stored deflate, filter 0 only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    std::string error; ///< empty when the file was read

    /// Pixel (x, y) as r, g, b, a.
    const uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

class PngDecoder {
public:
    /// Checks signature, chunk order and every CRC, the zlib header, block lengths and Adler-32.
    static DecodedImage Decode(const std::vector<uint8_t>& file);
    /// Reference CRC-32 (bitwise, no table), independent of the encoder's.
    static uint32_t Crc32(const uint8_t* data, size_t size);
};

std::vector<uint8_t> ReadWholeFile(const std::string& path);
