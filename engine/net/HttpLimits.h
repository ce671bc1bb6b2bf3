/// @file HttpLimits.h How long a request may take and how much it may bring back.
#pragma once

#include <chrono>
#include <cstddef>

namespace eng {

/// Every request ends within these limits, so none can hang forever.
struct HttpLimits {
    std::chrono::milliseconds connect{10'000}; ///< to reach the server, TLS handshake included
    std::chrono::milliseconds total{30'000};   ///< for the whole exchange
    std::size_t maxBodyBytes = 1u << 20;       ///< a longer reply (as received or as UTF-8) fails
};

} // namespace eng
