// Progress made while the server cannot be reached, played through the real home and game scenes
// against the real paver-server, one fresh engine per launch on a store file kept between them: what
// the server has not seen is kept and sent at the next launch, and what the server changed behind
// an unchanged local copy still wins.
#include "HomeFixture.h"

#include "Scripts/LevelManager/LevelManager.h"
#include "Scripts/LevelManager/PrefKeys.h"
#include "engine/core/Button.h"
#include "engine/core/Text.h"
#include "tests/car/ScriptedPlayer.h"
#include "tests/server/DbPeek.h"
#include "tests/server/ScratchDir.h"
#include "tests/server/ServerProcess.h"

#include <memory>

namespace hometest {
namespace {

/// The synced values as the store or the server's row holds them.
struct Progress {
    int level = 0;
    int coins = 0;
    int cars = 0;
    bool operator==(const Progress&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Progress& p) {
    return os << "level " << p.level << " coins " << p.coins << " cars " << p.cars;
}

/// One launch of the game: a fresh engine on the kept store, and a player for its levels.
struct Session {
    HomeWorld w;
    eng::testkit::ScriptedPlayer player{w.tw};

    /// A shown object by name, or by a path under a shown root ("Root/Child").
    eng::Object* Find(const std::string& path) {
        const auto slash = path.find('/');
        eng::Object* o = w.tw.world().Find(path.substr(0, slash));
        if (o != nullptr && slash != std::string::npos) {
            o = o->Find(path.substr(slash + 1));
        }
        return o != nullptr && o->activeInHierarchy() ? o : nullptr;
    }
    void Press(const std::string& path) {
        eng::Object* o = Find(path);
        ASSERT_NE(o, nullptr) << path << " is not on the screen";
        ASSERT_TRUE(o->GetComponent<eng::Button>()->Click()) << path;
        w.tw.Step(3);
    }
    std::string TextOf(const std::string& path) {
        eng::Object* o = Find(path);
        return o != nullptr ? o->GetComponent<eng::Text>()->text : "<" + path + " not shown>";
    }
    LevelManager& level() { return *LevelManager::Instance; }
    /// Wins the level on screen and presses Next once the popup has dropped in.
    void WinAndGoOn() {
        ASSERT_TRUE(player.PlayLevel(true)) << "level " << level().CurrentLevel();
        w.tw.Advance(1.5f);
        Press("WinPopup/Panel/Parent/NextLevelBtn");
    }
    Progress Stored() {
        eng::Preferences disk = w.Saved();
        return {disk.GetInt(PrefKeys::SavedLevel, 0), disk.GetInt(PrefKeys::TotalCoins, 0),
                disk.GetInt(PrefKeys::CarPurchaseData, 0)};
    }
};

class OfflineProgress : public ::testing::Test {
protected:
    OfflineProgress() {
        eng::Preferences first(store);
        first.SetInt(PrefKeys::TutorialCompleted, 1);
        first.SetInt(PrefKeys::TotalCoins, 400);
        first.Save();
    }

    /// Starts the game, lets the home screen come up and waits until the registration and any
    /// upload it started have ended.
    std::unique_ptr<Session> Launch(bool online) {
        auto s = std::make_unique<Session>();
        s->w.tw.engine().OpenPreferences(store);
        s->w.PointAt(online ? "http://127.0.0.1:" + std::to_string(server.Port())
                            : "http://127.0.0.1:" + std::to_string(ClosedPort()));
        s->w.LaunchHome();
        return s;
    }
    void Idle(Session& s) { EXPECT_TRUE(s.w.StepUntilIdle()); }

    Progress OnServer() {
        const std::string db = dir.File("accounts.db");
        return {std::stoi(DbPeek::Scalar(db, "SELECT levels FROM users")),
                std::stoi(DbPeek::Scalar(db, "SELECT coins FROM users")),
                std::stoi(DbPeek::Scalar(db, "SELECT car_data FROM users"))};
    }

    ScratchDir dir;
    std::string store = dir.File("prefs.json");
    ServerProcess server{dir.File("accounts.db")};
};

TEST_F(OfflineProgress, WhatWasPlayedOfflineIsKeptAndSentWhileAnOperatorsGrantStillWins) {
    ASSERT_TRUE(server.Started()) << server.Output();
    {
        // Online: levels 1 and 2 won, each left by Next, which uploads.
        auto s = Launch(true);
        s->Press("HomeCanvas/PlayButton");
        s->WinAndGoOn();
        s->WinAndGoOn();
        Idle(*s);
        ASSERT_EQ(s->level().CurrentLevel(), 3);
        ASSERT_EQ(OnServer(), s->Stored());
    }
    Progress offline;
    {
        // The connection is lost: levels 3 and 4 won and a car bought, none of it uploaded.
        auto s = Launch(false);
        s->Press("HomeCanvas/PlayButton");
        ASSERT_EQ(s->level().CurrentLevel(), 3);
        s->WinAndGoOn();
        s->WinAndGoOn();
        s->Press("ShopButton");
        s->Press("ShopCanvas/CarPacks/CarsContent/TinyTurbo/BuyButton");
        s->Press("ShopCanvas/CloseButton");
        Idle(*s);
        EXPECT_TRUE(s->w.tw.log().Has("Data saving Failed"));
        offline = s->Stored();
        ASSERT_EQ(offline.level, 5);
        ASSERT_EQ(offline.cars, 0b10);
        ASSERT_NE(OnServer(), offline);
    }
    {
        // Back online: the server's older copy does not overwrite the progress; the progress goes up.
        auto s = Launch(true);
        Idle(*s);
        EXPECT_EQ(s->Stored(), offline);
        EXPECT_EQ(OnServer(), offline);
        EXPECT_EQ(s->TextOf("HomeCanvas/TopBar/LevelText"), "Level 5");
        EXPECT_EQ(s->TextOf("HomeCanvas/TopBar/TotalCoinText"), std::to_string(offline.coins));
        s->Press("HomeCanvas/PlayButton");
        EXPECT_EQ(s->level().CurrentLevel(), 5);
    }
    // An operator grants coins and levels in the database while the device's copy stays as the
    // server saw it.
    DbPeek::Exec(dir.File("accounts.db"), "UPDATE users SET coins = coins + 1000, levels = levels + 2");
    {
        auto s = Launch(true);
        const Progress granted{offline.level + 2, offline.coins + 1000, offline.cars};
        EXPECT_EQ(s->Stored(), granted);
        EXPECT_EQ(OnServer(), granted);
        EXPECT_EQ(s->TextOf("HomeCanvas/TopBar/LevelText"), "Level 7");
        EXPECT_EQ(s->TextOf("HomeCanvas/TopBar/TotalCoinText"), std::to_string(granted.coins));
        s->Press("HomeCanvas/PlayButton");
        EXPECT_EQ(s->level().CurrentLevel(), 7);
    }
}

TEST_F(OfflineProgress, AWinLeftByQuittingReachesTheServerAtTheNextLaunch) {
    ASSERT_TRUE(server.Started()) << server.Output();
    Progress won;
    {
        auto s = Launch(true);
        s->Press("HomeCanvas/PlayButton");
        ASSERT_TRUE(s->player.PlayLevel(true));
        Idle(*s);
        won = s->Stored(); // the game is closed on the win popup: nothing was uploaded
        ASSERT_NE(OnServer(), won);
    }
    {
        auto s = Launch(true);
        Idle(*s);
        EXPECT_EQ(s->Stored(), won);
        EXPECT_EQ(OnServer(), won);
    }
}

} // namespace
} // namespace hometest
