/// @file ServerOptions.h The command line of paver-server.
#pragma once

#include "server/HttpLimits.h"

#include <optional>
#include <string>
#include <vector>

namespace paver::server {

struct ServerOptions {
    std::string host = "127.0.0.1"; ///< loopback unless told otherwise
    int port = 8765;                ///< 0 picks a free port (printed at start)
    std::string dbPath = "paver-server.db";
    std::string gameVersion; ///< the version every reply names; the built game's by default
    int threads = 0;         ///< I/O threads serving every connection; one per core by default
    HttpLimits limits;       ///< timeouts and the connection cap; the size limits are fixed
    bool help = false;

    /// Parses "--flag value" and "--flag=value". On a bad flag returns none with the reason in error.
    static std::optional<ServerOptions> Parse(const std::vector<std::string>& args, std::string& error);
    static std::string Usage();
    static std::string DefaultGameVersion();
    static int DefaultThreads();
};

} // namespace paver::server
