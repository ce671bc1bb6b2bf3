/*
 * Keeps a map of integers and texts in memory and moves it to and from a JSON file. Construction
 * follows the path's links, clears out temporaries of dead processes, then reads and parses the
 * file; a file that fails either step is renamed away and the map is left empty. Setters touch
 * only the map, and saving serializes all of it to a temporary file, which is synced and renamed
 * over the store. Open actions share a counter and a due flag with the save routine, so a save
 * asked for meanwhile runs when the counter returns to zero. Path resolution is repeated at each
 * save, because what lies at the path may have changed since loading.
 */
#include "engine/core/Preferences.h"

#include "engine/core/Log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <limits>
#include <nlohmann/json.hpp>
#include <signal.h>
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

// Lets the JSON library judge the text: dump() throws on bytes that are not valid UTF-8, and the
// catch turns that into false. Serialize relies on this test to keep its own final dump from
// throwing.
bool IsJsonString(const std::string& text) {
    try {
        (void)json(text).dump();
        return true;
    } catch (const json::exception&) {
        return false;
    }
}

// Two lowercase digits per byte, high half first: the byte 0xff becomes "ff" and a newline becomes
// "0a".
std::string ToHex(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        // A plain char may be signed; without this cast a byte such as 0xff could be negative, and
        // the shift below would index outside the digit table.
        const auto byte = static_cast<unsigned char>(c);
        hex.push_back(kDigits[byte >> 4]);
        hex.push_back(kDigits[byte & 0x0f]);
    }
    return hex;
}

// Reverses ToHex and accepts only its lowercase alphabet, so "0A" is refused where "0a" gives one
// byte. An empty input gives an empty result and true. On failure the output may hold the bytes
// decoded so far. The output must not be the string that the view refers to, since it is cleared
// before the reading starts.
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
        // For "4a" the halves are 4 and 10, giving 4 * 16 + 10 = 74, the letter J.
        bytes.push_back(static_cast<char>(high * 16 + low));
    }
    return true;
}

bool ToInt32(const json& number, std::int32_t& out) {
    // The unsigned case has to come first, because is_number_integer() is true for unsigned
    // numbers too. Read as signed 64-bit, 18446744073709551615 would turn into -1 and pass the
    // range check below.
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
    // Fractions, booleans, strings and null end here; even 1.0 is refused, because the parser
    // stores it as a floating-point number.
    return false;
}

// A save writes "<store>.tmp-<pid>" beside the store and renames it over the store.
constexpr const char* kTemporaryInfix = ".tmp-";

/// The process id in the tail of one of our temporary files' names, or nothing when the tail is not
/// exactly a pid in decimal.
std::optional<pid_t> TemporaryOwner(std::string_view digits) {
    // Ten digits at most keep the sum below far from overflowing. Refusing a leading zero also
    // rules out pid 0, which kill() would take as the caller's whole process group rather than one
    // process.
    if (digits.empty() || digits.size() > 10 || digits.front() == '0') {
        return std::nullopt;
    }
    long long pid = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        pid = pid * 10 + (c - '0');
    }
    // Ten digits can still exceed the type: with a 32-bit pid_t, 2147483647 passes and 2147483648
    // does not.
    if (pid > std::numeric_limits<pid_t>::max()) {
        return std::nullopt;
    }
    return static_cast<pid_t>(pid);
}

const char* FileTypeName(std::filesystem::file_type type) {
    switch (type) {
    case std::filesystem::file_type::directory:
        return "a directory";
    case std::filesystem::file_type::fifo:
        return "a FIFO";
    case std::filesystem::file_type::character:
        return "a character device";
    case std::filesystem::file_type::block:
        return "a block device";
    case std::filesystem::file_type::socket:
        return "a socket";
    default:
        return "not a file";
    }
}

// Reads the errno of the moment, so it must be called before any other call that could overwrite
// it.
std::string ErrnoText() {
    return std::strerror(errno);
}

// Appends to contents, so the caller passes an empty string. On false, errno tells why, whether
// the open or a read failed.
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
    // fclose may change errno, so the read's value is kept across it for the caller's message.
    const int readError = errno;
    std::fclose(file);
    errno = readError;
    return ok;
}

} // namespace

Preferences::Preferences(std::filesystem::path path) : path_(std::move(path)) {
    Load();
}

std::optional<std::int32_t> Preferences::FindInt(std::string_view key) const {
    const auto it = values_.find(key);
    if (it == values_.end()) {
        return std::nullopt;
    }
    // get_if gives null when the variant holds the other type, so a key that stores a text looks
    // absent here, although HasKey still reports it.
    const auto* value = std::get_if<std::int32_t>(&it->second);
    return value ? std::optional<std::int32_t>(*value) : std::nullopt;
}

