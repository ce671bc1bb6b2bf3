/// @file HomeUIManager.h The home screen's controller, alive for the whole run: home buttons, the
/// version check, the guest registration with its progress merge, and the progress upload.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "engine/net/HttpForm.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace eng {
class Object;
class Text;
} // namespace eng
class User;

/// The first controller claims `instance` and survives every scene load; a copy brought by a later
/// load of the home scene removes its whole object on creation and never starts. The survivor
/// therefore talks to the first home scene's labels and popup only; its upload and report use no
/// scene object and work from every scene.
class HomeUIManager : public eng::Behaviour<HomeUIManager> {
public:
    /// The game's own page in the app store.
    static constexpr const char* kStorePageUrl =
        "https://play.google.com/store/apps/details?id=com.paver.roadpuzzle";
    /// The maker's page of other games in the app store.
    static constexpr const char* kMoreGamesUrl =
        "https://play.google.com/store/apps/developer?id=Paver+Games";
    /// The scene that OpenShop puts on top of the loaded ones.
    static constexpr const char* kShopSceneName = "Shop";

    /// The surviving controller; set on creation, never cleared.
    static inline eng::Ref<HomeUIManager> instance;

    eng::Ref<eng::Text> levelText;                 ///< level label, written only by UpdateUI
    eng::Ref<eng::Text> totalCoinText;             ///< coin label, written only by UpdateUI
    std::string gameSceneName = "SampleGameScene"; ///< the scene Play loads
    std::string deviceID;                          ///< the device's unique id, read at start
    std::string deviceName;                        ///< the device's name, read at start
    std::string deviceOsVersion;                   ///< the device's operating-system text, read at start
    eng::Ref<eng::Object> forceUpdatePopup;        ///< shown when the server names another version

    void OnCreate() override;
    /// Reads the device, hides the update popup, switches the music and starts the registration.
    void OnStart() override;

    // --- home buttons --------------------------------------------------------------------------
    void OnPlayButtonClicked();
    void OnMoreGamesButtonClicked();
    /// Loads the shop on top, keeping the home scene under it.
    void OpenShop();
    void GoToPlayStoreOrAppStore();
    /// "Level {n}" and the coin balance from the store; refreshed after each merge.
    void UpdateUI();

    /// Compares the current user record's version with the application's: any difference, an
    /// absent version included, shows the force-update popup.
    void CheckForUpdate();

    // --- guest registration and merge ----------------------------------------------------------
    /// Registers the device and merges the reply's progress into the store. Nobody waits for it.
    eng::Task<void> UserAutoRegisterAsync();
    /// Makes the reply the current user record, runs the version check and caches the reply.
    /// Returns false, with an error logged, when the body holds no readable record; nothing is
    /// cached then.
    bool SerializeUserData(const std::string& text);
    /// Merges one server value into an integer preference: a number from 1 to 2147483647 replaces
    /// the local value; zero, absent, negative or unreadable text keeps it (a missing level becomes
    /// 1). Does not save.
    void AddToPlayerPrefInt(const char* key, const std::optional<std::string>& newValue);
    /// Loads the cached registration reply as the current user record.
    void CheckUserLoggedInOrNot();

    /// A 32-bit signed decimal with optional surrounding white space and one leading sign.
    static std::optional<std::int32_t> ParseServerInt(std::string_view text);
    /// A progress number of a reply, which must be a decimal from 0 to 2147483647 like every number
    /// an upload carries. Anything else is none, with a warning naming the field; absent is none.
    static std::optional<std::int32_t> ReadReplyCount(std::string_view field,
                                                      const std::optional<std::string>& text);

    // --- progress upload and game-played report ------------------------------------------------
    /// Uploads the stored progress; fire and forget.
    void SaveUserData();
    /// Uploads the stored progress, first raising the stored level to currentLevel when it is
    /// lower. Completes once the reply has been logged.
    static eng::Task<void> SaveGameEarningsAsync(std::int32_t currentLevel);
    /// Reports one game played for this device; fire and forget.
    void UserGamePlayUpdate();

private:
    /// Merges the reply's progress field by field and refreshes the record from it. Returns whether
    /// the merged progress differs from what the server holds, so that it goes up next.
    bool MergeProgress(const User& user);
    static eng::Task<void> SendGamePlay(eng::HttpForm form);

    /// Uploads acknowledged in this run. A registration reply that comes after one of them was
    /// acknowledged is older than the progress that upload carried.
    static inline std::uint64_t acknowledgedUploads = 0;
};
