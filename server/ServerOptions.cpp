#include "server/ServerOptions.h"

#include <charconv>

#ifndef PAVER_SERVER_GAME_VERSION
#error "PAVER_SERVER_GAME_VERSION must name the game version this server is built beside"
#endif

namespace paver::server {

namespace {

bool ParseRange(const std::string& text, int lo, int hi, int& out) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value < lo || value > hi) {
        return false;
    }
    out = value;
    return true;
}

} // namespace

std::string ServerOptions::DefaultGameVersion() {
    return PAVER_SERVER_GAME_VERSION;
}

std::string ServerOptions::Usage() {
    return "usage: paver-server [--host ADDRESS] [--port N] [--db PATH] [--game-version TEXT] [--threads N]\n"
           "\n"
           "  --host ADDRESS       address to listen on (default 127.0.0.1)\n"
           "  --port N             TCP port, 0 for any free port (default 8765)\n"
           "  --db PATH            SQLite database file, created if missing (default paver-server.db)\n"
           "  --game-version TEXT  game version named in every reply (default " +
           DefaultGameVersion() +
           ")\n"
           "  --threads N          request threads, 1 to 1024 (default 128)\n"
           "  --help               show this text\n";
}

std::optional<ServerOptions> ServerOptions::Parse(const std::vector<std::string>& args, std::string& error) {
    ServerOptions options;
    options.gameVersion = DefaultGameVersion();
    for (size_t i = 0; i < args.size(); ++i) {
        std::string flag = args[i];
        std::optional<std::string> inlineValue;
        if (size_t eq = flag.find('='); flag.rfind("--", 0) == 0 && eq != std::string::npos) {
            inlineValue = flag.substr(eq + 1);
            flag = flag.substr(0, eq);
        }
        if (flag == "--help" || flag == "-h") {
            if (inlineValue) {
                error = "--help takes no value";
                return std::nullopt;
            }
            options.help = true;
            continue;
        }
        if (flag != "--host" && flag != "--port" && flag != "--db" && flag != "--game-version" &&
            flag != "--threads") {
            error = "unknown option '" + args[i] + "'";
            return std::nullopt;
        }
        std::string value;
        if (inlineValue) {
            value = *inlineValue;
        } else if (i + 1 < args.size()) {
            value = args[++i];
        } else {
            error = flag + " needs a value";
            return std::nullopt;
        }
        if (flag == "--host") {
            if (value.empty()) {
                error = "--host needs an address";
                return std::nullopt;
            }
            options.host = value;
        } else if (flag == "--port") {
            if (!ParseRange(value, 0, 65535, options.port)) {
                error = "--port must be a number from 0 to 65535, not '" + value + "'";
                return std::nullopt;
            }
        } else if (flag == "--db") {
            if (value.empty()) {
                error = "--db needs a path";
                return std::nullopt;
            }
            options.dbPath = value;
        } else if (flag == "--game-version") {
            options.gameVersion = value;
        } else if (flag == "--threads") {
            if (!ParseRange(value, 1, 1024, options.threads)) {
                error = "--threads must be a number from 1 to 1024, not '" + value + "'";
                return std::nullopt;
            }
        }
    }
    return options;
}

} // namespace paver::server
