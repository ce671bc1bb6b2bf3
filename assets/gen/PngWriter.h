/// @file PngWriter.h Minimal PNG encoder: 8-bit RGBA, zlib stream of stored deflate blocks.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace assetgen {

class PngWriter {
public:
    /// The PNG file for straight RGBA rows (top row first, width * height * 4 bytes).
    static std::vector<uint8_t> Encode(int width, int height, std::span<const uint8_t> rgba);
    /// Writes the encoded image; false when the file could not be written.
    static bool Write(const std::string& path, int width, int height, std::span<const uint8_t> rgba);

    static uint32_t Crc32(std::span<const uint8_t> bytes, uint32_t crc = 0);
    static uint32_t Adler32(std::span<const uint8_t> bytes);
};

} // namespace assetgen
