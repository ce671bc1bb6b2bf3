/// @file Device.h Facts about the device the game runs on, and its vibration and web-address hooks.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

/// The device: an app-specific unique id, its name, its operating system, the application version,
/// and the two actions the game asks of it (vibrate, open a web address).
///
/// The actions go to handlers that a backend installs; without one (the null backend) they are only
/// recorded, which is also what tests read.
class Device {
public:
    Device();

    /// Key of the id hash. Each application sets its own, so apps on one machine get unrelated ids.
    void SetAppKey(std::string key);
    /// Files tried in order for the machine id; the first non-empty one wins.
    void SetMachineIdFiles(std::vector<std::filesystem::path> files);
    /// Asked for an id when no machine-id file has one; the caller keeps it stable, e.g. a NewRandomId()
    /// that it stored.
    void SetFallbackId(std::function<std::string()> fallback);

    /// The preferences store this run plays on. Each store is a player of its own, so it is part of
    /// the id; the path is made absolute and its links resolved, so one store has one id.
    void SetStorePath(const std::filesystem::path& store);

    /// Lower-case hex HMAC-SHA256, under the app key, of the machine id, the user account (uid) and
    /// the store's path: another account or another store on the same machine gets another id, one
    /// store on one account keeps its id across launches. Never the machine id itself.
    std::string UniqueId();
    /// The host name.
    std::string Name() const;
    /// Operating system name and release, e.g. "Linux 6.1.0-18-amd64".
    std::string OsText() const;

    const std::string& AppVersion() const { return appVersion_; }
    void SetAppVersion(std::string version) { appVersion_ = std::move(version); }

    void Vibrate();
    void OpenUrl(std::string_view url);
    void SetVibrateHandler(std::function<void()> handler) { vibrateHandler_ = std::move(handler); }
    void SetOpenUrlHandler(std::function<void(const std::string&)> handler) {
        openUrlHandler_ = std::move(handler);
    }

    /// How often Vibrate was called.
    int VibrationCount() const { return vibrations_; }
    /// Every address given to OpenUrl, in order.
    const std::vector<std::string>& OpenedUrls() const { return openedUrls_; }

    /// 32 random hex digits, for callers that need a fallback id to store.
    static std::string NewRandomId();

private:
    const std::string& MachineId();

    std::string appKey_;                                     ///< key of the id hash
    std::vector<std::filesystem::path> machineIdFiles_;      ///< where the machine id is looked for
    std::function<std::string()> fallback_;                  ///< id source when no file has one
    std::string machineId_;                                  ///< resolved once, then reused
    std::string storePath_;                                  ///< the store's resolved path, or empty
    std::string appVersion_;                                 ///< set by the application
    std::function<void()> vibrateHandler_;                   ///< backend hook, may be empty
    std::function<void(const std::string&)> openUrlHandler_; ///< backend hook, may be empty
    int vibrations_ = 0;                                     ///< Vibrate calls so far
    std::vector<std::string> openedUrls_;                    ///< OpenUrl calls so far
};

} // namespace eng
