/// @file ServerLaunches.h Launches of the game, one fresh engine each on a store file kept between
/// them, played through the real scenes against the real paver-server.
#pragma once

#include "HomeFixture.h"

#include "Scripts/LevelManager/LevelManager.h"
#include "Scripts/LevelManager/PrefKeys.h"
#include "Scripts/LevelManager/SyncedProgress.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "tests/car/ScriptedPlayer.h"
#include "tests/server/DbPeek.h"
#include "tests/server/ScratchDir.h"
#include "tests/server/ServerProcess.h"

#include <functional>
#include <memory>
#include <ostream>

inline void PrintTo(const SyncedProgress& p, std::ostream* os) {
    *os << "level " << p.level << " coins " << p.coins << " lives " << p.lives << " shuffle "
        << p.shuffleTokens << " slowdown " << p.slowdownTokens << " unlimited " << p.unlimitedLife << " cars "
        << p.carData << " worlds " << p.worldData;
}

namespace hometest {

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
    /// Steps, 1 ms of real time apart, until the condition holds or ten seconds passed.
    bool StepUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            w.tw.Step();
        }
        return done();
    }
    int LogCount(const std::string& line) {
        int n = 0;
        for (const eng::LogLine& l : w.tw.log().Lines()) {
            n += l.text == line ? 1 : 0;
        }
        return n;
    }
    /// What the store file holds on disk, i.e. what survives the process.
    SyncedProgress Stored() { return SyncedProgress::ReadLocal(w.Saved()); }
};

class ServerLaunches : public ::testing::Test {
protected:
    /// A store that has seen the tutorial.
    ServerLaunches() {
        eng::Preferences first(store);
        first.SetInt(PrefKeys::TutorialCompleted, 1);
        first.Save();
    }

    std::string Direct() const { return "http://127.0.0.1:" + std::to_string(server.Port()); }
    static std::string Offline() { return "http://127.0.0.1:" + std::to_string(ClosedPort()); }

    /// Starts the game pointed at base and lets the home screen come up; unless told not to, waits
    /// until the registration and any upload it started have ended.
    std::unique_ptr<Session> Launch(const std::string& base, bool waitForSync = true) {
        auto s = std::make_unique<Session>();
        s->w.tw.engine().OpenPreferences(store);
        s->w.PointAt(base);
        if (waitForSync) {
            s->w.LaunchHome();
        } else {
            s->w.LoadHome();
        }
        return s;
    }
    std::unique_ptr<Session> Launch(bool online) { return Launch(online ? Direct() : Offline()); }
    void Idle(Session& s) { EXPECT_TRUE(s.w.StepUntilIdle()); }

    /// The account's progress as the server's database holds it.
    SyncedProgress OnServer() {
        const std::string db = dir.File("accounts.db");
        const auto column = [&](const char* name) {
            return std::stoi(DbPeek::Scalar(db, std::string("SELECT ") + name + " FROM users"));
        };
        SyncedProgress p;
        p.level = column("levels");
        p.coins = column("coins");
        p.lives = column("lives");
        p.shuffleTokens = column("shuffle_tokens");
        p.slowdownTokens = column("slowdown_tokens");
        p.unlimitedLife = std::to_string(column("unlimited_lives"));
        p.carData = column("car_data");
        p.worldData = column("world_data");
        return p;
    }
    /// An operator's change, written into the server's database behind the game's back.
    void Operator(const std::string& sql) { DbPeek::Exec(dir.File("accounts.db"), sql); }

    ScratchDir dir;
    std::string store = dir.File("prefs.json");
    ServerProcess server{dir.File("accounts.db")};
};

} // namespace hometest
