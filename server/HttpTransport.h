/// @file HttpTransport.h The HTTP listener the server and its benchmark baseline share.
#pragma once

#include <httplib.h>

#include <string>

namespace paver::server {

/// cpp-httplib's server with a worker pool sized for many kept-alive connections, no Nagle delay
/// and a listen queue that does not overflow when dozens of clients connect at once.
class HttpTransport : public httplib::Server {
public:
    explicit HttpTransport(int workerThreads);

    /// Binds host:port (port 0: any free port). Returns the bound port, or -1.
    int Bind(const std::string& host, int port);
    /// Serves until stop(); false when the listening socket failed.
    bool Serve() { return listen_after_bind(); }
};

} // namespace paver::server