std::optional<std::string> Preferences::FindString(std::string_view key) const {
    const auto it = values_.find(key);
    if (it == values_.end()) {
        return std::nullopt;
    }
    const auto* value = std::get_if<std::string>(&it->second);
    return value ? std::optional<std::string>(*value) : std::nullopt;
}

std::int32_t Preferences::GetInt(std::string_view key, std::int32_t defaultValue) const {
    return FindInt(key).value_or(defaultValue);
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) const {
    std::optional<std::string> value = FindString(key);
    return value ? std::move(*value) : std::string(defaultValue);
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

// Follows links one at a time so that the final name is known: saving must rename over the file
// itself, since a rename onto the link would replace the link. For a -> b -> file, the loop sees a
// link at 0 and 1 and the regular file at 2.
Preferences::Target Preferences::Resolve(const std::filesystem::path& path) {
    namespace fs = std::filesystem;
    // As many links as the kernel itself follows before it calls it a loop.
    constexpr int kMaxLinks = 40;
    Target target;
    target.file = path;
    for (int links = 0;; ++links) {
        std::error_code error;
        const fs::file_status status = fs::symlink_status(target.file, error);
        // Tested before the error, because a missing path may set the error code as well. A link
        // whose target does not exist also ends here, with file naming that target, so the first
        // save creates it there.
        if (status.type() == fs::file_type::not_found) {
            target.kind = Target::Kind::Missing;
            return target;
        }
        if (error) {
            target.kind = Target::Kind::Unknown;
            target.why = error.message();
            return target;
        }
        if (status.type() == fs::file_type::regular) {
            target.kind = Target::Kind::Regular;
            return target;
        }
        const std::string where =
            links == 0 ? path.string() : path.string() + " links to " + target.file.string() + ", which";
        if (status.type() != fs::file_type::symlink) {
            target.kind = Target::Kind::Unusable;
            target.why = where + " is " + FileTypeName(status.type()) + ", not a regular file";
            return target;
        }
        // Reached only while the current path is still a link, so a chain of exactly 40 links that
        // ends in a file is accepted and a cycle stops here.
        if (links == kMaxLinks) {
            target.kind = Target::Kind::Unusable;
            target.why = path.string() + " is a symbolic link that never reaches a file";
            return target;
        }
        const fs::path next = fs::read_symlink(target.file, error);
        if (error) {
            target.kind = Target::Kind::Unknown;
            target.why = error.message();
            return target;
        }
        // A relative link counts from the folder that holds the link, not from the working
        // directory: /cfg/prefs pointing to ../data/p becomes /cfg/../data/p.
        target.file = next.is_absolute() ? next : target.file.parent_path() / next;
    }
}

// Only a definite wrong kind of file gives a reason. A path that could not be examined yields
// nothing, like a usable one.
std::optional<std::string> Preferences::WhyUnusable(const std::filesystem::path& path) {
    Target target = Resolve(path);
    if (target.kind != Target::Kind::Unusable) {
        return std::nullopt;
    }
    return std::move(target.why);
}

void Preferences::Load() {
    const Target target = Resolve(path_);
    if (target.kind == Target::Kind::Unusable) {
        // Whatever is there belongs to someone else: it is neither read, moved nor replaced.
        Log::Error("Preferences: cannot use " + target.why +
                   "; starting from defaults, and nothing is saved there");
        return;
    }
    // Done before the check for a missing store, because a first save that was interrupted leaves
    // a temporary file and no store. Both folders are searched when the path is a link, since
    // temporaries are written beside the target.
    RemoveLeftovers(path_);
    if (target.file != path_) {
        RemoveLeftovers(target.file);
    }
    if (target.kind == Target::Kind::Missing) {
        return;
    }
    if (target.kind == Target::Kind::Unknown) {
        // We cannot even look at it, so we cannot move it either; run on defaults.
        Log::Error("Preferences: cannot access " + path_.string() + " (" + target.why +
                   "); starting from defaults");
        return;
    }

    std::string contents;
    if (!ReadWholeFile(target.file, contents)) {
        MoveAside(target.file, "it cannot be read: " + ErrnoText());
        return;
    }

    std::string reason;
    if (!Parse(contents, reason)) {
        // Parse fills the map as it goes, so a file that turns out bad halfway has already added
        // entries; they are dropped to start truly empty.
        values_.clear();
        MoveAside(target.file, reason);
    }
}

void Preferences::RemoveLeftovers(const std::filesystem::path& store) const {
    namespace fs = std::filesystem;
    const std::string prefix = store.filename().string() + kTemporaryInfix;
    fs::path folder = store.parent_path();
    if (folder.empty()) {
        folder = ".";
    }
    std::error_code error;
    fs::directory_iterator entries(folder, error);
    if (error) {
        return; // no folder yet: nothing was left in it
    }
    for (const fs::directory_entry& entry : entries) {
        const std::string name = entry.path().filename().string();
        // The name must be longer than the prefix, so that at least one character is left to be
        // read as a pid. For a store called prefs, "prefs.tmp-812" goes on with "812".
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) {
            continue;
        }
        const std::optional<pid_t> owner = TemporaryOwner(std::string_view(name).substr(prefix.size()));
        std::error_code typeError;
        // is_regular_file follows links, so the separate is_symlink test is what keeps a link to a
        // regular file from being deleted.
        if (!owner || !entry.is_regular_file(typeError) || entry.is_symlink(typeError)) {
            continue;
        }
        // A save of another game still running on this store is not a leftover.
        if (::kill(*owner, 0) == 0 || errno == EPERM) {
            // Signal 0 delivers nothing and only asks whether the process exists. EPERM means that
            // it does exist but belongs to another user, so its file is kept too.
            continue;
        }
        std::error_code removeError;
        if (fs::remove(entry.path(), removeError)) {
            Log::Info("Preferences: removed " + entry.path().string() + ", left by an interrupted save");
        } else if (removeError) {
            // remove() also returns false when the file has already gone, which sets no error and
            // is passed over silently.
            Log::Warning("Preferences: cannot remove " + entry.path().string() +
                         ", left by an interrupted save (" + removeError.message() + ")");
        }
    }
}

