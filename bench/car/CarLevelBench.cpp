// A scripted player completes a level from the first tile to the win popup, headless at a fixed
// 1/60 s frame: the whole game loop of a level (board, placement, tray, car, popups).

#include "Scripts/LevelManager/PrefKeys.h"
#include "content/GameScenes.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/Random.h"
#include "tests/car/ScriptedPlayer.h"
#include "tests/support/TestWorld.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

namespace {

using eng::testkit::ScriptedPlayer;
using eng::testkit::TestWorld;

std::unique_ptr<TestWorld> LoadLevel(int level) {
    auto tw = std::make_unique<TestWorld>(1.0 / 60.0);
    content::RegisterGameScenes(tw->world());
    eng::Preferences& prefs = tw->engine().prefs();
    prefs.SetInt(PrefKeys::SavedLevel, level);
    prefs.SetInt(PrefKeys::TutorialCompleted, 1);
    tw->world().LoadSceneNow(content::kSampleGameScene);
    tw->Step(2);
    return tw;
}

void BM_ScriptedLevel(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    eng::Random::SeedSource::UseSequence({101, 202, 303});
    std::int64_t frames = 0;
    std::int64_t won = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<TestWorld> tw = LoadLevel(level);
        const std::uint64_t first = tw->time().frameCount;
        state.ResumeTiming();

        ScriptedPlayer player(*tw);
        const bool levelWon = player.PlayLevel(true);
        won += levelWon ? 1 : 0;

        state.PauseTiming();
        frames += static_cast<std::int64_t>(tw->time().frameCount - first);
        tw.reset();
        state.ResumeTiming();
        if (!levelWon) {
            // A level that was not finished would time something else.
            state.SkipWithError("the scripted player did not win the level");
            break;
        }
    }
    eng::Random::SeedSource::UseEntropy();
    const double iterations = static_cast<double>(state.iterations());
    state.counters["frames_per_level"] = static_cast<double>(frames) / iterations;
    state.counters["won"] = static_cast<double>(won) / iterations;
    // Simulated frames per second of CPU time.
    state.counters["frames_per_cpu_s"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_ScriptedLevel)->Arg(1)->Arg(51)->Arg(201)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // A level logs a few lines, and the tray warns when the narrowed frontier leaves it few fits;
    // keep them off the report.
    eng::Log::SetEchoLevel(eng::LogLevel::Error);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
