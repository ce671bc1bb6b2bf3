// World transforms are cached; these cases change local values behind the cache's back (plain
// field writes, re-parenting) and compare every world value with one computed afresh.
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace eng;

namespace {

// Walks up to the root by recursion and multiplies parent by local on the way back, without asking
// for any cached world value. Results are compared bit by bit, so the order of the products
// matters: another grouping could round differently.
Mat4 FreshMatrix(const Transform& t) {
    const Transform* p = t.parent();
    return p ? FreshMatrix(*p) * t.LocalMatrix() : t.LocalMatrix();
}
Quat FreshRotation(const Transform& t) {
    const Transform* p = t.parent();
    return p ? FreshRotation(*p) * t.localRotation : t.localRotation;
}
// Multiplies scales component by component and ignores rotation. A root of {3, 3, 1} over a leaf
// of {2, 1, 0.5}, with a scale of one between them, gives {6, 3, 0.5}.
Vec3 FreshScale(const Transform& t) {
    const Transform* p = t.parent();
    return p ? FreshScale(*p) * t.localScale : t.localScale;
}

// Compares bytes instead of using ==, which treats 0.0 and -0.0 as equal and would miss a stale
// sign. This suits types without padding, such as the float matrices, quaternions and vectors
// passed here.
template <class T> bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

void ExpectFresh(const Transform& t, const std::string& step) {
    // Adds the step and the object's name to each failure below, since this helper runs for many
    // combinations.
    SCOPED_TRACE(step + " / " + t.object().name);
    const Mat4 m = FreshMatrix(t);
    EXPECT_TRUE(SameBits(t.LocalToWorld(), m));
    EXPECT_TRUE(SameBits(t.WorldToLocal(), glm::inverse(m)));
    EXPECT_TRUE(SameBits(t.rotation(), FreshRotation(t)));
    EXPECT_TRUE(SameBits(t.lossyScale(), FreshScale(t)));
    // The w of 1 makes the parent's translation count. Without a parent the local position is
    // already the world position.
    const Vec3 p =
        t.parent() ? Vec3(FreshMatrix(*t.parent()) * Vec4(t.localPosition, 1.0f)) : t.localPosition;
    EXPECT_TRUE(SameBits(t.position(), p));
}

// One edit to the hierarchy. Each edit receives all four transforms so that they share one
// signature, and the name labels failures.
struct Change {
    const char* name;
    std::function<void(Transform& root, Transform& mid, Transform& leaf, Transform& other)> apply;
};

TEST(TransformCacheTest, WorldValuesMatchAFreshComputationAfterEveryKindOfChange) {
    testkit::TestWorld tw;
    World& w = tw.world();
    Object& root = w.CreateObject("root");
    Object& mid = w.CreateObject("mid", &root);
    Object& leaf = w.CreateObject("leaf", &mid);
    Object& other = w.CreateObject("other");
    root.transform().localPosition = {1, 2, 3};
    mid.transform().localRotation = glm::angleAxis(0.7f, glm::normalize(Vec3(1, 2, 0)));
    leaf.transform().localScale = {2, 1, 0.5f};
    other.transform().localPosition = {-4, 0, 9};

    // The edits build on each other, so their order matters: mid has to be moved under other
    // before it can be brought back with its world placement kept.
    const std::vector<Change> changes = {
        {"leaf moves", [](auto&, auto&, auto& l, auto&) { l.localPosition.x += 0.25f; }},
        {"mid turns",
         [](auto&, auto& m, auto&, auto&) { m.localRotation = glm::angleAxis(1.1f, Vec3(0, 1, 0)); }},
        {"root scales",
         [](auto& r, auto&, auto&, auto&) {
             // Uneven scale above a rotated child makes the combined matrix skewed, a harder case
             // than plain movement.
             r.localScale = {3, 3, 1};
         }},
        {"root moves one axis", [](auto& r, auto&, auto&, auto&) { r.localPosition.z = -7.0f; }},
        {"leaf placed in world",
         [](auto&, auto&, auto& l, auto&) {
             // Sets a world position beneath moved, turned and scaled ancestors, so the local
             // value has to be derived through them.
             l.SetPosition({5, 5, 5});
         }},
        {"leaf turned in world",
         [](auto&, auto&, auto& l, auto&) { l.SetRotation(glm::angleAxis(0.3f, Vec3(0, 0, 1))); }},
        {"mid to other, local kept",
         [](auto&, auto& m, auto&, auto& o) { m.object().SetParent(&o.object(), false); }},
        {"mid back, world kept",
         [](auto& r, auto& m, auto&, auto&) { m.object().SetParent(&r.object(), true); }},
        {"mid to root level", [](auto&, auto& m, auto&, auto&) { m.object().SetParent(nullptr, false); }},
        {"signed zero", [](auto& r, auto&, auto&, auto&) { r.localPosition.x = -0.0f; }},
        {"no change", [](auto&, auto&, auto&, auto&) {}},
    };
    Transform* all[] = {&root.transform(), &mid.transform(), &leaf.transform(), &other.transform()};
    // Reading the world values here fills the caches before the first edit. Without this pass,
    // that edit could not expose a stale result.
    for (Transform* t : all) {
        ExpectFresh(*t, "start");
    }
    for (const Change& c : changes) {
        c.apply(root.transform(), mid.transform(), leaf.transform(), other.transform());
        // Checks all four after each edit: descendants must follow, and unrelated transforms must
        // stay right.
        for (Transform* t : all) {
            ExpectFresh(*t, c.name);
        }
    }
}

TEST(TransformCacheTest, NewParentWithTheSameLocalValuesStillMovesTheChild) {
    // Two parents with equal local values but different worlds: the child must not keep the
    // first one's result.
    testkit::TestWorld tw;
    World& w = tw.world();
    Object& a = w.CreateObject("a");
    Object& holder = w.CreateObject("holder");
    holder.transform().localPosition = {10, 0, 0};
    Object& b = w.CreateObject("b", &holder);
    a.transform().localPosition = b.transform().localPosition = {1, 0, 0};
    Object& child = w.CreateObject("child", &a);
    // This read stores the result under the first parent, which is the value that must not survive
    // the move.
    EXPECT_FLOAT_EQ(child.transform().position().x, 1.0f);
    child.SetParent(&b, false);
    // 10 from the holder, 1 from b and 1 from the child's own...
    EXPECT_FLOAT_EQ(child.transform().position().x, 11.0f);
    holder.transform().localPosition.x = 20.0f;
    // The change is two levels up, and neither b nor the child was touched: 20 + 1 = 21.
    EXPECT_FLOAT_EQ(child.transform().position().x, 21.0f);
}

// No frame is stepped here, so queries and bounds have to pick up edited fields at the moment they
// are asked.
TEST(TransformCacheTest, ColliderShapeFollowsAnAncestorAndItsOwnBoxFields) {
    testkit::TestWorld tw;
    World& w = tw.world();
    Object& rig = w.CreateObject("rig");
    Object& body = w.CreateObject("body", &rig);
    BoxCollider& box = body.AddComponent<BoxCollider>();
    Physics& physics = Physics::Get();

    EXPECT_EQ(physics.OverlapSphere({0, 0, 0}, 0.1f).size(), 1u);
    rig.transform().localPosition = {5, 0, 0};
    // The old place must be empty as well, not just the new one filled.
    EXPECT_TRUE(physics.OverlapSphere({0, 0, 0}, 0.1f).empty());
    EXPECT_EQ(physics.OverlapSphere({5, 0, 0}, 0.1f).size(), 1u);
    EXPECT_FLOAT_EQ(box.bounds().center().x, 5.0f);

    rig.transform().localRotation = glm::angleAxis(glm::radians(90.0f), Vec3(0, 1, 0));
    box.center = {1, 0, 0}; // local +x now points along world -z
    EXPECT_NEAR(box.bounds().center().z, -1.0f, 1e-5f);
    box.size = {4, 1, 1};
    // Extents are half sizes: the 4 units along local x become 2 on either side along world z.
    EXPECT_NEAR(box.bounds().extents().z, 2.0f, 1e-5f);
    // With its centre at z = -1 and a half length of 2, the box runs from z = -3 to 1, so a point
    // at -10 is nearest to -3.
    EXPECT_NEAR(box.ClosestPoint({5, 0, -10}).z, -3.0f, 1e-5f);
}

struct EnterCount : Behaviour<EnterCount> {
    int entered = 0;
    void OnTriggerEnter(Collider&) override { ++entered; }
};

// The crate's own fields never change. Entries must be found from world placement, whether the
// carrier moves or the trigger itself grows.
TEST(TransformCacheTest, TriggerHearsAColliderCarriedInByItsParent) {
    testkit::TestWorld tw;
    World& w = tw.world();
    Object& zone = w.CreateObject("zone");
    zone.AddComponent<BoxCollider>().isTrigger = true;
    EnterCount& count = zone.AddComponent<EnterCount>();
    Object& carrier = w.CreateObject("carrier");
    carrier.transform().localPosition = {0, 5, 0};
    w.CreateObject("crate", &carrier).AddComponent<BoxCollider>();
    tw.Step();
    EXPECT_EQ(count.entered, 0);

    carrier.transform().localPosition.y = 0.5f; // only the parent moves
    // Three frames of continued overlap still count as a single entry.
    tw.Step(3);
    EXPECT_EQ(count.entered, 1);
    carrier.transform().localPosition.y = 5.0f;
    // This step lets the crate be seen outside, so that the next overlap counts as a new entry.
    tw.Step();
    zone.transform().localScale = Vec3(20.0f); // now the trigger grows over it
    tw.Step();
    EXPECT_EQ(count.entered, 2);
}

} // namespace
