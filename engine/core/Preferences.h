/// @file Preferences.h Key-value store of integers and texts that reaches the disk only at Save.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace eng {

/// The device's preferences: each key (compared exactly) holds one 32-bit integer or one text.
///
/// Writes live in memory until Save(), which replaces the file atomically and durably; a process
/// that dies before saving loses them, and nothing is saved on destruction. A store file that cannot
/// be read, or that holds anything but the store's own sections, is moved aside with an error in the
/// log, and the store starts empty: a bad file never stops the game from starting.
///
/// A player action that writes several keys opens an Action, so that its writes reach the disk in one
/// save: all of them or, after a crash or a failed save, none. A failed save keeps the writes in
/// memory, whole, and the next save that succeeds stores them.
///
/// The store is a regular file or a symbolic link to one; a link is read and saved through to its
/// target and stays a link. Anything else at the path (a folder, a FIFO, a device) is never read,
/// moved or replaced: the store then starts empty and every save fails.
class Preferences {
public:
    /// One player action's writes, saved once. While an action is open, Save() only notes that a save
    /// is due; the outermost action makes that save at Commit(), or at its end when nobody committed
    /// it. Actions may nest: an inner one joins the outer one's save.
    class Action {
    public:
        explicit Action(Preferences& prefs);
        ~Action();
        Action(const Action&) = delete;
        Action& operator=(const Action&) = delete;
        /// Ends the action. The outermost one saves when a save is due and returns whether it
        /// succeeded; an inner one, or one that nothing asked to save, returns true.
        bool Commit();

    private:
        Preferences& prefs_;
        bool open_ = true;
    };

    /// Loads the store kept at path. A missing file is an empty store. Temporary files that an
    /// interrupted save left beside the store (or beside its link's target) are removed.
    explicit Preferences(std::filesystem::path path);

    /// Why path cannot hold a store (it names the path and what is there), or nothing when it can:
    /// a regular file, a link to one, or nothing at all yet.
    static std::optional<std::string> WhyUnusable(const std::filesystem::path& path);

    /// The integer under key, or none when the key is absent or holds a text.
    std::optional<std::int32_t> FindInt(std::string_view key) const;
    /// The text under key, or none when the key is absent or holds an integer.
    std::optional<std::string> FindString(std::string_view key) const;
    /// The integer under key, or defaultValue when the key is absent or holds a text.
    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) const;
    /// The text under key, or defaultValue when the key is absent or holds an integer.
    std::string GetString(std::string_view key, std::string_view defaultValue) const;
    bool HasKey(std::string_view key) const;

    /// Replaces whatever the key held, of either type.
    void SetInt(std::string_view key, std::int32_t value);
    void SetString(std::string_view key, std::string_view value);

    /// Writes a temporary file beside the store (beside a link's target), syncs it, renames it over
    /// the store and syncs the folder. Returns false, with an error in the log naming the step and
    /// the system's reason, when any step fails or the path holds no usable store; the old file then
    /// stays. Inside an Action it saves nothing and returns true: the action saves at its end.
    bool Save();

    /// Test hook: after `saves` more saves succeed, every later one fails at its write with `error`
    /// (an errno value such as ENOSPC), as a disk that stays full would, until a negative count
    /// clears it.
    void FailSaveAfter(int saves, int error);

    const std::filesystem::path& Path() const { return path_; }
    /// Where an unreadable store file was moved at load; empty when nothing was moved.
    const std::filesystem::path& MovedAsidePath() const { return movedAside_; }

private:
    using Value = std::variant<std::int32_t, std::string>;

    /// What the path leads to once every link is followed.
    struct Target {
        enum class Kind { Missing, Regular, Unusable, Unknown };
        Kind kind = Kind::Missing;
        std::filesystem::path file; ///< the final path, links resolved; the store's own if none
        std::string why;            ///< Unusable: names the path and what is there; Unknown: the error
    };
    static Target Resolve(const std::filesystem::path& path);

    void Load();
    void RemoveLeftovers(const std::filesystem::path& store) const;
    void MoveAside(const std::filesystem::path& file, const std::string& reason);
    std::string Serialize() const;
    bool Parse(const std::string& text, std::string& reason);

    std::filesystem::path path_;                       ///< the store file
    std::filesystem::path movedAside_;                 ///< set when a bad file was moved away
    std::map<std::string, Value, std::less<>> values_; ///< every key in memory, saved or not
    int openActions_ = 0;                              ///< Actions open now, nested
    bool saveDue_ = false;                             ///< Save() was called inside the open Actions
    int savesBeforeFailure_ = -1;                      ///< FailSaveAfter's count; -1 when none is set
    int injectedError_ = 0;                            ///< the errno the injected failure reports
};

} // namespace eng
