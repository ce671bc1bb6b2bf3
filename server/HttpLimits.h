/// @file HttpLimits.h What one client may cost the server: sizes, deadlines and the connection cap.
#pragma once

#include <chrono>
#include <cstddef>

namespace paver::server {

struct HttpLimits {
    std::size_t headerBytes = 8 * 1024; ///< request line and headers together; past it 431
    std::size_t bodyBytes = 8 * 1024;   ///< declared or chunked body; past it 413
    /// The request head must be in within this time of its first byte, the body within bodyTimeout
    /// more; a kept-alive connection that sends nothing for idleTimeout is closed.
    std::chrono::seconds headTimeout{10};
    std::chrono::seconds bodyTimeout{10};
    std::chrono::seconds idleTimeout{30};
    std::chrono::seconds writeTimeout{10}; ///< a reply the client does not take in this time is dropped
    std::size_t maxConnections = 10000;    ///< at it the listener stops accepting until one closes
};

} // namespace paver::server
