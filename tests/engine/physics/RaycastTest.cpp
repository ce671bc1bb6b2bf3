/*
 * Checks the physics raycasts against boxes placed at known spots, both from the middle of a
 * running frame and by direct calls. In the board tests a press on the test world's input reaches
 * a probe behaviour during its update; the probe turns the pointer into a camera ray, casts it and
 * stores the hit for the test to read back. The other tests cast straight after changing the
 * scene, mostly without stepping a frame, so they also require that queries see new, moved,
 * disabled and destroyed colliders at once. Expected distances follow from face position: a unit
 * box centred 5 away is met at 4.5.
 */
#include "engine/core/Input.h"
#include "engine/core/Math.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace eng;

namespace {

constexpr int kCellLayer = 8;

// The object has no parent, so the local position is also its world position. The world owns the
// object and the box; the returned reference is valid until either is destroyed.
BoxCollider& AddBox(World& world, const char* name, Vec3 position, Vec3 size = Vec3(1.0f), int layer = 0) {
    Object& o = world.CreateObject(name);
    o.layer = layer;
    o.transform().localPosition = position;
    BoxCollider& box = o.AddComponent<BoxCollider>();
    box.size = size;
    return box;
}

// Casts from its camera through each press, the way the board's tap handling does.
struct TapProbe : Behaviour<TapProbe> {
    Ref<Camera> camera;
    std::uint32_t mask = Physics::kAllLayers;
    // Overwritten on each press, and a miss leaves it empty, so it describes the latest press
    // alone.
    std::optional<RaycastHit> lastHit;
    int presses = 0;
    void OnUpdate() override {
        if (!Input::Get().PointerPressedThisFrame()) {
            return;
        }
        ++presses;
        // The camera must be assigned before the first press, because it is dereferenced without a
        // check.
        lastHit =
            Physics::Get().Raycast(camera->ScreenPointToRay(Input::Get().PointerPosition()), 100.0f, mask);
    }
};

struct BoardCase {
    IVec2 screen;
    int side;
};

class BoardTapTest : public ::testing::TestWithParam<BoardCase> {};

TEST_P(BoardTapTest, PressOnCellCentreHitsThatCell) {
    const BoardCase bc = GetParam();
    testkit::TestWorld tw(1.0 / 60.0, bc.screen);
    World& world = tw.world();

    // A board camera's framing: pitched 60 down, turned 45, backed off from the centre.
    Object& camObj = world.CreateObject("BoardCamera");
    Camera& cam = camObj.AddComponent<Camera>();
    const Quat rot = Euler(60.0f, 45.0f, 0.0f);
    // Cells sit on whole coordinates from 0 to side - 1, so a side of 5 gives a centre of (2, 0,
    // 2) and a side of 11 gives (5, 0, 5).
    const Vec3 centre((bc.side - 1) * 0.5f, 0.0f, (bc.side - 1) * 0.5f);
    camObj.transform().localRotation = rot;
    // The distance grows with the board to keep it in view: 7.5 units back for a side of 5 and
    // 16.5 for 11, well inside the probe's reach of 100.
    camObj.transform().localPosition = centre - 1.5f * bc.side * Forward(rot);

    std::vector<BoxCollider*> cells;
    for (int y = 0; y < bc.side; ++y) {
        for (int x = 0; x < bc.side; ++x) {
            // Pushed row by row, so the cell at (x, y) has index y * side + x, which the lookup
            // after each press relies on. The board's y is the world's z.
            cells.push_back(&AddBox(world, "Cell", Vec3(x, 0, y), Vec3(1.0f, 0.1f, 1.0f), kCellLayer));
        }
    }
    // Something off the cell layer in front of the board that the mask must see through.
    AddBox(world, "Decoration", centre + Vec3(0, 1, 0), Vec3(0.5f), 0);

    TapProbe& probe = world.CreateObject("Probe").AddComponent<TapProbe>();
    probe.camera = &cam;
    probe.mask = Physics::LayerBit(kCellLayer);
    tw.Step();

    for (int y = 0; y < bc.side; ++y) {
        for (int x = 0; x < bc.side; ++x) {
            const Vec3 screen = cam.WorldToScreenPoint(Vec3(x, 0, y));
            // Clearing the old hit keeps a press that never reached the probe from passing on the
            // previous cell's result.
            probe.lastHit.reset();
            tw.Press(Vec2(screen.x, screen.y));
            ASSERT_TRUE(probe.lastHit.has_value()) << "cell " << x << "," << y;
            EXPECT_EQ(probe.lastHit->collider, cells[static_cast<std::size_t>(y * bc.side + x)])
                << "cell " << x << "," << y;
            // The press aims at the cell's centre at height 0, but the ray stops at the top face,
            // 0.05 higher. At the 60 degree pitch of the view's middle that shifts the hit
            // sideways by about 0.03, far less than the half cell at which rounding would name a
            // neighbour.
            EXPECT_EQ(RoundHalfEven(probe.lastHit->point.x), x);
            EXPECT_EQ(RoundHalfEven(probe.lastHit->point.z), y);
            EXPECT_NEAR(probe.lastHit->point.y, 0.05f, 1e-3f) << "enters through the top face";
        }
    }
    // One count per cell shows that each press was seen in exactly one frame, neither missed nor
    // repeated.
    EXPECT_EQ(probe.presses, bc.side * bc.side);
}

INSTANTIATE_TEST_SUITE_P(Screens, BoardTapTest,
                         ::testing::Values(BoardCase{{1080, 1920}, 5}, BoardCase{{540, 960}, 5},
                                           BoardCase{{1080, 1920}, 11}, BoardCase{{540, 960}, 11}),
                         [](const ::testing::TestParamInfo<BoardCase>& info) {
                             // Test names must be unique and may hold just letters, digits and
                             // underscores, hence forms such as 1080x1920_board5.
                             const BoardCase& c = info.param;
                             return std::to_string(c.screen.x) + "x" + std::to_string(c.screen.y) + "_board" +
                                    std::to_string(c.side);
                         });

class RaycastTest : public ::testing::Test {
protected:
    // Must stay declared ahead of the two references, since members are initialised in declaration
    // order and world is bound to what this object returns.
    testkit::TestWorld tw;
    World& world = tw.world();
    Physics& physics = Physics::Get();
};

TEST_F(RaycastTest, MaxDistanceAndLayerMask) {
    // Boxes of side 1 whose near faces stand 4.5 and 9.5 along the ray.
    BoxCollider& near = AddBox(world, "near", Vec3(0, 0, 5), Vec3(1.0f), 1);
    BoxCollider& far = AddBox(world, "far", Vec3(0, 0, 10), Vec3(1.0f), 2);
    const Ray ray(Vec3(0.0f), Vec3(0, 0, 1));
    struct Case {
        float maxDistance;
        std::uint32_t mask;
        const Collider* expected;
        // Read for rows that expect a hit; the rows expecting nullptr carry a placeholder 0.
        float distance;
    };
    const Case cases[] = {
        {kInfinity, Physics::kAllLayers, &near, 4.5f},
        {4.4f, Physics::kAllLayers, nullptr, 0},
        {4.5f, Physics::kAllLayers, &near, 4.5f}, // the reach is inclusive
        {kInfinity, Physics::LayerBit(2), &far, 9.5f},
        {9.0f, Physics::LayerBit(2), nullptr, 0},
        {kInfinity, Physics::LayerBit(1) | Physics::LayerBit(2), &near, 4.5f},
        {kInfinity, 0u, nullptr, 0},
    };
    for (const Case& c : cases) {
        auto hit = physics.Raycast(ray, c.maxDistance, c.mask);
        if (c.expected == nullptr) {
            EXPECT_FALSE(hit.has_value()) << "max " << c.maxDistance << " mask " << c.mask;
            continue;
        }
        ASSERT_TRUE(hit.has_value()) << "max " << c.maxDistance << " mask " << c.mask;
        EXPECT_EQ(hit->collider, c.expected);
        EXPECT_FLOAT_EQ(hit->distance, c.distance);
        EXPECT_NEAR(glm::distance(hit->point, Vec3(0, 0, c.distance)), 0.0f, 1e-5f);
        EXPECT_NEAR(hit->normal.z, -1.0f, 1e-5f);
    }

    // With no limits given, both boxes are reported, and the nearer one must come first.
    const auto all = physics.RaycastAll(ray);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].collider, &near);
    EXPECT_EQ(all[1].collider, &far);
}