// Adds entries to values_ while it checks them, and on false leaves a reason for the log and
// possibly a partly filled map, which the caller clears.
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
    // Another program's file, or a hand-made one, is not ours to read as empty and overwrite.
    for (const auto& [name, entry] : root.items()) {
        if (name != kIntSection && name != kTextSection && name != kRawIntSection &&
            name != kRawTextSection) {
            reason = "its top level holds \"" + name + "\", which is not a section of the store";
            return false;
        }
    }

    // A section may be absent, which counts as empty: Serialize writes the raw ones only when some
    // entry needs them.
    auto section = [&](const char* name) -> const json* {
        const auto it = root.find(name);
        if (it == root.end()) {
            return nullptr;
        }
        return &*it;
    };
    auto add = [&](std::string key, Value value) {
        // emplace refuses a key that is already there. This catches a key listed under both "int"
        // and "text", and a raw key that decodes to a plain one, such as "61" in "rawInt" beside
        // "a" in "int".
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
        // These compare pointers, not characters. That works because the loop's list is made of
        // the same constants.
        const bool raw = name == kRawIntSection || name == kRawTextSection;
        const bool isInt = name == kIntSection || name == kRawIntSection;
        for (const auto& [storedKey, storedValue] : entries->items()) {
            std::string key = storedKey;
            // In raw sections the key is always hex; the decoded bytes replace the copy made
            // above, while the view still refers to the JSON's own string.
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

// Renames instead of deleting, so the damaged content stays available. movedAside_ is set only
// after the rename succeeds.
void Preferences::MoveAside(const std::filesystem::path& file, const std::string& reason) {
    const std::string base =
        file.string() + ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    std::filesystem::path aside = base;
    std::error_code error;
    // The name carries the time in seconds, so two moves within one second would collide; the
    // later one tries "-1", "-2" and so on up to "-999".
    for (int n = 1; std::filesystem::exists(aside, error) && n < 1000; ++n) {
        aside = base + "-" + std::to_string(n);
    }
    std::filesystem::rename(file, aside, error);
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

// Chooses the section entry by entry, so one odd key does not make the rest of the file
// unreadable. The plain sections are written even when empty, and a store without entries still
// loads as a valid one.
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
            // One bad half sends both into hex, because Parse decodes the key and the value of
            // this section alike. An ordinary key "hp" with an invalid text is stored as "6870".
            root[kRawTextSection][ToHex(key)] = ToHex(text);
        }
    }
    return root.dump(2) + "\n";
}

// Holds a reference and changes the counter again at its end, so the store must outlive the
// action.
Preferences::Action::Action(Preferences& prefs) : prefs_(prefs) {
    ++prefs_.openActions_;
}

