#include "engine/core/Preferences.h"

#include "engine/core/Log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <limits>
#include <nlohmann/json.hpp>
#include <unistd.h>

namespace eng {

namespace {

using nlohmann::json;

// File layout: {"int": {key: number}, "text": {key: string}}. Keys or texts that are not valid
// UTF-8 cannot be JSON strings, so those entries go hex-encoded under "rawInt" / "rawText".
constexpr const char* kIntSection = "int";
constexpr const char* kTextSection = "text";
constexpr const char* kRawIntSection = "rawInt";
constexpr const char* kRawTextSection = "rawText";

bool IsJsonString(const std::string& text) {
    try {
        (void)json(text).dump();
        return true;
    } catch (const json::exception&) {
        return false;
    }
}

std::string ToHex(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        hex.push_back(kDigits[byte >> 4]);
        hex.push_back(kDigits[byte & 0x0f]);
    }
    return hex;
}

bool FromHex(std::string_view hex, std::string& bytes) {
    if (hex.size() % 2 != 0) {
        return false;
    }
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') {
            return c - '0';
        }
        if (c >= 'a' && c <= 'f') {
            return c - 'a' + 10;
        }
        return -1;
    };
    bytes.clear();
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int high = nibble(hex[i]);
        const int low = nibble(hex[i + 1]);
        if (high < 0 || low < 0) {
            return false;
        }
        bytes.push_back(static_cast<char>(high * 16 + low));
    }
    return true;
}

bool ToInt32(const json& number, std::int32_t& out) {
    if (number.is_number_unsigned()) {
        const auto value = number.get<std::uint64_t>();
        if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
            return false;
        }
        out = static_cast<std::int32_t>(value);
        return true;
    }
    if (number.is_number_integer()) {
        const auto value = number.get<std::int64_t>();
        if (value < std::numeric_limits<std::int32_t>::min() ||
            value > std::numeric_limits<std::int32_t>::max()) {
            return false;
        }
        out = static_cast<std::int32_t>(value);
        return true;
    }
    return false;
}

std::string ErrnoText() {
    return std::strerror(errno);
}

bool ReadWholeFile(const std::filesystem::path& path, std::string& contents) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return false;
    }
    char chunk[8192];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        contents.append(chunk, got);
    }
    const bool ok = std::ferror(file) == 0;
    const int readError = errno;
    std::fclose(file);
    errno = readError;
    return ok;
}

} // namespace

Preferences::Preferences(std::filesystem::path path) : path_(std::move(path)) {
    Load();
}

std::int32_t Preferences::GetInt(std::string_view key, std::int32_t defaultValue) const {
    const auto it = values_.find(key);
    if (it == values_.end()) {
        return defaultValue;
    }
    const auto* value = std::get_if<std::int32_t>(&it->second);
    return value ? *value : defaultValue;
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) const {
    const auto it = values_.find(key);
    if (it == values_.end()) {
        return std::string(defaultValue);
    }
    const auto* value = std::get_if<std::string>(&it->second);
    return value ? *value : std::string(defaultValue);
}

bool Preferences::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void Preferences::SetInt(std::string_view key, std::int32_t value) {
    values_.insert_or_assign(std::string(key), Value(value));
}

void Preferences::SetString(std::string_view key, std::string_view value) {
    values_.insert_or_assign(std::string(key), Value(std::string(value)));
}

void Preferences::Load() {
    std::error_code error;
    const auto status = std::filesystem::status(path_, error);
    if (status.type() == std::filesystem::file_type::not_found) {
        return;
    }
    if (error) {
        // We cannot even look at it, so we cannot move it either; run on defaults.
        Log::Error("Preferences: cannot access " + path_.string() + " (" + error.message() +
                   "); starting from defaults");
        return;
    }

    if (status.type() != std::filesystem::file_type::regular) {
        MoveAside("it is not a regular file");
        return;
    }
    std::string contents;
    if (!ReadWholeFile(path_, contents)) {
        MoveAside("it cannot be read: " + ErrnoText());
        return;
    }

    std::string reason;
    if (!Parse(contents, reason)) {
        values_.clear();
        MoveAside(reason);
    }
}

