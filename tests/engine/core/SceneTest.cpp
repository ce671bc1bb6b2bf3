/*
 * Checks the order of life-cycle hooks around scene loads and which objects survive them. Two
 * builder functions fill scenes with components that write each hook to one global log, and the
 * tests compare that log as a whole. The log and the singleton reference are statics that outlive
 * a test's world, so SetUp clears both before registering the scenes. Queued loads take effect at
 * the end of a step, so the new objects start only in the following one.
 */
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace eng;

namespace {

std::vector<std::string> g_log;

struct Probe : Behaviour<Probe> {
    std::string id;
    void OnCreate() override {
        g_log.push_back(id + ":create");
        // The subscription is tied to this component. After scene A is replaced its probes log no
        // notice for B, so the captured this is not used once they are destroyed.
        object().world().SubscribeSceneLoaded(
            *this, [this](const Scene& s, LoadMode) { g_log.push_back(id + ":loaded " + s.name); });
    }
    void OnStart() override { g_log.push_back(id + ":start"); }
    void OnUpdate() override {
        // Logs the first update only, which keeps the expected logs independent of how many frames
        // a test steps.
        if (!updated) {
            g_log.push_back(id + ":update");
            updated = true;
        }
    }
    bool updated = false;
};

// A persistent singleton: the first copy survives loads, later copies remove themselves.
struct Keeper : Behaviour<Keeper> {
    static inline Ref<Keeper> instance;
    void OnCreate() override {
        // A reference to a destroyed keeper is not live, so a new keeper can take over the role.
        if (instance.live() && instance.get() != this) {
            object().world().Destroy(object());
            // Leaves before the copy can replace the instance or be marked persistent.
            return;
        }
        instance = this;
        object().world().MarkPersistent(object());
    }
    void OnStart() override { g_log.push_back("keeper:start"); }
};

// The ids are set after AddComponent returns, yet the create entries already show them. Create
// hooks therefore have to wait until the builder has filled in its objects.
void BuildA(World& w, const Scene&) {
    w.CreateObject("one").AddComponent<Probe>().id = "a1";
    w.CreateObject("two").AddComponent<Probe>().id = "a2";
    w.CreateObject("keeper").AddComponent<Keeper>();
}

void BuildB(World& w, const Scene&) {
    w.CreateObject("b").AddComponent<Probe>().id = "b1";
}

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_log.clear();
        Keeper::instance = nullptr;
        // Registration order matters: A comes first, so a load by index 0 means A.
        tw.world().RegisterScene("A", BuildA);
        tw.world().RegisterScene("B", BuildB);
    }
    testkit::TestWorld tw;
};

TEST_F(SceneTest, AllCreateHooksThenNoticeThenStarts) {
    ASSERT_TRUE(tw.world().LoadSceneNow("A"));
    tw.Step();
    EXPECT_EQ(g_log,
              (std::vector<std::string>{"a1:create", "a2:create", "a1:loaded A", "a2:loaded A", "a1:start",
                                        "a2:start", "keeper:start", "a1:update", "a2:update"}));
}

TEST_F(SceneTest, LoadInPlaceHappensAtEndOfFrameAndKeepsPersistentObjects) {
    tw.world().LoadSceneNow("A");
    tw.Step();
    Ref<Object> one(tw.world().Find("one"));
    Ref<Keeper> keeper = Keeper::instance;
    g_log.clear();
    tw.world().LoadScene("B");
    EXPECT_TRUE(one) << "nothing changes before the end of the frame";
    tw.Step();
    EXPECT_FALSE(one);
    EXPECT_TRUE(keeper);
    EXPECT_TRUE(tw.world().IsSceneLoaded("B"));
    // The log holds no start entry for b1, because the load came after that frame's starts.
    EXPECT_FALSE(tw.world().IsSceneLoaded("A"));
    // The keeper hears the notice too, since it survives.
    EXPECT_EQ(g_log, (std::vector<std::string>{"b1:create", "b1:loaded B"}));
}

TEST_F(SceneTest, SecondPersistentCopyDestroysItselfAndNeverStarts) {
    tw.world().LoadSceneNow("A");
    tw.Step();
    Ref<Keeper> first = Keeper::instance;
    g_log.clear();
    tw.world().LoadScene(0); // reload by index
    // The first step carries out the reload. The second gives a wrongly surviving copy the chance
    // to start and show up in the log.
    tw.Step(2);
    EXPECT_EQ(Keeper::instance.get(), first.get());
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "keeper:start"), 0);
    EXPECT_EQ(tw.world().FindObjectsOfType<Keeper>().size(), 1u);
}

TEST_F(SceneTest, AdditiveLoadKeepsOthersAndUnloadSendsNoNotice) {
    tw.world().LoadSceneNow("A");
    tw.Step();
    tw.world().LoadScene("B", LoadMode::Additive);
    tw.Step();
    EXPECT_TRUE(tw.world().IsSceneLoaded("A"));
    EXPECT_NE(tw.world().Find("b"), nullptr);
    EXPECT_EQ(tw.world().ActiveScene()->name, "A");
    // Lets b1 start and update before the log is cleared. Otherwise those entries would appear
    // during the unload step and break the final check.
    tw.Step();
    g_log.clear();
    tw.world().UnloadSceneAsync("B");
    tw.Step();
    EXPECT_EQ(tw.world().Find("b"), nullptr);
    EXPECT_NE(tw.world().Find("one"), nullptr);
    EXPECT_TRUE(g_log.empty());
}

TEST_F(SceneTest, UnknownSceneIsAnError) {
    EXPECT_FALSE(tw.world().LoadSceneNow("Nope"));
    EXPECT_TRUE(tw.log().Contains("Nope"));
}

} // namespace