TEST_F(RaycastTest, SkipsDisabledHiddenDestroyedAndOptionallyTriggers) {
    BoxCollider& first = AddBox(world, "first", Vec3(0, 0, 3));
    BoxCollider& second = AddBox(world, "second", Vec3(0, 0, 6));
    BoxCollider& third = AddBox(world, "third", Vec3(0, 0, 9));
    const Ray ray(Vec3(0.0f), Vec3(0, 0, 1));
    // Reduces a cast to the name of the nearest object hit, or "none". Each check below changes
    // one state of the first box and then restores it, so that the next check starts from three
    // plain boxes.
    auto hitName = [&](TriggerQuery q = TriggerQuery::Hit) {
        auto h = physics.Raycast(ray, kInfinity, Physics::kAllLayers, q);
        return h ? h->collider->object().name : std::string("none");
    };

    EXPECT_EQ(hitName(), "first");
    first.enabled = false;
    EXPECT_EQ(hitName(), "second");
    first.enabled = true;

    first.isTrigger = true;
    EXPECT_EQ(hitName(), "first") << "rays hit triggers unless told otherwise";
    EXPECT_EQ(hitName(TriggerQuery::Ignore), "second");
    first.isTrigger = false;

    first.object().SetActive(false);
    EXPECT_EQ(hitName(), "second") << "a hidden object's collider takes no hits";
    first.object().SetActive(true);
    EXPECT_EQ(hitName(), "first");

    // Two kinds of removal are covered together: the whole first object, and the second one's
    // collider while its object lives on. No frame runs before the next cast, and the step after
    // it shows that finishing the frame leaves the answer unchanged.
    world.Destroy(first.object());
    world.Destroy(second); // the component alone
    EXPECT_EQ(hitName(), "third") << "destroyed colliders drop out at once, before the frame ends";
    tw.Step();
    EXPECT_EQ(hitName(), "third");
    (void)third;
}

