/*
 * Turns the command-line words into an AppOptions, and works out where per-user data lives when no
 * path is given. Parse walks the words once, stops at the first problem with a message for the
 * user, and checks combinations of flags at the end. It touches no files itself.
 */
#include "app/AppOptions.h"

#include <charconv>
#include <cstdlib>

namespace {

// Accepts the text only if the number uses up all of it: "12x" stops at the x and fails, as do a
// leading space, a plus sign and a value too large for T. Since "12x" still writes 12 to out, use
// out only after a true result.
template <class T> bool ParseNumber(const std::string& text, T& out) {
    const char* first = text.data();
    const char* last = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(first, last, out);
    return ec == std::errc() && ptr == last && !text.empty();
}

} // namespace

std::string AppOptions::Usage() {
    return "Usage: paver [flags]\n"
           "  --prefs PATH       preferences store (default " +
           DefaultPrefsPath().string() +
           ")\n"
           "  --headless         no window and no sound (null backend)\n"
           "  --frames N         quit after N frames\n"
           "  --screenshot PATH  write a PNG of the last frame\n"
           "  --seed N           seed the board's random generators\n"
           "  --scene NAME       open this scene (default SplashScene)\n"
           "  --api-url URL      backend base address\n"
           "  --window WxH       window size in points (default 540x960)\n"
           "  --mute             no sound\n"
           "  --help             this text\n";
}

std::filesystem::path AppOptions::DataDirectory() {
    // A variable that is set but empty counts as unset; otherwise the path would become relative
    // to the working directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
        return std::filesystem::path(xdg) / "paver";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return std::filesystem::path(home) / ".local" / "share" / "paver";
    }
    return std::filesystem::current_path() / ".paver";
}

std::filesystem::path AppOptions::DefaultPrefsPath() {
    return DataDirectory() / "prefs.json";
}

// When an error is returned, out keeps whatever the earlier flags had already set. A flag given
// twice takes its last value.
std::optional<std::string> AppOptions::Parse(const std::vector<std::string>& args, AppOptions& out) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        // Flags with a value take it from the next word, or after '=' in the same one.
        std::string value;
        bool hasValue = false;
        std::string name = flag;
        if (const auto eq = flag.find('='); flag.rfind("--", 0) == 0 && eq != std::string::npos) {
            name = flag.substr(0, eq);
            value = flag.substr(eq + 1);
            hasValue = true;
        }
        // Captures i by reference and steps it past the value, so the loop doesn't read that word
        // as a flag. A next word starting with "--" counts as another flag, not as the value; such
        // a value can still be given after '='.
        auto needValue = [&]() -> std::optional<std::string> {
            if (hasValue) {
                return std::nullopt;
            }
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
                return name + " needs a value";
            }
            value = args[++i];
            return std::nullopt;
        };
        auto noValue = [&]() -> std::optional<std::string> {
            if (hasValue) {
                return name + " takes no value";
            }
            return std::nullopt;
        };

        if (name == "--help" || name == "-h") {
            if (auto e = noValue()) {
                return e;
            }
            out.help = true;
        } else if (name == "--headless") {
            if (auto e = noValue()) {
                return e;
            }
            out.headless = true;
        } else if (name == "--mute") {
            if (auto e = noValue()) {
                return e;
            }
            out.mute = true;
        } else if (name == "--prefs") {
            if (auto e = needValue()) {
                return e;
            }
            // Reached with "--prefs=" or an empty quoted word, both of which satisfy needValue.
            if (value.empty()) {
                return std::string("--prefs needs a file path");
            }
            out.prefs = value;
        } else if (name == "--frames") {
            if (auto e = needValue()) {
                return e;
            }
            long n = 0;
            // Zero and negative counts are refused, which keeps -1 free to mean no limit.
            if (!ParseNumber(value, n) || n < 1) {
                return "--frames needs a whole number of at least 1, not '" + value + "'";
            }
            out.frames = n;
        } else if (name == "--screenshot") {
            if (auto e = needValue()) {
                return e;
            }
            if (value.empty()) {
                return std::string("--screenshot needs a file path");
            }
            out.screenshot = value;
        } else if (name == "--seed") {
            if (auto e = needValue()) {
                return e;
            }
            std::uint64_t n = 0;
            // The unsigned type makes the parser reject a minus sign, so "-1" is an error and
            // doesn't wrap to a huge seed.
            if (!ParseNumber(value, n)) {
                return "--seed needs a non-negative whole number, not '" + value + "'";
            }
            out.seed = n;
        } else if (name == "--scene") {
            if (auto e = needValue()) {
                return e;
            }
            if (value.empty()) {
                return std::string("--scene needs a scene name");
            }
            out.scene = value;
        } else if (name == "--api-url") {
            if (auto e = needValue()) {
                return e;
            }
            // Only the prefix is checked, in lower case; the rest of the address is taken as it
            // stands.
            if (value.rfind("http://", 0) != 0 && value.rfind("https://", 0) != 0) {
                return "--api-url needs an http:// or https:// address, not '" + value + "'";
            }
            out.apiUrl = value;
        } else if (name == "--window") {
            if (auto e = needValue()) {
                return e;
            }
            const auto x = value.find('x');
            int w = 0;
            int h = 0;
            // The missing-x test must come first, because the substr calls rely on a real
            // position. "540x960" gives 540 and 960; "540x960x2" fails, as its second half is not
            // wholly a number.
            if (x == std::string::npos || !ParseNumber(value.substr(0, x), w) ||
                !ParseNumber(value.substr(x + 1), h) || w < 64 || h < 64 || w > 8192 || h > 8192) {
                return "--window needs WIDTHxHEIGHT between 64 and 8192, not '" + value + "'";
            }
            out.window = eng::IVec2(w, h);
        } else {
            return "unknown flag '" + flag + "'";
        }
    }
    // Checked after the loop so that the order of the two flags doesn't matter.
    if (out.headless && !out.screenshot.empty()) {
        return std::string("--screenshot needs the window; it cannot be used with --headless");
    }
    return std::nullopt;
}
