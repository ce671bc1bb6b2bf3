#include "engine/core/Math.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace eng;

namespace {

BoxCollider& AddBox(World& world, const char* name, Vec3 position, Vec3 size = Vec3(1.0f), int layer = 0) {
    Object& o = world.CreateObject(name);
    o.layer = layer;
    o.transform().localPosition = position;
    BoxCollider& box = o.AddComponent<BoxCollider>();
    box.size = size;
    return box;
}

std::vector<std::string> Names(const std::vector<Collider*>& cs) {
    std::vector<std::string> out;
    for (Collider* c : cs) {
        out.push_back(c->object().name);
    }
    return out;
}

class OverlapSphereTest : public ::testing::Test {
protected:
    testkit::TestWorld tw;
    World& world = tw.world();
    Physics& physics = Physics::Get();
};

TEST_F(OverlapSphereTest, FindsCellsAroundAPointOnEveryLayer) {
    // A 3 x 3 board of touching unit cells, each on its own layer.
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            const std::string name = std::to_string(x) + "," + std::to_string(y);
            AddBox(world, name.c_str(), Vec3(x, 0, y), Vec3(1.0f, 0.1f, 1.0f), 3 * y + x);
        }
    }
    EXPECT_EQ(Names(physics.OverlapSphere(Vec3(1, 0, 1), 0.1f)), (std::vector<std::string>{"1,1"}));
    // Reaching the four side neighbours' faces (0.5 away) but not the diagonal corners (0.707).
    EXPECT_EQ(Names(physics.OverlapSphere(Vec3(1, 0, 1), 0.6f)),
              (std::vector<std::string>{"1,0", "0,1", "1,1", "2,1", "1,2"}));
    EXPECT_EQ(Names(physics.OverlapSphere(Vec3(1, 0, 1), 0.6f, Physics::LayerBit(4))),
              (std::vector<std::string>{"1,1"}));
    EXPECT_TRUE(physics.OverlapSphere(Vec3(1, 5, 1), 0.1f).empty());
}

TEST_F(OverlapSphereTest, SkipsDisabledAndUsesTheTrueShapeNotItsBounds) {
    BoxCollider& cell = AddBox(world, "cell", Vec3(0.0f));
    cell.enabled = false;
    EXPECT_TRUE(physics.OverlapSphere(Vec3(0.0f), 0.1f).empty());
    cell.enabled = true;
    EXPECT_EQ(physics.OverlapSphere(Vec3(0.0f), 0.1f).size(), 1u);

    // A box turned 45 degrees: its bounds reach the corner region at (0.6, 0, 0.6), the box does not.
    BoxCollider& turned = AddBox(world, "turned", Vec3(10, 0, 0));
    turned.transform().localRotation = Euler(0, 45, 0);
    EXPECT_TRUE(turned.bounds().Contains(Vec3(10.6f, 0, 0.6f)));
    EXPECT_TRUE(physics.OverlapSphere(Vec3(10.6f, 0, 0.6f), 0.05f).empty());
    EXPECT_EQ(physics.OverlapSphere(Vec3(10.6f, 0, 0), 0.05f).size(), 1u);

    // Stretched by its object to 4 units along x (its size stays 1).
    BoxCollider& plank = AddBox(world, "plank", Vec3(0, 0, 10));
    plank.transform().localScale = Vec3(4, 1, 1);
    EXPECT_EQ(physics.OverlapSphere(Vec3(1.8f, 0, 10), 0.1f).size(), 1u);
    EXPECT_TRUE(physics.OverlapSphere(Vec3(2.2f, 0, 10), 0.1f).empty());
}

// Records every trigger notice its object receives.
std::vector<std::string> g_log;

struct TriggerLog : Behaviour<TriggerLog> {
    std::string label = "log";
    bool destroyCars = false;
    void OnTriggerEnter(Collider& other) override {
        g_log.push_back(label + ":" + other.object().name + ":" + other.object().tag);
        if (destroyCars && other.object().tag == "Car") {
            other.object().world().Destroy(other.object());
        }
    }
};

struct LateMover : Behaviour<LateMover> {
    Vec3 step{0.0f};
    void OnLateUpdate() override {
        transform().localPosition += step;
        g_log.push_back("late");
    }
};

class TriggerTest : public ::testing::Test {
protected:
    void SetUp() override { g_log.clear(); }

