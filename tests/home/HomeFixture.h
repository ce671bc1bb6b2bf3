/// @file HomeFixture.h A headless world with the game's real scenes, pointed at a backend the test
/// chooses (by default a port where nothing listens), with the game version of this build.
#pragma once

#include "FakeBackend.h"

#include "Scripts/ApiManager/HttpApiUri.h"
#include "Scripts/GameManager.h"
#include "Scripts/UI/HomeUIManager.h"
#include "content/GameScenes.h"
#include "engine/core/Device.h"
#include "engine/core/Object.h"
#include "engine/core/Preferences.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace hometest {

/// A registration reply as paver-server shapes it, with the user's progress fields.
inline std::string UserReply(const std::string& userFields,
                             const std::string& version = PAVER_EXPECTED_GAME_VERSION) {
    return R"({"message":"Guest user","error":false,"statusCode":200,"version":")" + version +
           R"(","data":{"user":{"id":4,"email":"guest4@paver.test")" +
           (userFields.empty() ? "" : "," + userFields) + "}}}";
}

/// The world and its helpers; a test may make several in turn (one engine at a time).
class HomeWorld {
public:
    HomeWorld() {
        content::RegisterGameScenes(tw.world());
        tw.engine().device().SetAppVersion(PAVER_EXPECTED_GAME_VERSION);
        PointAt("http://127.0.0.1:" + std::to_string(ClosedPort()));
    }
    ~HomeWorld() { CorvelClient::HttpApiUri::SetBaseUrl(CorvelClient::HttpApiUri::InitialBaseUrl()); }
    HomeWorld(const HomeWorld&) = delete;
    HomeWorld& operator=(const HomeWorld&) = delete;

    static void PointAt(const std::string& base) { CorvelClient::HttpApiUri::SetBaseUrl(base); }

    /// Loads the home scene and runs its first frame, which starts the registration.
    void LoadHome() {
        ASSERT_TRUE(tw.world().LoadSceneNow(content::kHomeScene));
        tw.Step();
    }
    /// Steps (1 ms of real time apart) until every backend call in flight has ended.
    bool StepUntilIdle(std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (tw.engine().SpawnedCount() > 0 && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            tw.Step();
        }
        return tw.engine().SpawnedCount() == 0;
    }
    void LaunchHome() {
        LoadHome();
        ASSERT_TRUE(StepUntilIdle());
    }

    eng::Preferences& prefs() { return tw.engine().prefs(); }
    /// What the store file holds on disk, i.e. what survives the process.
    eng::Preferences Saved() { return eng::Preferences(prefs().Path()); }
    GameManager& holder() { return *GameManager::Instance(); }
    HomeUIManager& home() { return *HomeUIManager::instance; }
    bool PopupShown() { return home().forceUpdatePopup->activeSelf(); }

    eng::testkit::TestWorld tw;
};

class HomeFixture : public ::testing::Test, public HomeWorld {};

} // namespace hometest