Preferences::Action::~Action() {
    if (open_) {
        // The result is dropped here; a caller that needs to know whether the save worked has to
        // call Commit itself.
        Commit();
    }
}

bool Preferences::Action::Commit() {
    if (!open_) {
        return true;
    }
    // Cleared first, so that a second Commit or the destructor does not lower the counter again.
    open_ = false;
    // The counter must drop before Save is called below, or Save would find an action open and
    // merely note itself as due. With two nested actions it goes 2, 1, 0, and only the step to 0
    // can save.
    if (--prefs_.openActions_ > 0 || !prefs_.saveDue_) {
        return true;
    }
    prefs_.saveDue_ = false;
    return prefs_.Save();
}

// With (2, ENOSPC) the count goes 2, 1, 0 over two saves that reach the write; the third and later
// ones fail, because the count then stays at 0.
void Preferences::FailSaveAfter(int saves, int error) {
    savesBeforeFailure_ = saves;
    injectedError_ = error;
}

bool Preferences::Save() {
    if (openActions_ > 0) {
        // Returning true here means postponed, not stored; the real result comes from the Commit
        // that closes the last action.
        saveDue_ = true;
        return true;
    }
    // Resolved at every save: a link keeps pointing at the file it names, and what is there now
    // decides whether it may be replaced.
    const Target target = Resolve(path_);
    if (target.kind == Target::Kind::Unusable) {
        Log::Error("Preferences: could not save " + path_.string() + ": " + target.why);
        return false;
    }
    const std::filesystem::path& store = target.file;
    const std::string text = Serialize();
    std::filesystem::path folder = store.parent_path();
    if (folder.empty()) {
        folder = ".";
    }
    std::error_code dirError;
    std::filesystem::create_directories(folder, dirError);

    // Placed in the store's own folder because rename works only within one file system. The pid
    // keeps two running processes from writing the same temporary, and lets RemoveLeftovers tell
    // whose it was.
    const std::filesystem::path temporary = store.string() + kTemporaryInfix + std::to_string(::getpid());
    // Callers build the step text, errno included, before this runs, so the unlink cannot disturb
    // the reported reason.
    auto fail = [&](const std::string& step) {
        Log::Error("Preferences: could not save " + path_.string() + ": " + step);
        ::unlink(temporary.c_str());
        return false;
    };

    // O_TRUNC reuses a leftover that carries this same pid, and mode 0600 gives access to the
    // owner alone.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        return fail("cannot create " + temporary.string() + " (" + ErrnoText() + ")");
    }
    std::FILE* file = ::fdopen(fd, "wb");
    if (file == nullptr) {
        // Until fdopen succeeds the descriptor is not owned by a stream and must be closed by
        // hand; the reason is taken first because close may change errno.
        const std::string why = ErrnoText();
        ::close(fd);
        return fail("cannot open " + temporary.string() + " (" + why + ")");
    }
    const bool injected = savesBeforeFailure_ == 0;
    if (savesBeforeFailure_ > 0) {
        --savesBeforeFailure_;
    }
    if (injected) {
        // Puts the requested error where a failed write would leave it, so the reporting below
        // treats both alike.
        errno = injectedError_;
    }
    const bool written = !injected && std::fwrite(text.data(), 1, text.size(), file) == text.size();
    const bool flushed = written && std::fflush(file) == 0;
    // The order matters: fflush hands the stream's buffer to the system, and fsync can put on disk
    // only what has arrived there. Each step is skipped once an earlier one fails, which leaves
    // errno from the first failure.
    const bool synced = flushed && ::fsync(::fileno(file)) == 0;
    std::string why = synced ? "" : ErrnoText();
    // Closed whatever happened before, to release the descriptor. Its own error is reported only
    // when the steps before it succeeded, so the first cause is not hidden.
    const bool closed = std::fclose(file) == 0;
    if (synced && !closed) {
        why = ErrnoText();
    }
    if (!synced || !closed) {
        return fail("cannot write " + temporary.string() + " (" + why + ")");
    }

    if (::rename(temporary.c_str(), store.c_str()) != 0) {
        return fail("cannot rename " + temporary.string() + " (" + ErrnoText() + ")");
    }

    // The rename is durable only once the folder's entry is on disk too.
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The new content is already in place and the temporary name is gone, so there is nothing to
    // unlink and the fail helper is not used from here on.
    if (folderFd < 0) {
        Log::Error("Preferences: saved " + path_.string() + " but cannot open its folder to sync it (" +
                   ErrnoText() + ")");
        return false;
    }
    // Some file systems do not support syncing a folder and answer EINVAL, which is not counted as
    // a failed save.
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
