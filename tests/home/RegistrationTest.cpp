// Registration against the real paver-server: first launch, a reinstall that gets its progress
// back, and the offline launches that fall back on the cached reply.
#include "HomeFixture.h"

#include "Scripts/LevelManager/PrefKeys.h"
#include "Scripts/UserModel.h"
#include "tests/server/ScratchDir.h"
#include "tests/server/ServerProcess.h"

#include <filesystem>

namespace hometest {
namespace {

class Registration : public HomeFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.Started()) << server.Output();
        PointAt("http://127.0.0.1:" + std::to_string(server.Port()));
    }

    ScratchDir dir;
    ServerProcess server{dir.File("accounts.db")};
};

TEST_F(Registration, AFirstLaunchRegistersCachesTheReplyAndMergesTheAccount) {
    LaunchHome();

    ASSERT_TRUE(holder().userModel && holder().userModel->data && holder().userModel->data->user);
    EXPECT_TRUE(holder().isUserLoggedIn);
    const User& user = *holder().userModel->data->user;
    EXPECT_EQ(user.mobile_id, tw.engine().device().UniqueId());
    ASSERT_TRUE(user.email);
    EXPECT_TRUE(tw.log().Has(eng::LogLevel::Info, std::string("Versions : ") + PAVER_EXPECTED_GAME_VERSION +
                                                      " & " + PAVER_EXPECTED_GAME_VERSION));
    EXPECT_TRUE(tw.log().Has("Game uptodate"));
    EXPECT_FALSE(PopupShown());
    EXPECT_TRUE(tw.log().Contains("Response: {"));
    EXPECT_FALSE(tw.log().Contains(*user.email)); // the issued e-mail is the account's only credential

    // All of it is on disk, not only in memory.
    eng::Preferences saved = Saved();
    EXPECT_EQ(saved.GetString(PrefKeys::UserEmail, "?"), *user.email);
    EXPECT_EQ(saved.GetString(PrefKeys::CurrentVersion, "?"), PAVER_EXPECTED_GAME_VERSION);
    EXPECT_EQ(saved.GetString(PrefKeys::UnlimitedLife, "?"), user.unlimited_lives.value_or(""));
    EXPECT_EQ(saved.GetInt(PrefKeys::SavedLevel, -1), 1); // the server's 0 over no stored level
    EXPECT_EQ(saved.GetInt(PrefKeys::TotalCoins, -1), 0);
    const std::string cached = saved.GetString(PrefKeys::IsUserLoggedIn, "");
    ASSERT_FALSE(cached.empty());
    EXPECT_EQ(UserModel::Parse(cached)->data->user->email, user.email);
}

TEST_F(Registration, AReinstallGetsTheUploadedProgressBack) {
    LaunchHome();
    prefs().SetInt(PrefKeys::SavedLevel, 7);
    prefs().SetInt(PrefKeys::TotalCoins, 250);
    prefs().SetInt(PrefKeys::ShuffleTokens, 2);
    prefs().SetInt(PrefKeys::SlowdownTokens, 1);
    prefs().SetInt(PrefKeys::CarPurchaseData, 6);
    prefs().SetInt(PrefKeys::WorldPurchaseData, 2);
    home().SaveUserData();
    ASSERT_TRUE(StepUntilIdle());
    ASSERT_TRUE(tw.log().Contains("Data saved successfully "));

    // A reinstall: the store is gone and a fresh one opens at the same path on the same device, so
    // the registration brings the account's progress.
    const std::filesystem::path store = prefs().Path();
    std::filesystem::remove(store);
    tw.engine().OpenPreferences(store);
    EXPECT_EQ(prefs().GetInt(PrefKeys::SavedLevel, 0), 0);
    eng::Engine& engine = tw.engine();
    engine.Spawn(home().UserAutoRegisterAsync());
    ASSERT_TRUE(StepUntilIdle());
    eng::Preferences saved = Saved();
    EXPECT_EQ(saved.GetInt(PrefKeys::SavedLevel, 0), 7);
    EXPECT_EQ(saved.GetInt(PrefKeys::TotalCoins, 0), 250);
    EXPECT_EQ(saved.GetInt(PrefKeys::ShuffleTokens, 0), 2);
    EXPECT_EQ(saved.GetInt(PrefKeys::SlowdownTokens, 0), 1);
    EXPECT_EQ(saved.GetInt(PrefKeys::CarPurchaseData, 0), 6);
    EXPECT_EQ(saved.GetInt(PrefKeys::WorldPurchaseData, 0), 2);
    EXPECT_EQ(saved.GetString(PrefKeys::UnlimitedLife, "?"), "0");
}

// Launches without a connection, each a fresh engine on a store file kept between them.
class OfflineLaunch : public ::testing::Test {
protected:
    struct Launch {
        bool loggedIn = false;
        bool hasRecord = false;
        std::optional<std::string> email;
        bool loginFailed = false;
        bool loadError = false;
    };
    /// One run of the game up to the end of its registration, against `base`.
    Launch Run(const std::string& base) {
        Launch out;
        HomeWorld world;
        world.tw.engine().OpenPreferences(store);
        world.PointAt(base);
        world.LaunchHome();
        out.loggedIn = world.holder().isUserLoggedIn;
        out.hasRecord = world.holder().userModel.has_value();
        if (out.hasRecord && world.holder().userModel->data && world.holder().userModel->data->user) {
            out.email = world.holder().userModel->data->user->email;
        }
        out.loginFailed = world.tw.log().Has(eng::LogLevel::Info, "Login Failed");
        for (const eng::LogLine& line : world.tw.log().Lines()) {
            out.loadError = out.loadError || line.level == eng::LogLevel::Error;
        }
        cached = eng::Preferences(store).GetString(PrefKeys::IsUserLoggedIn, "");
        return out;
    }
    static std::string Offline() { return "http://127.0.0.1:" + std::to_string(ClosedPort()); }

    ScratchDir dir;
    std::filesystem::path store = dir.File("prefs.json");
    std::string cached;
};

TEST_F(OfflineLaunch, AFirstLaunchWithoutAConnectionHasNoRecordForTheRun) {
    Launch first = Run(Offline());
    EXPECT_TRUE(first.loginFailed);
    EXPECT_TRUE(first.loadError); // nothing cached and no record held
    EXPECT_FALSE(first.hasRecord);
    EXPECT_FALSE(first.loggedIn);
    EXPECT_TRUE(cached.empty());
}

TEST_F(OfflineLaunch, ALaterLaunchWithoutAConnectionUsesTheLastCachedReply) {
    std::optional<std::string> email;
    {
        ServerProcess server(dir.File("accounts.db"));
        ASSERT_TRUE(server.Started()) << server.Output();
        Launch online = Run("http://127.0.0.1:" + std::to_string(server.Port()));
        ASSERT_TRUE(online.email);
        email = online.email;
    }
    const std::string cachedOnline = cached;

    Launch offline = Run(Offline());
    EXPECT_TRUE(offline.loginFailed);
    EXPECT_FALSE(offline.loadError);
    EXPECT_TRUE(offline.loggedIn);
    EXPECT_EQ(offline.email, email);
    EXPECT_EQ(cached, cachedOnline); // a failed launch writes nothing
}

} // namespace
} // namespace hometest
