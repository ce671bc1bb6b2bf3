/*
 * Turns command-line arguments into a ServerOptions value that starts from the defaults, and
 * builds the help text. Parse works left to right: it splits off an inline value, checks that the
 * flag is known, fetches the value, then validates and stores it. The first bad argument ends
 * parsing with a reason in error and no options; a repeated flag keeps its last value.
 */
#include "server/ServerOptions.h"

#include "server/FormFields.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <thread>

#ifndef PAVER_SERVER_GAME_VERSION
#error "PAVER_SERVER_GAME_VERSION must name the game version this server is built beside"
#endif

namespace paver::server {

namespace {

// The whole text must be one decimal number from lo to hi, both included. from_chars takes no
// leading space or plus sign; "80x" fails because end stops at the x, and "99999999999" because it
// overflows int. On failure out is left alone.
bool ParseRange(const std::string& text, int lo, int hi, int& out) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value < lo || value > hi) {
        return false;
    }
    out = value;
    return true;
}

/// C0 controls, DEL and the C1 controls (U+0080 to U+009F, two bytes in UTF-8).
bool HasControlCharacter(std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
        auto b = static_cast<unsigned char>(text[i]);
        // A 0xC2 in the last place pairs with 0, which is no C1 byte. C2 85 (U+0085) is caught,
        // while C2 A0 (no-break space) passes.
        auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
        if (b < 0x20 || b == 0x7F || (b == 0xC2 && next >= 0x80 && next <= 0x9F)) {
            return true;
        }
    }
    return false;
}

} // namespace

int ServerOptions::DefaultThreads() {
    unsigned cores = std::thread::hardware_concurrency();
    // hardware_concurrency may return 0 when the count is unknown; the upper bound is the most
    // --threads accepts.
    return cores == 0 ? 1 : static_cast<int>(std::min(cores, 1024u));
}

std::string ServerOptions::DefaultGameVersion() {
    return PAVER_SERVER_GAME_VERSION;
}

// Only the game version and the thread count are filled in at run time; the other defaults and
// ranges are plain text and must be kept in step with the fields and with Parse.
std::string ServerOptions::Usage() {
    return "usage: paver-server [--host ADDRESS] [--port N] [--db PATH] [--game-version TEXT] [--threads N]\n"
           "                    [--max-connections N] [--head-timeout S] [--body-timeout S] [--idle-timeout "
           "S]\n"
           "\n"
           "  --host ADDRESS       address to listen on (default 127.0.0.1)\n"
           "  --port N             TCP port, 0 for any free port (default 8765)\n"
           "  --db PATH            SQLite database file, created if missing (default paver-server.db)\n"
           "  --game-version TEXT  game version named in every reply (default " +
           DefaultGameVersion() +
           ")\n"
           "  --threads N          I/O threads serving every connection, 1 to 1024 (default: one per\n"
           "                       core, " +
           std::to_string(DefaultThreads()) +
           " here)\n"
           "  --max-connections N  connections held at once, 1 to 1000000; at it new ones wait\n"
           "                       until one closes (default 10000)\n"
           "  --head-timeout S     seconds for a request head after its first byte (default 10)\n"
           "  --body-timeout S     seconds for a request body after its head (default 10)\n"
           "  --idle-timeout S     seconds a kept-alive connection may stay silent (default 30)\n"
           "  --help               show this text\n";
}

std::optional<ServerOptions> ServerOptions::Parse(const std::vector<std::string>& args, std::string& error) {
    ServerOptions options;
    options.gameVersion = DefaultGameVersion();
    options.threads = DefaultThreads();
    for (size_t i = 0; i < args.size(); ++i) {
        std::string flag = args[i];
        std::optional<std::string> inlineValue;
        // Splits at the first '=' only, so "--db=a=b" gives the path "a=b". An argument without
        // the leading "--" is left whole.
        if (size_t eq = flag.find('='); flag.rfind("--", 0) == 0 && eq != std::string::npos) {
            inlineValue = flag.substr(eq + 1);
            flag = flag.substr(0, eq);
        }
        if (flag == "--help" || flag == "-h") {
            if (inlineValue) {
                error = "--help takes no value";
                return std::nullopt;
            }
            // Parsing goes on, so a bad argument after --help is still an error.
            options.help = true;
            continue;
        }
        // Checked before the value is fetched, so an unknown flag at the end is not reported as
        // lacking one. A new flag needs a place here and a branch of its own below, or the last
        // branch takes it for --idle-timeout.
        if (flag != "--host" && flag != "--port" && flag != "--db" && flag != "--game-version" &&
            flag != "--threads" && flag != "--max-connections" && flag != "--head-timeout" &&
            flag != "--body-timeout" && flag != "--idle-timeout") {
            error = "unknown option '" + args[i] + "'";
            return std::nullopt;
        }
        std::string value;
        if (inlineValue) {
            value = *inlineValue;
        } else if (i + 1 < args.size()) {
            // Stepping past the value keeps the loop from reading it as a flag. It is taken as it
            // is, so "--port -1" reaches the range check.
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
            // It goes into every reply's JSON and the start-up line; bytes that are not text would
            // break the one and garble the other.
            if (!FormFields::IsUtf8(value)) {
                error = "--game-version must be UTF-8 text";
                return std::nullopt;
            }
            if (HasControlCharacter(value)) {
                error = "--game-version must not hold control characters";
                return std::nullopt;
            }
            options.gameVersion = value;
        } else if (flag == "--threads") {
            if (!ParseRange(value, 1, 1024, options.threads)) {
                error = "--threads must be a number from 1 to 1024, not '" + value + "'";
                return std::nullopt;
            }
        } else if (flag == "--max-connections") {
            int cap = 0;
            if (!ParseRange(value, 1, 1000000, cap)) {
                error = "--max-connections must be a number from 1 to 1000000, not '" + value + "'";
                return std::nullopt;
            }
            options.limits.maxConnections = static_cast<std::size_t>(cap);
        } else {
            int seconds = 0;
            if (!ParseRange(value, 1, 3600, seconds)) {
                error = flag + " must be a number of seconds from 1 to 3600, not '" + value + "'";
                return std::nullopt;
            }
            // Only the three timeouts get here; the reference picks the field to set, so they
            // share one range check.
            std::chrono::seconds& timeout = flag == "--head-timeout"   ? options.limits.headTimeout
                                            : flag == "--body-timeout" ? options.limits.bodyTimeout
                                                                       : options.limits.idleTimeout;
            timeout = std::chrono::seconds(seconds);
        }
    }
    return options;
}

} // namespace paver::server