// The shell spans -1 to 1 around the ray's origin. Neither its near side, behind the origin, nor
// its far side at z = 1 may count as a hit, so the cast goes on to the box whose face stands at
// 4.5.
TEST_F(RaycastTest, RayStartingInsideABoxPassesOutOfIt) {
    AddBox(world, "shell", Vec3(0.0f), Vec3(2.0f));
    AddBox(world, "beyond", Vec3(0, 0, 5));
    auto hit = physics.Raycast(Ray(Vec3(0.0f), Vec3(0, 0, 1)));
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider->object().name, "beyond");
}

TEST_F(RaycastTest, TemplateCollidersAreNotInTheWorldUntilCloned) {
    Object& tmpl = world.CreateTemplate("Tile");
    tmpl.transform().localPosition = Vec3(0, 0, 5);
    tmpl.AddComponent<BoxCollider>();
    const Ray ray(Vec3(0.0f), Vec3(0, 0, 1));
    EXPECT_FALSE(physics.Raycast(ray));
    Object& copy = world.Instantiate(tmpl);
    auto hit = physics.Raycast(ray);
    ASSERT_TRUE(hit.has_value());
    // Compares addresses, so the hit has to belong to the clone itself and not to the template it
    // was made from.
    EXPECT_EQ(&hit->collider->object(), &copy);
}

TEST_F(RaycastTest, BoxFollowsRotationScaleAndParents) {
    struct Case {
        const char* what;
        Vec3 parentScale;
        Quat rotation;
        Vec3 scale;
        Vec3 center;
        // Each ray starts at x = -10 and runs along +x, so this is 10 plus the x of the entry
        // face. In the offset row, a centre of -1 doubled by the scale lies at -2 with a half
        // width of 1, which puts the face at -3 and the distance at 7.
        float distance;
        Vec3 normal;
    };
    const float h = 0.70710678f;
    const Case cases[] = {
        {"plain", Vec3(1), Quat(1, 0, 0, 0), Vec3(1), Vec3(0), 9.5f, {-1, 0, 0}},
        {"scaled", Vec3(1), Quat(1, 0, 0, 0), Vec3(4, 1, 1), Vec3(0), 8.0f, {-1, 0, 0}},
        {"offset centre scaled", Vec3(1), Quat(1, 0, 0, 0), Vec3(2, 1, 1), Vec3(-1, 0, 0), 7.0f, {-1, 0, 0}},
        {"parent scaled", Vec3(3), Quat(1, 0, 0, 0), Vec3(1), Vec3(0), 8.5f, {-1, 0, 0}},
        // Turned 45 degrees with its local x doubled: the ray enters through the -forward face at
        // |x| = 0.5 / cos 45.
        {"turned and stretched", Vec3(1), Euler(0, 45, 0), Vec3(2, 1, 1), Vec3(0), 10.0f - h, {-h, 0, -h}},
    };
    for (const Case& c : cases) {
        Object& parent = world.CreateObject("parent");
        parent.transform().localScale = c.parentScale;
        Object& o = world.CreateObject("box", &parent);
        o.transform().localRotation = c.rotation;
        o.transform().localScale = c.scale;
        o.AddComponent<BoxCollider>().center = c.center;
        auto hit = physics.Raycast(Ray(Vec3(-10, 0, 0), Vec3(1, 0, 0)));
        ASSERT_TRUE(hit.has_value()) << c.what;
        EXPECT_NEAR(hit->distance, c.distance, 1e-4f) << c.what;
        EXPECT_NEAR(glm::distance(hit->normal, c.normal), 0.0f, 1e-4f) << c.what;
        // Takes the child box with it. All cases share one spot, so a leftover box could be hit
        // first: the face at distance 7 from the offset row would hide the parent-scaled one at
        // 8.5.
        world.Destroy(parent);
    }
}

TEST_F(RaycastTest, ZeroScaleAndZeroDirectionHitNothing) {
    BoxCollider& flat = AddBox(world, "flat", Vec3(0, 0, 5));
    // Flattening y leaves a box without volume, and the ray runs exactly within its plane at y =
    // 0. The cast has to report a miss there instead of an undefined distance or normal.
    flat.transform().localScale = Vec3(1, 0, 1);
    EXPECT_FALSE(physics.Raycast(Ray(Vec3(0.0f), Vec3(0, 0, 1))));
    AddBox(world, "box", Vec3(0.0f, 0.0f, 8.0f));
    // A zero vector cannot be normalised, so such a ray has no direction and has to miss even with
    // boxes present.
    EXPECT_FALSE(physics.Raycast(Ray(Vec3(0.0f), Vec3(0.0f))));
}

} // namespace
