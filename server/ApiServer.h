/// @file ApiServer.h The guest-account API: registration, progress upload, game-played count.
#pragma once

#include "server/HttpTransport.h"

#include <cstddef>
#include <string>

namespace paver::server {

class AccountStore;

/// Three form POSTs under "/api". Every reply is a JSON object; a refused request gets an error
/// record (Message, Error, StatusCode, version) and changes nothing.
class ApiServer {
public:
    static constexpr std::size_t kMaxBodyBytes = 8 * 1024;
    static constexpr std::size_t kMaxTextBytes = 256; ///< per text field

    ApiServer(AccountStore& store, std::string gameVersion, int workerThreads);

    /// Returns the bound port, or -1.
    int Bind(const std::string& host, int port) { return http_.Bind(host, port); }
    bool Serve() { return http_.Serve(); }
    void Stop() { http_.stop(); }

private:
    void Routes();

    AccountStore& store_;
    std::string version_;
    HttpTransport http_;
};

} // namespace paver::server
