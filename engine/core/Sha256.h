/// @file Sha256.h SHA-256 digest and HMAC-SHA256, enough to derive app-specific ids.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace eng {

/// Incremental SHA-256 (FIPS 180-4). Feed bytes with Update, then call Finish once.
class Sha256 {
public:
    using Digest = std::array<std::uint8_t, 32>;

    Sha256();

    void Update(const void* data, std::size_t size);
    void Update(std::string_view data) { Update(data.data(), data.size()); }
    /// Pads and returns the digest; the object must not be fed again afterwards.
    Digest Finish();

    static Digest Hash(std::string_view data);
    /// HMAC-SHA256 (RFC 2104); keys longer than a block are hashed first.
    static Digest Hmac(std::string_view key, std::string_view message);
    /// Lower-case hex, two characters per byte.
    static std::string ToHex(const Digest& digest);

private:
    void Compress(const std::uint8_t* block);

    std::array<std::uint32_t, 8> state_;    ///< running hash value H0..H7
    std::array<std::uint8_t, 64> buffer_{}; ///< bytes of the block not yet compressed
    std::size_t buffered_ = 0;              ///< how many bytes of buffer_ are in use
    std::uint64_t totalBytes_ = 0;          ///< message length so far, for the padding
};

} // namespace eng
