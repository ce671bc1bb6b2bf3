/*
 * Derives a per-player id from the machine id, the user account and the store path, and reports
 * the host and system names. The machine id is looked up on first need and cached, while the hash
 * is computed anew on each call, so the app key and store path should be set before an id is used.
 * Vibration and web-address requests are recorded first and then handed to a handler if one is
 * installed.
 */
#include "engine/core/Device.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Sha256.h"

#include <fstream>
#include <random>
#include <sys/utsname.h>
#include <unistd.h>

namespace eng {

namespace {

std::string Trimmed(const std::string& text) {
    // Text made only of blanks comes back empty, which callers treat as no id.
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

std::string ReadFirstLine(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::string line;
    if (!in || !std::getline(in, line)) {
        return {};
    }
    line = Trimmed(line);
    // systemd writes this placeholder before the real id is known.
    return line == "uninitialized" ? std::string() : line;
}

} // namespace

Device::Device() : appKey_("eng.device-id"), machineIdFiles_{"/etc/machine-id", "/var/lib/dbus/machine-id"} {}

// The cached machine id can stay, since the key only enters the hash in UniqueId.
void Device::SetAppKey(std::string key) {
    appKey_ = std::move(key);
}

void Device::SetMachineIdFiles(std::vector<std::filesystem::path> files) {
    machineIdFiles_ = std::move(files);
    // Forgets the cached id so that the next lookup goes through the new files.
    machineId_.clear();
}

void Device::SetFallbackId(std::function<std::string()> fallback) {
    fallback_ = std::move(fallback);
    machineId_.clear();
}

// Tries the cache, then the files in order, then the fallback, then a random id. Whichever wins is
// cached, so even a random id stays the same until a setter clears it.
const std::string& Device::MachineId() {
    if (!machineId_.empty()) {
        return machineId_;
    }
    for (const auto& file : machineIdFiles_) {
        machineId_ = ReadFirstLine(file);
        if (!machineId_.empty()) {
            return machineId_;
        }
    }
    if (fallback_) {
        machineId_ = Trimmed(fallback_());
    }
    if (machineId_.empty()) {
        Log::Warning("Device: no machine id found; the unique id holds for this run only");
        machineId_ = NewRandomId();
    }
    return machineId_;
}

// Works with error codes, so a file system error does not throw. If either step fails, the path is
// used as given and only normalised by its text.
void Device::SetStorePath(const std::filesystem::path& store) {
    std::error_code error;
    std::filesystem::path resolved = std::filesystem::absolute(store, error);
    if (!error) {
        // Resolves what exists of it; a store not created yet keeps its remaining parts as given.
        std::filesystem::path canonical = std::filesystem::weakly_canonical(resolved, error);
        if (!error) {
            resolved = std::move(canonical);
        }
    }
    storePath_ = (error ? store : resolved).lexically_normal().string();
}

std::string Device::UniqueId() {
    // Newlines cannot occur in a machine id or a uid, so the three parts cannot run into each other.
    const std::string player = MachineId() + "\n" + std::to_string(::getuid()) + "\n" + storePath_;
    return Sha256::ToHex(Sha256::Hmac(appKey_, player));
}

std::string Device::Name() const {
    char name[256] = {};
    // One byte less than the buffer is offered, so the zero-filled last byte still ends a name
    // that was cut short.
    if (::gethostname(name, sizeof name - 1) != 0 || name[0] == '\0') {
        return "unknown";
    }
    return name;
}

std::string Device::OsText() const {
    struct utsname system {};
    if (::uname(&system) != 0) {
        return "unknown";
    }
    return std::string(system.sysname) + " " + system.release;
}

void Device::Vibrate() {
    ++vibrations_;
    if (vibrateHandler_) {
        vibrateHandler_();
    }
}

void Device::OpenUrl(std::string_view url) {
    const std::string address(url);
    openedUrls_.push_back(address);
    if (openUrlHandler_) {
        openUrlHandler_(address);
    }
}

// Four 32-bit draws give eight digits each, 32 in all.
std::string Device::NewRandomId() {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 4; ++i) {
        std::uint32_t bits = 0;
        try {
            bits = std::random_device{}();
        } catch (const std::exception&) {
            bits = Random().NextUInt32();
        }
        for (int n = 0; n < 8; ++n) {
            // Takes the lowest four bits first, so a draw of 0x1a adds "a1000000".
            id.push_back(kDigits[bits & 0x0f]);
            bits >>= 4;
        }
    }
    return id;
}

} // namespace eng
