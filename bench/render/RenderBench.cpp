// One rendered frame of the game scene at the default window and at the 1080 x 1920 reference, beside
// a frame that only clears the screen. Needs a display: run.sh starts Xvfb when none is set.
#include "AssetPaths.h"
#include "content/GameScenes.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

using namespace eng;

enum class Frame { ClearOnly, GameScene };

void BM_Frame(benchmark::State& state, Frame kind) {
    Log::SetEcho(false);
    SdlBackendOptions options;
    options.windowSize = IVec2(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    options.resizable = false;
    options.audio = false;
    options.assetDirectory = PAVER_ASSET_DIR;
    auto window = std::make_unique<SdlBackend>(options);
    if (!window->ok()) {
        state.SkipWithError(("no window: " + window->error()).c_str());
        return;
    }
    SdlBackend* sdl = window.get();
    Engine engine(std::move(window));
    const auto prefs =
        std::filesystem::temp_directory_path() / ("paver-bench-" + std::to_string(getpid()) + ".json");
    engine.OpenPreferences(prefs);
    if (kind == Frame::GameScene) {
        Random::SeedSource::UseSequence({1, 2, 3});
        content::RegisterGameScenes(engine.world());
        engine.world().LoadSceneNow(content::kSampleGameScene);
    } else {
        engine.world().CreateObject("Camera").AddComponent<Camera>();
    }
    // Past the build and the tray's fill; then no frame-rate cap, so each frame is all work.
    for (int i = 0; i < 10; ++i) {
        engine.Step();
    }
    engine.time().targetFrameRate = -1;
    for (auto _ : state) {
        engine.Step();
        sdl->Finish();
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    std::error_code ec;
    std::filesystem::remove(prefs, ec);
}

void Sizes(benchmark::internal::Benchmark* b) {
    b->Args({540, 960})->Args({1080, 1920});
    b->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(5)->ReportAggregatesOnly(true);
}

BENCHMARK_CAPTURE(BM_Frame, clear_only, Frame::ClearOnly)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_Frame, game_scene, Frame::GameScene)->Apply(Sizes);

} // namespace

BENCHMARK_MAIN();