    // Water below the board: a unit box stretched by its transform into a wide trigger whose top
    // face sits at y = -1.5.
    BoxCollider& MakeWater() {
        BoxCollider& water = AddBox(world, "Water", Vec3(0, -2, 0));
        water.transform().localScale = Vec3(10, 1, 10);
        water.isTrigger = true;
        water.object().AddComponent<TriggerLog>();
        return water;
    }
    Object& MakeCar(Vec3 at) {
        BoxCollider& car = AddBox(world, "Car", at, Vec3(0.5f));
        car.object().tag = "Car";
        return car.object();
    }

    testkit::TestWorld tw;
    World& world = tw.world();
};

TEST_F(TriggerTest, EntryFiresOncePerOverlapWithTheEnteringTag) {
    MakeWater();
    Object& car = MakeCar(Vec3(0, 0, 0));
    tw.Step();
    EXPECT_TRUE(g_log.empty());

    car.transform().localPosition.y = -1.0f; // bottom face at -1.25: not yet in
    tw.Step();
    EXPECT_TRUE(g_log.empty());
    car.transform().localPosition.y = -1.5f; // half in
    tw.Step(5);
    car.transform().localPosition.y = -2.0f; // deeper, still overlapping
    tw.Step(5);
    EXPECT_EQ(g_log, (std::vector<std::string>{"log:Car:Car"}));

    car.transform().localPosition.y = 3.0f; // out, then in again
    tw.Step();
    car.transform().localPosition.y = -2.0f;
    tw.Step();
    EXPECT_EQ(g_log, (std::vector<std::string>{"log:Car:Car", "log:Car:Car"}));
}

TEST_F(TriggerTest, EveryComponentOfTheTriggerObjectHearsItAfterTheLateUpdates) {
    BoxCollider& water = MakeWater();
    water.object().AddComponent<TriggerLog>().label = "second";
    Object& rock = world.CreateObject("Rock");
    rock.transform().localPosition = Vec3(3, 0, 0);
    rock.AddComponent<BoxCollider>();
    LateMover& mover = rock.AddComponent<LateMover>();
    tw.Step();
    g_log.clear();

    mover.step = Vec3(0, -2, 0); // moved into the water during this frame's late update
    tw.Step();
    EXPECT_EQ(g_log, (std::vector<std::string>{"late", "log:Rock:", "second:Rock:"}));
}

TEST_F(TriggerTest, DisabledHiddenAndOwnCollidersDoNotEnter) {
    BoxCollider& water = MakeWater();
    // The trigger's own object may carry more shapes; they never enter it.
    water.object().AddComponent<BoxCollider>();
    Object& car = MakeCar(Vec3(0, -2, 0));
    BoxCollider* carBox = car.GetComponent<BoxCollider>();

    carBox->enabled = false;
    tw.Step(2);
    EXPECT_TRUE(g_log.empty());
    carBox->enabled = true;
    tw.Step();
    EXPECT_EQ(g_log.size(), 1u);

    car.SetActive(false);
    tw.Step();
    car.SetActive(true); // shown again inside: a new overlap
    tw.Step();
    EXPECT_EQ(g_log.size(), 2u);

    water.enabled = false;
    tw.Step();
    car.transform().localPosition.y = 5.0f;
    tw.Step();
    car.transform().localPosition.y = -2.0f;
    tw.Step();
    EXPECT_EQ(g_log.size(), 2u) << "a disabled trigger notices nothing";
}

TEST_F(TriggerTest, DestroyingTheEnteringObjectInANoticeIsSafe) {
    BoxCollider& water = MakeWater();
    water.object().GetComponent<TriggerLog>()->destroyCars = true;
    water.object().AddComponent<TriggerLog>().label = "after";
    BoxCollider& pond = AddBox(world, "Pond", Vec3(0, -2, 0), Vec3(2.0f));
    pond.isTrigger = true;
    pond.object().AddComponent<TriggerLog>().label = "pond";
    Ref<Object> car = &MakeCar(Vec3(0, -2, 0));

    tw.Step(3);
    EXPECT_FALSE(car.live());
    // The car, gone after its first notice, reaches nobody else; the pond, which overlaps the water
    // as well, is still heard of and hears of the water.
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "log:Car:Car"), 1);
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "after:Car:Car"), 0);
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "pond:Car:Car"), 0);
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "pond:Water:"), 1);
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "after:Pond:"), 1);
}

} // namespace
