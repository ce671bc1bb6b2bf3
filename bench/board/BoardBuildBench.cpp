// The full build of a level-201 board (9 x 9, 15 coins, 15 block tiles) with every object it makes.
#include "Scripts/GameMechanism/GridManager.h"
#include "Scripts/LevelManager/LevelManager.h"
#include "content/GameScenes.h"
#include "engine/backend/null/NullBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <unistd.h>

namespace {

/// 81 cells, start and end, the car, 15 coins and 15 block tiles.
constexpr std::size_t kPieces = 81 + 2 + 1 + 15 + 15;

void BM_BuildLevel201Board(benchmark::State& state) {
    eng::Log::SetEcho(false);
    eng::Engine engine(std::make_unique<eng::NullBackend>());
    const auto prefsFile =
        std::filesystem::temp_directory_path() / ("paver-board-bench-" + std::to_string(getpid()) + ".json");
    engine.OpenPreferences(prefsFile);
    eng::World& world = engine.world();
    content::RegisterGameScenes(world);
    world.LoadSceneNow(content::kSampleGameScene);
    LevelManager::Instance->overrideLevel = true;
    LevelManager::Instance->testLevel = 201;
    engine.Step();
    GridManager& scene = *world.FindObjectOfType<GridManager>();
    eng::Object& root = *scene.gridManager;
    // Everything a build makes hangs under the board root.
    auto clearBoard = [&] {
        for (eng::Object* child : std::vector<eng::Object*>(root.children())) {
            world.Destroy(*child);
        }
        world.RunEndOfFrame(engine.time().time);
    };
    clearBoard(); // the scene's own board

    for (auto _ : state) {
        // A fresh board component with the scene's settings, so each build starts from nothing.
        eng::Object& holder = world.CreateObject("BenchBoard");
        auto& board = holder.AddComponent<GridManager>();
        board.gridCellPrefab = scene.gridCellPrefab;
        board.startRoadPrefab = scene.startRoadPrefab;
        board.endRoadPrefab = scene.endRoadPrefab;
        board.carPrefab = scene.carPrefab;
        board.coinPrefab = scene.coinPrefab;
        board.blockTilePrefab = scene.blockTilePrefab;
        board.gridMapCameraController = scene.gridMapCameraController;

        // The board's own start is the build; the starts of what it made run in the same pass.
        const auto start = std::chrono::steady_clock::now();
        world.RunPendingStarts();
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());

        benchmark::DoNotOptimize(board.blockedPositions.size());
        if (root.children().size() != kPieces) {
            state.SkipWithError("the build did not make one level-201 board");
            break;
        }
        world.Destroy(holder);
        clearBoard();
    }
    std::filesystem::remove(prefsFile);
    state.counters["pieces"] = static_cast<double>(kPieces);
}

BENCHMARK(BM_BuildLevel201Board)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace
