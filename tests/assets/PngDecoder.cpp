/*
 * Decoding runs in three stages, each relying on the one before: the chunk walk gathers the header
 * and joins the IDAT data, the deflate loop unpacks that into raw rows, and the last loop strips
 * the filter bytes. The first failed check returns through Fail, so a caller gets either a whole
 * image or an error with no pixels.
 */
#include "PngDecoder.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace {

// Each byte is widened before its shift, because a plain uint8_t becomes a signed int and a top
// byte of 0x80 or more would reach the sign bit.
uint32_t Be32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

DecodedImage Fail(std::string why) {
    DecodedImage img;
    img.error = std::move(why);
    return img;
}

} // namespace

uint32_t PngDecoder::Crc32(const uint8_t* data, size_t size) {
    uint32_t crc = 0xffffffffu;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k) {
            // The subtraction makes a mask of all ones when the low bit is set and zero otherwise,
            // so the polynomial is applied without a branch.
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

DecodedImage PngDecoder::Decode(const std::vector<uint8_t>& file) {
    static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (file.size() < 8 || std::memcmp(file.data(), signature, 8) != 0) {
        return Fail("bad signature");
    }
    DecodedImage img;
    std::vector<uint8_t> z;
    bool sawHeader = false;
    bool sawEnd = false;
    size_t at = 8;
    // Twelve bytes is the smallest chunk: length, type and CRC around no data. Stopping at IEND
    // leaves at on the byte after it, which is how trailing bytes are noticed below.
    while (at + 12 <= file.size() && !sawEnd) {
        uint32_t len = Be32(&file[at]);
        if (at + 12 + len > file.size()) {
            return Fail("chunk runs past the end");
        }
        std::string type(reinterpret_cast<const char*>(&file[at + 4]), 4);
        const uint8_t* data = &file[at + 8];
        // The CRC covers the type and the data but not the length field, hence len + 4 bytes from
        // the type.
        if (Crc32(&file[at + 4], len + 4) != Be32(data + len)) {
            return Fail("bad CRC in " + type);
        }
        if (!sawHeader && type != "IHDR") {
            return Fail("first chunk is not IHDR");
        }
        if (type == "IHDR") {
            if (len != 13) {
                return Fail("IHDR length");
            }
            img.width = static_cast<int>(Be32(data));
            img.height = static_cast<int>(Be32(data + 4));
            if (data[8] != 8 || data[9] != 6 || data[10] != 0 || data[11] != 0 || data[12] != 0) {
                return Fail("not 8-bit non-interlaced RGBA");
            }
            sawHeader = true;
        } else if (type == "IDAT") {
            // One zlib stream may be split over several IDAT chunks, so they are joined before any
            // of it is parsed.
            z.insert(z.end(), data, data + len);
        } else if (type == "IEND") {
            sawEnd = true;
        }
        at += 12 + len;
    }
    if (!sawEnd || at != file.size()) {
        return Fail("missing IEND or trailing bytes");
    }

    // Six bytes are the two of the header and the four of the Adler-32. Read as one big-endian
    // number the header must divide by 31: 0x78 0x01 is 30721, or 31 * 991.
    if (z.size() < 6 || (z[0] & 0x0f) != 8 || ((z[0] << 8) | z[1]) % 31 != 0 || (z[1] & 0x20)) {
        return Fail("bad zlib header");
    }
    std::vector<uint8_t> raw;
    size_t p = 2;
    bool last = false;
    while (!last) {
        if (p + 5 > z.size()) {
            return Fail("truncated deflate stream");
        }
        last = z[p] & 1;
        if ((z[p] >> 1) & 3) {
            return Fail("block is not stored");
        }
        uint32_t len = z[p + 1] | (z[p + 2] << 8);
        uint32_t nlen = z[p + 3] | (z[p + 4] << 8);
        // The second length is the complement of the first: 5 is stored with 0xfffa.
        if ((len ^ 0xffffu) != nlen || p + 5 + len > z.size()) {
            return Fail("bad stored block length");
        }
        raw.insert(raw.end(), z.begin() + static_cast<std::ptrdiff_t>(p + 5),
                   z.begin() + static_cast<std::ptrdiff_t>(p + 5 + len));
        p += 5 + len;
    }
    if (p + 4 != z.size()) {
        return Fail("bytes after the last block");
    }
    uint32_t a = 1;
    uint32_t b = 0;
    for (uint8_t v : raw) {
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    if (((b << 16) | a) != Be32(&z[p])) {
        return Fail("bad Adler-32");
    }

    size_t row = static_cast<size_t>(img.width) * 4;
    // Each row has one filter byte before its pixels: a 2 x 2 image has 2 * (8 + 1) = 18 raw bytes
    // and 16 of RGBA.
    if (raw.size() != (row + 1) * static_cast<size_t>(img.height)) {
        return Fail("image data size does not match IHDR");
    }
    img.rgba.reserve(row * static_cast<size_t>(img.height));
    for (int y = 0; y < img.height; ++y) {
        size_t start = (row + 1) * static_cast<size_t>(y);
        if (raw[start] != 0) {
            return Fail("unexpected filter type");
        }
        img.rgba.insert(img.rgba.end(), raw.begin() + static_cast<std::ptrdiff_t>(start + 1),
                        raw.begin() + static_cast<std::ptrdiff_t>(start + 1 + row));
    }
    return img;
}

// A file that can't be opened gives an empty vector, which Decode then reports as a bad signature.
std::vector<uint8_t> ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
