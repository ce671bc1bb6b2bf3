// The frame keeps a list of the components that have per-frame hooks; these cases change the
// scene in the ways that list must follow and check the updates the frame delivers.
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace eng;

namespace {

std::vector<std::string> g_calls;

struct Ticker : Behaviour<Ticker> {
    const char* label = "t";
    std::function<void(Ticker&)> onUpdate; ///< runs after the call is logged
    void OnUpdate() override {
        g_calls.push_back(label);
        if (onUpdate) {
            onUpdate(*this);
        }
    }
};

struct LateOnly : Behaviour<LateOnly> {
    void OnLateUpdate() override { g_calls.push_back("late"); }
};

struct Silent : Behaviour<Silent> {}; // no per-frame hook at all

struct AddsOnStart : Behaviour<AddsOnStart> {
    void OnStart() override { object().AddComponent<Ticker>().label = "added"; }
};

class FrameLoopTest : public ::testing::Test {
protected:
    void SetUp() override { g_calls.clear(); }
    Ticker& MakeTicker(const char* label) {
        Object& o = tw.world().CreateObject(label);
        o.AddComponent<Silent>(); // a hookless neighbour must not hide the ticker
        Ticker& t = o.AddComponent<Ticker>();
        t.label = label;
        return t;
    }
    std::vector<std::string> Frame() {
        g_calls.clear();
        tw.Step();
        return g_calls;
    }
    testkit::TestWorld tw;
};

using Calls = std::vector<std::string>;

TEST_F(FrameLoopTest, UpdatesKeepCreationOrderAsComponentsComeAndGo) {
    MakeTicker("a");
    Ticker& b = MakeTicker("b");
    MakeTicker("c");
    EXPECT_EQ(Frame(), (Calls{"a", "b", "c"}));
    EXPECT_EQ(Frame(), (Calls{"a", "b", "c"})); // the hookless ones dropped out, the rest stay

    tw.world().Destroy(b);
    MakeTicker("d");
    EXPECT_EQ(Frame(), (Calls{"a", "c", "d"}));
    Object& e = tw.world().Instantiate(*tw.world().Find("a"));
    e.GetComponent<Ticker>()->label = "e";
    EXPECT_EQ(Frame(), (Calls{"a", "c", "d", "e"}));

    // After an early object is freed, changes to the later ones still land in their places.
    tw.world().Destroy(*tw.world().Find("a"));
    Frame();
    tw.world().Find("c")->AddComponent<Ticker>().label = "c2";
    EXPECT_EQ(Frame(), (Calls{"c", "c2", "d", "e"}));
    tw.world().Find("d")->SetActive(false);
    EXPECT_EQ(Frame(), (Calls{"c", "c2", "e"}));
    tw.world().Find("c")->SetActive(false);
    Ticker& eTicker = *e.GetComponent<Ticker>();
    EXPECT_EQ(Frame(), (Calls{"e"}));
    eTicker.label = "e!";
    e.AddComponent<Ticker>().label = "e2";
    EXPECT_EQ(Frame(), (Calls{"e!", "e2"}));
}

TEST_F(FrameLoopTest, AComponentAddedByAStartUpdatesInThatFrame) {
    tw.world().CreateObject("o").AddComponent<AddsOnStart>();
    EXPECT_EQ(Frame(), (Calls{"added"}));
}

TEST_F(FrameLoopTest, ChangesMadeByAnEarlierUpdateApplyLaterInTheSameFrame) {
    Ticker& a = MakeTicker("a");
    Ticker& b = MakeTicker("b");
    Ticker& c = MakeTicker("c");
    Frame();

    // Showing again an object later in the order: it updates this very frame.
    b.object().SetActive(false);
    EXPECT_EQ(Frame(), (Calls{"a", "c"}));
    a.onUpdate = [&](Ticker&) { b.object().SetActive(true); };
    EXPECT_EQ(Frame(), (Calls{"a", "b", "c"}));
    // One earlier in the order has had its turn: it waits for the next frame.
    a.onUpdate = nullptr;
    a.object().SetActive(false);
    c.onUpdate = [&](Ticker&) { a.object().SetActive(true); };
    EXPECT_EQ(Frame(), (Calls{"b", "c"}));
    c.onUpdate = nullptr;
    EXPECT_EQ(Frame(), (Calls{"a", "b", "c"}));

    // Destroying or hiding a later one: it does not.
    a.onUpdate = [&](Ticker&) { tw.world().Destroy(c); };
    EXPECT_EQ(Frame(), (Calls{"a", "b"}));
    a.onUpdate = nullptr; // c is freed now
    Ticker& second = b.object().AddComponent<Ticker>();
    second.label = "b2";
    EXPECT_EQ(Frame(), (Calls{"a", "b", "b2"}));
    b.onUpdate = [](Ticker& self) { self.object().SetActive(false); };
    EXPECT_EQ(Frame(), (Calls{"a", "b"})); // b hid its own object: b2 waits
}

TEST_F(FrameLoopTest, LateUpdatesRunForComponentsWithoutAnUpdate) {
    Object& o = tw.world().CreateObject("o");
    o.AddComponent<LateOnly>();
    MakeTicker("a");
    EXPECT_EQ(Frame(), (Calls{"a", "late"}));
    EXPECT_EQ(Frame(), (Calls{"a", "late"}));
    o.SetActive(false);
    EXPECT_EQ(Frame(), (Calls{"a"}));
    o.SetActive(true);
    EXPECT_EQ(Frame(), (Calls{"a", "late"}));
}

} // namespace
