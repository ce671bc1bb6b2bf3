/// @file GameFlowFixture.h The game from launch in a headless world: the real scenes, a player who
/// presses what the screen shows, a fixed local day and a loopback backend.
#pragma once

#include "FakeBackend.h"

#include "Scripts/ApiManager/HttpApiUri.h"
#include "Scripts/GameMechanism/CarMovement.h"
#include "Scripts/LevelManager/LevelManager.h"
#include "Scripts/LevelManager/PrefKeys.h"
#include "content/GameScenes.h"
#include "engine/core/LocalClock.h"
#include "engine/core/Object.h"
#include "engine/core/Preferences.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/car/ScriptedPlayer.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace eng::testkit {

class GameFlowFixture : public ::testing::Test {
protected:
    GameFlowFixture() {
        backend.Answer("/user/create/guest", {503, R"({"message":"down","error":true,"statusCode":503})"});
        backend.Answer("/save/user/data", {200, R"({"message":"saved","error":false,"statusCode":200})"});
        backend.Start();
        CorvelClient::HttpApiUri::SetBaseUrl(backend.BaseUrl());
        content::RegisterGameScenes(tw.world());
        SetDay(14);
        tw.engine().Service<LocalClock>().SetNowSource([this] { return now; });
    }
    ~GameFlowFixture() override {
        CorvelClient::HttpApiUri::SetBaseUrl(CorvelClient::HttpApiUri::InitialBaseUrl());
    }

    /// Noon of that day of May 2026, local time.
    void SetDay(int day) {
        const std::int64_t utc = LocalClock::ToUtc(LocalClock::TicksOf(2026, 5, day, 12, 0));
        now = std::chrono::system_clock::time_point(
            std::chrono::duration_cast<std::chrono::system_clock::duration>(
                std::chrono::nanoseconds((utc - LocalClock::UnixEpochTicks) * 100)));
    }

    std::string ActiveScene() { return tw.world().ActiveScene() ? tw.world().ActiveScene()->name : ""; }

    /// Steps (1 ms of real time apart) until every backend call in flight has ended.
    bool StepUntilIdle() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (tw.engine().SpawnedCount() > 0 && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            tw.Step();
        }
        return tw.engine().SpawnedCount() == 0;
    }

    /// Starts the program at the splash and lets it run until the home screen is up and the
    /// registration has ended.
    void Launch() {
        ASSERT_TRUE(tw.world().LoadSceneNow(content::kSplashScene));
        ASSERT_TRUE(tw.StepUntil([&] { return ActiveScene() == content::kHomeScene; }, 60 * 30));
        tw.Step();
        ASSERT_TRUE(StepUntilIdle());
    }

    /// A shown object by name, or by a path under a shown root ("Root/Child").
    Object* Shown(const std::string& path) {
        const auto slash = path.find('/');
        Object* o = tw.world().Find(path.substr(0, slash));
        if (o != nullptr && slash != std::string::npos) {
            o = o->Find(path.substr(slash + 1));
        }
        return o != nullptr && o->activeInHierarchy() ? o : nullptr;
    }
    /// Presses the middle of an element on the screen, as a finger would; whatever lies on top
    /// there takes the press.
    void PressOn(Object* o) {
        ASSERT_NE(o, nullptr);
        ASSERT_TRUE(o->activeInHierarchy()) << o->name << " is hidden";
        const RectTransform* rt = o->GetComponent<RectTransform>();
        ASSERT_NE(rt, nullptr) << o->name;
        tw.Press(rt->ScreenRect().center());
        tw.Step();
    }
    void PressOn(const std::string& path) {
        Object* o = Shown(path);
        ASSERT_NE(o, nullptr) << path << " is not on the screen";
        PressOn(o);
    }
    std::string TextOf(const std::string& path) {
        Object* o = Shown(path);
        const Text* t = o != nullptr ? o->GetComponent<Text>() : nullptr;
        return t != nullptr ? t->text : "<" + path + " not shown>";
    }

    Preferences& prefs() { return tw.engine().prefs(); }
    /// The store as it stands on disk.
    Preferences Saved() { return Preferences(prefs().Path()); }
    LevelManager& level() { return *LevelManager::Instance; }
    CarMovement& car() { return *CarMovement::instance; }

    FakeBackend backend;
    TestWorld tw;
    ScriptedPlayer player{tw};
    std::chrono::system_clock::time_point now;
};

} // namespace eng::testkit
