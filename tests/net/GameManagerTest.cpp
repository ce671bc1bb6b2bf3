// The user-record holder keeps its record across scene loads; later copies remove themselves.
#include "Scripts/GameManager.h"

#include "engine/core/World.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

// Both scenes are registered up front. Each load of HomeScene builds another GameManager while
// OtherScene builds none, so a holder found after a load can be told from a fresh one by its
// address.
class Holder : public ::testing::Test {
protected:
    void SetUp() override {
        world.world().RegisterScene("HomeScene", [](eng::World& w, const eng::Scene&) {
            w.CreateObject("GameManager").AddComponent<GameManager>();
        });
        world.world().RegisterScene("OtherScene",
                                    [](eng::World& w, const eng::Scene&) { w.CreateObject("Other"); });
    }
    int LiveHolders() const {
        return static_cast<int>(world.world().FindObjectsOfType<GameManager>().size());
    }

    // Mutable so that LiveHolders, a const method, can still call into the world.
    mutable eng::testkit::TestWorld world;
};

TEST_F(Holder, TheFirstHolderClaimsTheInstanceAndSurvivesSceneLoads) {
    ASSERT_TRUE(world.world().LoadSceneNow("HomeScene"));
    ASSERT_TRUE(GameManager::Instance());
    GameManager* first = GameManager::Instance().get();
    first->userModel = UserModel::Parse(R"({"version":"1.2","data":{"user":{"email":"e@x"}}})");

    world.world().LoadScene("OtherScene");
    // LoadScene is followed by stepped frames before anything is checked, unlike LoadSceneNow
    // above.
    world.Step(2);
    EXPECT_EQ(GameManager::Instance().get(), first);
    EXPECT_EQ(LiveHolders(), 1);
    ASSERT_TRUE(first->userModel);
    EXPECT_EQ(first->userModel->version, "1.2");
}

TEST_F(Holder, LoadingTheHomeSceneAgainLeavesTheFirstHolderAndItsRecord) {
    ASSERT_TRUE(world.world().LoadSceneNow("HomeScene"));
    GameManager* first = GameManager::Instance().get();
    first->userModel = UserModel::Parse(R"({"version":"1.2"})");
    first->isUserLoggedIn = true;

    // Two rounds show that removing a copy leaves the holder able to turn away the next one as
    // well.
    for (int load = 0; load < 2; ++load) {
        world.world().LoadScene("HomeScene");
        world.Step(2);
        EXPECT_EQ(LiveHolders(), 1);
        EXPECT_EQ(GameManager::Instance().get(), first);
    }
    ASSERT_TRUE(first->userModel);
    EXPECT_EQ(first->userModel->version, "1.2");
    EXPECT_TRUE(first->isUserLoggedIn);
    // The copy took its whole object with it.
    int holderObjects = 0;
    // Counts objects by name, since LiveHolders counts components and would miss an empty object
    // left behind. Entries marked destroyed may still be listed and are skipped.
    for (eng::Object* o : world.world().objects()) {
        holderObjects += (!o->destroyed() && o->name == "GameManager") ? 1 : 0;
    }
    EXPECT_EQ(holderObjects, 1);
}

TEST_F(Holder, TheCountdownStopsAtZero) {
    ASSERT_TRUE(world.world().LoadSceneNow("HomeScene"));
    GameManager& holder = *GameManager::Instance();
    EXPECT_EQ(holder.targetValue, 10);
    // Starting from 2, three calls give 1, 0 and 0 again.
    holder.targetValue = 2;
    holder.DecreaseTargetValue();
    holder.DecreaseTargetValue();
    holder.DecreaseTargetValue();
    EXPECT_EQ(holder.targetValue, 0);
}

} // namespace
