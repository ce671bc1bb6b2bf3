// The player as the real paver-server knows them, through the real home and game scenes: each store
// on one machine is a player of its own, and the last level goes up like any other.
#include "HomeFixture.h"

#include "Scripts/LevelManager/LevelManager.h"
#include "Scripts/LevelManager/PrefKeys.h"
#include "engine/ui/Button.h"
#include "tests/car/ScriptedPlayer.h"
#include "tests/server/DbPeek.h"
#include "tests/server/ScratchDir.h"
#include "tests/server/ServerProcess.h"

#include <memory>

namespace hometest {
namespace {

class Account : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.Started()) << server.Output(); }

    /// One launch of the game on this store, up to the end of its registration.
    std::unique_ptr<HomeWorld> Launch(const std::filesystem::path& store) {
        auto w = std::make_unique<HomeWorld>();
        w->tw.engine().OpenPreferences(store);
        w->PointAt("http://127.0.0.1:" + std::to_string(server.Port()));
        w->LaunchHome();
        return w;
    }
    static void Press(HomeWorld& w, const std::string& path) {
        eng::Object* o = w.tw.world().Find(path.substr(0, path.find('/')));
        if (o != nullptr && path.find('/') != std::string::npos) {
            o = o->Find(path.substr(path.find('/') + 1));
        }
        ASSERT_TRUE(o != nullptr && o->activeInHierarchy()) << path;
        ASSERT_TRUE(o->GetComponent<eng::Button>()->Click()) << path;
        w.tw.Step(3);
    }
    static void Prepare(const std::filesystem::path& store, int coins) {
        std::filesystem::create_directories(store.parent_path());
        eng::Preferences prefs(store);
        prefs.SetInt(PrefKeys::TutorialCompleted, 1);
        prefs.SetInt(PrefKeys::TotalCoins, coins);
        ASSERT_TRUE(prefs.Save());
    }
    std::string OnServer(const std::string& sql) { return DbPeek::Scalar(dir.File("accounts.db"), sql); }

    ScratchDir dir;
    ServerProcess server{dir.File("accounts.db")};
};

TEST_F(Account, TwoStoresOnOneMachineAreTwoPlayersEachKeepingTheirOwnProgress) {
    const std::filesystem::path first = dir.File("first/prefs.json");
    const std::filesystem::path second = dir.File("second/prefs.json");
    Prepare(first, 400);
    std::string firstId;
    int firstCoins = 0;
    {
        auto w = Launch(first);
        firstId = w->home().deviceID;
        Press(*w, "HomeCanvas/PlayButton");
        eng::testkit::ScriptedPlayer player(w->tw);
        ASSERT_TRUE(player.PlayLevel(true));
        w->tw.Advance(1.5f);
        Press(*w, "WinPopup/Panel/Parent/NextLevelBtn");
        ASSERT_TRUE(w->StepUntilIdle());
        firstCoins = w->Saved().GetInt(PrefKeys::TotalCoins, -1);
        ASSERT_GT(firstCoins, 400);
    }
    {
        // A second player on the same computer starts with a store of their own.
        auto w = Launch(second);
        EXPECT_NE(w->home().deviceID, firstId);
        const eng::Preferences disk = w->Saved();
        EXPECT_EQ(disk.GetInt(PrefKeys::TotalCoins, -1), 0) << "the first player's coins came to the second";
        EXPECT_EQ(disk.GetInt(PrefKeys::SavedLevel, -1), 1);
    }
    EXPECT_EQ(OnServer("SELECT COUNT(*) FROM users"), "2");
    {
        auto w = Launch(first);
        EXPECT_EQ(w->home().deviceID, firstId) << "the same store is the same player at the next launch";
        EXPECT_EQ(w->Saved().GetInt(PrefKeys::TotalCoins, -1), firstCoins);
        EXPECT_EQ(w->Saved().GetInt(PrefKeys::SavedLevel, -1), 2);
    }
    EXPECT_EQ(OnServer("SELECT COUNT(*) FROM users"), "2");
}

TEST_F(Account, TheLastLevelWonStaysTheLastLevelAndGoesUp) {
    const std::filesystem::path store = dir.File("prefs.json");
    Prepare(store, 10);
    {
        eng::Preferences prefs(store);
        prefs.SetInt(PrefKeys::SavedLevel, 2147483647);
        ASSERT_TRUE(prefs.Save());
    }
    auto w = Launch(store);
    Press(*w, "HomeCanvas/PlayButton");
    LevelManager& level = *LevelManager::Instance;
    ASSERT_EQ(level.CurrentLevel(), 2147483647);
    // The car's speed at this level outruns any road, so the win is booked as the car's arrival would.
    level.AddCollectedCoinAtTheEndofLevel();
    level.OnLevelComplete();
    w->tw.Step(3);
    ASSERT_TRUE(w->StepUntilIdle());

    EXPECT_EQ(w->Saved().GetInt(PrefKeys::SavedLevel, -1), 2147483647);
    EXPECT_EQ(LevelManager::Instance->CurrentLevel(), 2147483647);
    EXPECT_TRUE(w->tw.log().Has("Data saved successfully [hidden]")) << "the server refused the upload";
    EXPECT_EQ(OnServer("SELECT levels FROM users"), "2147483647");
}

} // namespace
} // namespace hometest
