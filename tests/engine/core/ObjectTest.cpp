/*
 * Exercises object lifetime, cloning, lookup, transforms and delayed destruction in a world that
 * is built anew for each test. Component hooks append to a shared log, and comparing that log
 * before and after Step shows which hooks run inside a call and which wait for a frame. References
 * are read after destruction to show that they turn absent instead of dangling.
 */
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace eng;

namespace {

// Hook calls in the order they happened, written by every Recorder, clones included. It is global
// and outlives a test's world, so the fixture empties it before each test.
std::vector<std::string> g_events;

// Turns each lifecycle hook into a "tag:hook" entry, so a test can compare the whole order of
// calls with one list.
struct Recorder : Behaviour<Recorder> {
    // Ordinary component data that a clone copies, which lets a test tell when the copy was taken.
    std::string tagName = "r";
    void OnCreate() override { g_events.push_back(tagName + ":create"); }
    void OnShow() override { g_events.push_back(tagName + ":show"); }
    void OnStart() override { g_events.push_back(tagName + ":start"); }
    void OnUpdate() override { g_events.push_back(tagName + ":update"); }
    void OnHide() override { g_events.push_back(tagName + ":hide"); }
    void OnDestroy() override { g_events.push_back(tagName + ":destroy"); }
};

// Holds the kinds of reference a clone has to deal with: to an object inside the cloned tree, to
// one outside it, to a component, and to objects within a list.
struct Linker : Behaviour<Linker> {
    Ref<Object> inside;
    Ref<Object> outside;
    Ref<Recorder> recorder;
    std::vector<Ref<Object>> many;
};

class ObjectTest : public ::testing::Test {
protected:
    void SetUp() override { g_events.clear(); }
    testkit::TestWorld tw;
};

TEST_F(ObjectTest, DestroyedObjectReadsAbsentThroughEveryRefAtOnce) {
    Object& a = tw.world().CreateObject("a");
    Recorder& rec = a.AddComponent<Recorder>();
    Object& child = tw.world().CreateObject("child", &a);
    Ref<Object> r1(&a), r2 = r1;
    Ref<Recorder> rc(&rec);
    Ref<Object> rchild(&child);
    // The checks below run before any frame does, so the references must turn absent at the call
    // itself, not when the memory is freed.
    tw.world().Destroy(a);
    EXPECT_FALSE(r1);
    EXPECT_FALSE(r2);
    EXPECT_FALSE(rc);
    EXPECT_FALSE(rchild) << "children go with their parent";
    EXPECT_EQ(tw.world().Find("a"), nullptr);
    tw.Step(); // freed at the end of the frame; refs stay safe
    EXPECT_FALSE(r1.live());
}

TEST_F(ObjectTest, CloneRemapsInternalReferencesAndKeepsOutsideOnes) {
    Object& outsider = tw.world().CreateObject("outsider");
    Object& tmpl = tw.world().CreateTemplate("Tmpl");
    Object& part = tw.world().CreateObject("Part", &tmpl);
    Recorder& rec = part.AddComponent<Recorder>();
    Linker& link = tmpl.AddComponent<Linker>();
    link.inside = &part;
    link.outside = &outsider;
    link.recorder = &rec;
    // One inner and one outer target in the same list, so each element has to be decided on its
    // own.
    link.many = {Ref<Object>(&part), Ref<Object>(&outsider)};
    EXPECT_TRUE(g_events.empty()) << "templates get no hooks";

    // References into the template's tree are redirected to the matching object or component in
    // the copy; those pointing elsewhere are kept.
    Object& copy = tw.world().Instantiate(tmpl);
    Linker* cl = copy.GetComponent<Linker>();
    ASSERT_NE(cl, nullptr);
    Object* copyPart = copy.Find("Part");
    ASSERT_NE(copyPart, nullptr);
    EXPECT_EQ(cl->inside.get(), copyPart);
    EXPECT_EQ(cl->recorder.get(), copyPart->GetComponent<Recorder>());
    EXPECT_EQ(cl->outside.get(), &outsider);
    EXPECT_EQ(cl->many[0].get(), copyPart);
    EXPECT_EQ(cl->many[1].get(), &outsider);
    EXPECT_EQ(link.inside.get(), &part) << "the template keeps its own references";
    // The copy's Recorder is created and shown within Instantiate. Start is missing because no
    // frame has run yet.
    EXPECT_EQ(g_events, (std::vector<std::string>{"r:create", "r:show"}));
}

TEST_F(ObjectTest, TemplateChangedInPlaceShowsInLaterClones) {
    Object& tmpl = tw.world().CreateTemplate("T");
    Recorder& rec = tmpl.AddComponent<Recorder>();
    Object& first = tw.world().Instantiate(tmpl);
    // The first clone took its values before this change and keeps "r"; the second is made from
    // the template as it now stands.
    rec.tagName = "skinned";
    Object& second = tw.world().Instantiate(tmpl);
    EXPECT_EQ(first.GetComponent<Recorder>()->tagName, "r");
    EXPECT_EQ(second.GetComponent<Recorder>()->tagName, "skinned");
}

TEST_F(ObjectTest, HiddenObjectGetsCreateOnlyWhenFirstShown) {
    Object& parent = tw.world().CreateObject("p");
    // The child itself stays switched on. Its hidden parent is enough to hold back its hooks.
    parent.SetActive(false);
    Object& o = tw.world().CreateObject("o", &parent);
    o.AddComponent<Recorder>();
    tw.Step(2);
    EXPECT_TRUE(g_events.empty());
    parent.SetActive(true);
    // Create and show run inside SetActive, before the next Step; start and update follow in that
    // frame.
    EXPECT_EQ(g_events, (std::vector<std::string>{"r:create", "r:show"}));
    tw.Step();
    EXPECT_EQ(g_events, (std::vector<std::string>{"r:create", "r:show", "r:start", "r:update"}));
    g_events.clear();
    parent.SetActive(false);
    tw.Step();
    parent.SetActive(true);
    tw.Step();
    EXPECT_EQ(g_events, (std::vector<std::string>{"r:hide", "r:show", "r:update"})) << "start runs once";
}

TEST_F(ObjectTest, LookupsByNamePathAndType) {
    Object& root = tw.world().CreateObject("Popup");
    Object& panel = tw.world().CreateObject("Panel", &root);
    Object& parent = tw.world().CreateObject("Parent", &panel);
    Object& btn = tw.world().CreateObject("NextLevelBtn", &parent);
    btn.AddComponent<Recorder>();
    // The path starts below the object searched, so it does not include "Popup".
    EXPECT_EQ(root.Find("Panel/Parent/NextLevelBtn"), &btn);
    EXPECT_EQ(root.Find("Panel/Missing/NextLevelBtn"), nullptr);
    // The button's own active flag is untouched, yet it counts as hidden for the world's lookups.
    parent.SetActive(false);
    EXPECT_EQ(root.Find("Panel/Parent/NextLevelBtn"), &btn) << "paths reach hidden children";
    EXPECT_EQ(tw.world().Find("NextLevelBtn"), nullptr) << "name lookup sees shown objects only";
    EXPECT_EQ(tw.world().FindObjectOfType<Recorder>(), nullptr);
    // Passing true includes hidden objects in the search.
    EXPECT_NE(tw.world().FindObjectOfType<Recorder>(true), nullptr);
    parent.SetActive(true);
    EXPECT_EQ(tw.world().Find("NextLevelBtn"), &btn);
    EXPECT_EQ(tw.world().FindObjectOfType<Recorder>(), btn.GetComponent<Recorder>());
}

TEST_F(ObjectTest, WorldTransformFollowsParent) {
    Object& p = tw.world().CreateObject("p");
    p.transform().localPosition = {1, 2, 3};
    p.transform().localScale = Vec3(2.0f);
    Object& c = tw.world().CreateObject("c", &p);
    c.transform().localPosition = {1, 0, 0};
    // The child's local x of 1 is scaled by 2 and added to the parent's 1, giving 3.
    EXPECT_FLOAT_EQ(c.transform().position().x, 3.0f);
    c.transform().SetPosition({0, 0, 0});
    // Setting a world position solves for the local one: (0 - 1) / 2 = -0.5.
    EXPECT_FLOAT_EQ(c.transform().localPosition.x, -0.5f);
}

TEST_F(ObjectTest, DestroyAfterDelayUsesScaledTime) {
    Object& o = tw.world().CreateObject("o");
    Ref<Object> r(&o);
    tw.world().Destroy(o, 0.5f);
    tw.Advance(0.4f);
    EXPECT_TRUE(r);
    tw.time().timeScale = 0.0f;
    // At time scale 0 these frames add nothing to the delay, which stays at 0.4 of 0.5 seconds.
    tw.Step(100);
    EXPECT_TRUE(r);
    tw.time().timeScale = 1.0f;
    // The total is now 0.55 seconds, past the 0.5 asked for.
    tw.Advance(0.15f);
    EXPECT_FALSE(r);

    Object& keeper = tw.world().CreateObject("keeper");
    Ref<Recorder> rec(&keeper.AddComponent<Recorder>());
    // Given a component instead of an object, the delayed Destroy removes that component alone.
    tw.world().Destroy(*rec, 0.25f);
    tw.Advance(0.3f);
    EXPECT_FALSE(rec) << "the component goes";
    EXPECT_NE(tw.world().Find("keeper"), nullptr) << "its object stays";
}

} // namespace
