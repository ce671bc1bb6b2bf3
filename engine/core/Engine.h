/// @file Engine.h The running engine: owns the world, scheduler, time and input, and steps frames.
#pragma once

#include "engine/core/Backend.h"
#include "engine/core/Input.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Task.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace eng {

class Preferences;
class Device;

/// Points in the frame where engine facilities hook in.
enum class FramePhase {
    BeforeUpdate, ///< after input and starts: UI clicks
    Update,       ///< beside the per-frame updates: tweens
    Triggers,     ///< after late updates: trigger checks
    Count
};

class Engine {
public:
    explicit Engine(std::unique_ptr<Backend> backend);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The engine that is running; exactly one exists at a time.
    static Engine& Current();
    static bool HasCurrent();

    World& world() { return world_; }
    Scheduler& scheduler() { return scheduler_; }
    Time& time() { return time_; }
    Input& input() { return input_; }
    Backend& backend() { return *backend_; }
    IVec2 ScreenSize() const { return backend_->ScreenSize(); }

    /// Opens the preferences store at this file (replacing any open one, unsaved writes dropped).
    void OpenPreferences(const std::filesystem::path& file);
    /// The open store; a temporary one is opened (with a warning) if none was.
    Preferences& prefs();
    Device& device();

    /// One frame: input, starts, updates, routines, late updates, triggers, end of frame, render.
    void Step();
    /// Steps until the backend asks to quit or maxFrames frames ran (maxFrames < 0: no limit).
    void Run(long maxFrames = -1);

    /// Runs a task that belongs to no object; it survives scene loads and resumes on the main thread.
    void Spawn(Task<void> task);
    std::size_t SpawnedCount() const { return spawned_.size(); }

    /// Hooks a facility into the frame; returns an id for RemoveSystem.
    int AddSystem(FramePhase phase, std::function<void()> fn);
    void RemoveSystem(int id);
    /// The engine's one instance of a facility (physics, tweens, audio, ...), made on first use with
    /// T(Engine&) or, failing that, T(). Facilities outlive every object, so components may unregister from
    /// them freely.
    template <class T> T& Service() {
        auto it = services_.find(std::type_index(typeid(T)));
        if (it == services_.end()) {
            auto holder = std::make_unique<ServiceHolder<T>>(*this);
            T& ref = holder->value;
            services_.emplace(std::type_index(typeid(T)), std::move(holder));
            return ref;
        }
        return static_cast<ServiceHolder<T>*>(it->second.get())->value;
    }
    template <class T> bool HasService() const { return services_.count(std::type_index(typeid(T))) != 0; }

    /// Called once per frame just before drawing (cameras, canvases and the like refresh here).
    int AddRenderListener(std::function<void()> fn);

private:
    struct System {
        int id;
        FramePhase phase;
        std::function<void()> fn;
    };
    void RunSystems(FramePhase phase);

    struct ServiceBase {
        virtual ~ServiceBase() = default;
    };
    template <class T> struct ServiceHolder : ServiceBase {
        explicit ServiceHolder(Engine& e) : value(Make(e)) {}
        static T Make(Engine& e) {
            if constexpr (std::is_constructible_v<T, Engine&>) {
                return T(e);
            } else {
                return T();
            }
        }
        T value;
    };

    std::unique_ptr<Backend> backend_;
    Time time_;
    Input input_;
    Scheduler scheduler_;
    // Declared before the world so that facilities are destroyed after every object.
    std::unordered_map<std::type_index, std::unique_ptr<ServiceBase>> services_;
    World world_;
    std::vector<Task<void>> spawned_;
    std::unique_ptr<Preferences> prefs_;
    std::unique_ptr<Device> device_;
    std::vector<System> systems_;
    std::vector<std::function<void()>> renderListeners_;
    int nextSystemId_ = 1;
};

} // namespace eng
