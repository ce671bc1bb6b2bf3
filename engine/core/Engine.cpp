/*
 * Owns the frame loop and the single current engine that static accessors such as Time::Get reach.
 * A step advances time, samples input, runs the world, the hooked systems and the routines in a
 * fixed order, then cleans up spawned tasks and renders. Preferences and device are created on
 * first use, and opening a store also tells the device its path. One engine must be destroyed
 * before the next is constructed.
 */
#include "engine/core/Engine.h"

#include "engine/core/Device.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"

#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <exception>

namespace eng {

namespace {
Engine* g_engine = nullptr;
}

Engine& Engine::Current() {
    assert(g_engine && "no engine is running");
    return *g_engine;
}
bool Engine::HasCurrent() {
    return g_engine != nullptr;
}

Time& Time::Get() {
    return Engine::Current().time();
}
Input& Input::Get() {
    return Engine::Current().input();
}

Engine::Engine(std::unique_ptr<Backend> backend)
    : backend_(std::move(backend)), scheduler_(time_), world_(scheduler_) {
    assert(g_engine == nullptr && "one engine at a time");
    g_engine = this;
    Scheduler::SetCurrent(&scheduler_);
}

// Tasks and objects go while the engine and scheduler are still current, so code run by their
// destruction can reach both. Members destroyed after this body can no longer use
// Engine::Current().
Engine::~Engine() {
    spawned_.clear();
    world_.DestroyAllNow();
    g_engine = nullptr;
    Scheduler::SetCurrent(nullptr);
}

// Replaces the previous store, so references obtained earlier from prefs() no longer hold.
void Engine::OpenPreferences(const std::filesystem::path& file) {
    prefs_ = std::make_unique<Preferences>(file);
    // The store is the player: its path is part of the id the server knows the player by.
    device().SetStorePath(file);
}

Preferences& Engine::prefs() {
    if (!prefs_) {
        // The process id in the name keeps engines running at the same time in different processes
        // apart.
        const auto file =
            std::filesystem::temp_directory_path() / ("paver-prefs-" + std::to_string(getpid()) + ".json");
        Log::Warning("No preferences store was opened; using " + file.string());
        OpenPreferences(file);
    }
    return *prefs_;
}

Device& Engine::device() {
    if (!device_) {
        device_ = std::make_unique<Device>();
    }
    return *device_;
}

void Engine::Spawn(Task<void> task) {
    spawned_.push_back(std::move(task));
    spawned_.back().Begin();
}

int Engine::AddSystem(FramePhase phase, std::function<void()> fn) {
    systems_.push_back({nextSystemId_, phase, std::move(fn)});
    return nextSystemId_++;
}

// An unknown id removes nothing.
void Engine::RemoveSystem(int id) {
    std::erase_if(systems_, [&](const System& s) { return s.id == id; });
}

int Engine::AddRenderListener(std::function<void()> fn) {
    renderListeners_.push_back(std::move(fn));
    return static_cast<int>(renderListeners_.size());
}

void Engine::RunSystems(FramePhase phase) {
    // Indexing and calling a copy of the function let a system add others while it runs, even if
    // the vector reallocates. One added for the same phase still runs in this pass.
    for (std::size_t i = 0; i < systems_.size(); ++i) {
        if (systems_[i].phase == phase) {
            auto fn = systems_[i].fn;
            fn();
        }
    }
}

void Engine::Step() {
    const double dt = backend_->NextFrameDelta(time_.targetFrameRate);
    time_.unscaledDeltaTime = static_cast<float>(dt);
    // Only the scaled clock follows timeScale: a delta of 0.02 s at scale 0.5 moves time by 0.01
    // and unscaledTime by 0.02.
    time_.deltaTime = static_cast<float>(dt * time_.timeScale);
    time_.unscaledTime += dt;
    time_.time += static_cast<double>(time_.deltaTime);
    ++time_.frameCount;

    backend_->PollEvents(input_);
    input_.Sample();

    // Comes before the updates because a component's OnStart must precede its first OnUpdate.
    world_.RunPendingStarts();
    RunSystems(FramePhase::BeforeUpdate);
    world_.RunUpdates();
    RunSystems(FramePhase::Update);
    scheduler_.RunRoutineStep();
    world_.RunLateUpdates();
    RunSystems(FramePhase::Triggers);
    scheduler_.RunEndOfFrameStep();
    world_.RunEndOfFrame(time_.time);

    // Runs before finished tasks are erased, since the error is read from the task. Rethrowing it
    // is how its message is obtained for the log.
    for (auto& t : spawned_) {
        if (t.failed()) {
            try {
                std::rethrow_exception(t.error());
            } catch (const std::exception& e) {
                Log::Error(std::string("task failed: ") + e.what());
            } catch (...) {
                Log::Error("task failed");
            }
        }
    }
    std::erase_if(spawned_, [](const Task<void>& t) { return t.done(); });

    for (auto& fn : renderListeners_) {
        fn();
    }
    backend_->Render(*this);
}

void Engine::Run(long maxFrames) {
    // A quit request is checked before each step, so one already pending runs no frame. A limit of
    // 0 runs none either.
    for (long i = 0; maxFrames < 0 || i < maxFrames; ++i) {
        if (backend_->QuitRequested()) {
            break;
        }
        Step();
    }
}

} // namespace eng
