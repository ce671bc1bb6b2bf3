// One Update over many running tweens: the per-frame cost of the tween system.
#include "engine/core/Math.h"
#include "engine/tween/TweenManager.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr float kFrame = 1.0f / 60.0f;

void BM_FloatTweens(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    eng::TweenManager tweens;
    std::vector<float> values(n, 0.0f);
    for (int i = 0; i < n; ++i) {
        float* v = &values[i];
        tweens.To<float>([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 0.5f + 0.001f * i)
            .SetLoops(eng::kEndlessLoops)
            .SetAlive([] { return true; });
    }
    for (auto _ : state) {
        tweens.Update(kFrame);
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FloatTweens)->Arg(2000);

void BM_Vec3MovesAndPunches(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    eng::TweenManager tweens;
    std::vector<eng::Vec3> positions(n, eng::Vec3(0.0f));
    for (int i = 0; i < n; ++i) {
        eng::Vec3* p = &positions[i];
        auto get = [p] { return *p; };
        auto set = [p](eng::Vec3 v) { *p = v; };
        if (i % 2 == 0) {
            tweens.To<eng::Vec3>(get, set, eng::Vec3(1, 2, 3), 1.0f).SetEase(eng::Ease::OutBack).SetLoops(-1);
        } else {
            tweens.Punch<eng::Vec3>(get, set, eng::Vec3(0.03f), 0.3f, 1, 0.9f).SetLoops(-1);
        }
    }
    for (auto _ : state) {
        tweens.Update(kFrame);
        benchmark::DoNotOptimize(positions.data());
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_Vec3MovesAndPunches)->Arg(2000);

// Pulsing glows: endless two-step sequences under a sine ease, 2000 tweens in 1000 sequences.
void BM_GlowSequences(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    eng::TweenManager tweens;
    std::vector<float> alphas(n, 0.1f);
    for (int i = 0; i < n; ++i) {
        float* a = &alphas[i];
        auto set = [a](float x) { *a = x; };
        tweens.MakeSequence()
            .Append(tweens.FromTo<float>(set, 0.1f, 0.8f, 1.0f))
            .Append(tweens.FromTo<float>(set, 0.8f, 0.1f, 1.0f))
            .SetLoops(eng::kEndlessLoops)
            .SetEase(eng::Ease::InOutSine);
    }
    for (auto _ : state) {
        tweens.Update(kFrame);
        benchmark::DoNotOptimize(alphas.data());
    }
    state.SetItemsProcessed(state.iterations() * n * 2);
}
BENCHMARK(BM_GlowSequences)->Arg(1000);

} // namespace

BENCHMARK_MAIN();
