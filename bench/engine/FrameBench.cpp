// One frame over a scene of 2,000 objects: every object updates, runs a routine and a tween.
#include "engine/backend/null/NullBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

using namespace eng;

struct Spinner : Behaviour<Spinner> {
    float angle = 0.0f;
    int ticks = 0;
    void OnStart() override { StartRoutine(Pulse()); }
    void OnUpdate() override { angle += Time::Get().deltaTime * 90.0f; }
    // Never finishes: each round waits 0.05 s and then one more frame, so both kinds of wait are
    // part of the load for as long as the benchmark runs.
    Routine Pulse() {
        for (;;) {
            ++ticks;
            co_await WaitSeconds{0.05f};
            co_await NextFrame{};
        }
    }
};

void BM_FrameOf2000Objects(benchmark::State& state) {
    Log::SetEcho(false);
    Engine engine(std::make_unique<NullBackend>());
    TweenManager tweens;
    // The tweens live outside the engine, so they move only because this system updates them
    // during each frame's Update phase.
    engine.AddSystem(FramePhase::Update, [&] { tweens.Update(Time::Get().deltaTime); });
    for (int i = 0; i < 2000; ++i) {
        std::string name = "o";
        name += std::to_string(i); // operator+ here trips a false -Wrestrict in GCC 12 at -O2
        Object& o = engine.world().CreateObject(name);
        o.AddComponent<Spinner>();
        Transform* t = &o.transform();
        // The getter and setter below hold a raw Transform pointer; this reference gives the tween
        // a way to ask whether the object still lives.
        Ref<Object> alive(&o);
        tweens
            .To<Vec3>([t] { return t->localPosition; }, [t](Vec3 v) { t->localPosition = v; }, Vec3(1, 2, 3),
                      1.0f)
            .SetTarget(&o)
            .SetAlive([alive] { return alive.live(); })
            .SetLoops(-1);
    }
    // One untimed frame first, to keep first-frame work out of the measurement.
    engine.Step();
    for (auto _ : state) {
        engine.Step();
    }
    // Counts objects, not frames: a 1 ms frame reports as 2 million items per second.
    state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_FrameOf2000Objects)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