bool Preferences::Parse(const std::string& text, std::string& reason) {
    const json root = json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded()) {
        reason = text.empty() ? "the file is empty" : "the file is not valid JSON (truncated or damaged)";
        return false;
    }
    if (!root.is_object()) {
        reason = "the file does not hold a JSON object";
        return false;
    }

    auto section = [&](const char* name) -> const json* {
        const auto it = root.find(name);
        if (it == root.end()) {
            return nullptr;
        }
        return &*it;
    };
    auto add = [&](std::string key, Value value) {
        if (!values_.emplace(std::move(key), std::move(value)).second) {
            reason = "a key is stored twice";
            return false;
        }
        return true;
    };

    for (const char* name : {kIntSection, kTextSection, kRawIntSection, kRawTextSection}) {
        const json* entries = section(name);
        if (entries == nullptr) {
            continue;
        }
        if (!entries->is_object()) {
            reason = std::string("section \"") + name + "\" is not an object";
            return false;
        }
        const bool raw = name == kRawIntSection || name == kRawTextSection;
        const bool isInt = name == kIntSection || name == kRawIntSection;
        for (const auto& [storedKey, storedValue] : entries->items()) {
            std::string key = storedKey;
            if (raw && !FromHex(storedKey, key)) {
                reason = std::string("a key in \"") + name + "\" is not hex";
                return false;
            }
            if (isInt) {
                std::int32_t number = 0;
                if (!ToInt32(storedValue, number)) {
                    reason = "the value of \"" + key + "\" is not a 32-bit integer";
                    return false;
                }
                if (!add(std::move(key), Value(number))) {
                    return false;
                }
                continue;
            }
            if (!storedValue.is_string()) {
                reason = "the value of \"" + key + "\" is not a text";
                return false;
            }
            std::string value = storedValue.get<std::string>();
            if (raw && !FromHex(storedValue.get_ref<const std::string&>(), value)) {
                reason = "the value of a raw text is not hex";
                return false;
            }
            if (!add(std::move(key), Value(std::move(value)))) {
                return false;
            }
        }
    }
    return true;
}

void Preferences::MoveAside(const std::string& reason) {
    const std::string base =
        path_.string() + ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    std::filesystem::path aside = base;
    std::error_code error;
    for (int n = 1; std::filesystem::exists(aside, error) && n < 1000; ++n) {
        aside = base + "-" + std::to_string(n);
    }
    std::filesystem::rename(path_, aside, error);
    if (error) {
        Log::Error("Preferences: " + path_.string() + " is unreadable (" + reason +
                   ") and could not be moved to " + aside.string() + " (" + error.message() +
                   "); starting from defaults");
        return;
    }
    movedAside_ = aside;
    Log::Error("Preferences: " + path_.string() + " is unreadable (" + reason + "); moved it to " +
               aside.string() + " and started from defaults");
}

std::string Preferences::Serialize() const {
    json root = json::object();
    root[kIntSection] = json::object();
    root[kTextSection] = json::object();
    for (const auto& [key, value] : values_) {
        const bool keySafe = IsJsonString(key);
        if (const auto* number = std::get_if<std::int32_t>(&value)) {
            if (keySafe) {
                root[kIntSection][key] = *number;
            } else {
                root[kRawIntSection][ToHex(key)] = *number;
            }
            continue;
        }
        const auto& text = std::get<std::string>(value);
        if (keySafe && IsJsonString(text)) {
            root[kTextSection][key] = text;
        } else {
            root[kRawTextSection][ToHex(key)] = ToHex(text);
        }
    }
    return root.dump(2) + "\n";
}

bool Preferences::Save() {
    const std::string text = Serialize();
    std::filesystem::path folder = path_.parent_path();
    if (folder.empty()) {
        folder = ".";
    }
    std::error_code dirError;
    std::filesystem::create_directories(folder, dirError);

    const std::filesystem::path temporary = path_.string() + ".tmp-" + std::to_string(::getpid());
    auto fail = [&](const std::string& step) {
        Log::Error("Preferences: could not save " + path_.string() + ": " + step);
        ::unlink(temporary.c_str());
        return false;
    };

    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        return fail("cannot create " + temporary.string() + " (" + ErrnoText() + ")");
    }
    std::FILE* file = ::fdopen(fd, "wb");
    if (file == nullptr) {
        const std::string why = ErrnoText();
        ::close(fd);
        return fail("cannot open " + temporary.string() + " (" + why + ")");
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    const bool flushed = written && std::fflush(file) == 0;
    const bool synced = flushed && ::fsync(::fileno(file)) == 0;
    std::string why = synced ? "" : ErrnoText();
    const bool closed = std::fclose(file) == 0;
    if (synced && !closed) {
        why = ErrnoText();
    }
    if (!synced || !closed) {
        return fail("cannot write " + temporary.string() + " (" + why + ")");
    }

    if (::rename(temporary.c_str(), path_.c_str()) != 0) {
        return fail("cannot rename " + temporary.string() + " (" + ErrnoText() + ")");
    }

    // The rename is durable only once the folder's entry is on disk too.
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0) {
        Log::Error("Preferences: saved " + path_.string() + " but cannot open its folder to sync it (" +
                   ErrnoText() + ")");
        return false;
    }
    const bool folderSynced = ::fsync(folderFd) == 0 || errno == EINVAL;
    const std::string folderWhy = ErrnoText();
    ::close(folderFd);
    if (!folderSynced) {
        Log::Error("Preferences: saved " + path_.string() + " but cannot sync its folder (" + folderWhy +
                   ")");
        return false;
    }
    return true;
}

} // namespace eng
