// A board-like scene: 400 box colliders in rows under a board root, one moving car with a trigger
// under it, and a few sphere queries a frame, as the placement code makes them.
#include "engine/backend/null/NullBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

using namespace eng;

struct Drive : Behaviour<Drive> {
    float t = 0.0f;
    void OnUpdate() override {
        t += Time::Get().deltaTime;
        transform().localPosition = Vec3(10.0f * std::sin(t), 0.5f, 10.0f * std::cos(t));
    }
};

struct Counter : Behaviour<Counter> {
    int entered = 0;
    void OnTriggerEnter(Collider&) override { ++entered; }
};

void BM_TriggersAndQueriesOverABoard(benchmark::State& state) {
    Log::SetEcho(false);
    Engine engine(std::make_unique<NullBackend>());
    World& world = engine.world();
    Object& board = world.CreateObject("Board");
    board.transform().localPosition = Vec3(-10, 0, -10);
    for (int row = 0; row < 20; ++row) {
        Object& line = world.CreateObject("Row", &board);
        line.transform().localPosition = Vec3(0, 0, static_cast<float>(row));
        for (int col = 0; col < 20; ++col) {
            Object& cell = world.CreateObject("Cell", &line);
            cell.transform().localPosition = Vec3(static_cast<float>(col), 0, 0);
            cell.AddComponent<BoxCollider>().size = Vec3(0.9f, 0.2f, 0.9f);
        }
    }
    Object& car = world.CreateObject("Car");
    car.AddComponent<Drive>();
    car.AddComponent<BoxCollider>().size = Vec3(0.5f);
    Object& sensor = world.CreateObject("Sensor", &car);
    sensor.transform().localPosition = Vec3(0, -0.5f, 0);
    sensor.AddComponent<BoxCollider>().isTrigger = true;
    Counter& counter = sensor.AddComponent<Counter>();
    // Ten seconds of driving first: the entries counted there are the same in every build, a check
    // on the work rather than a speed.
    for (int i = 0; i < 600; ++i) {
        engine.Step();
    }
    state.counters["entries_in_600_frames"] = static_cast<double>(counter.entered);

    Physics& physics = Physics::Get();
    std::size_t found = 0;
    for (auto _ : state) {
        engine.Step();
        for (int i = 0; i < 4; ++i) {
            found += physics.OverlapSphere(Vec3(static_cast<float>(i) - 2.0f, 0, 0), 0.4f).size();
        }
    }
    benchmark::DoNotOptimize(found);
}
BENCHMARK(BM_TriggersAndQueriesOverABoard)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
