/// @file TestWorld.h A headless engine for tests: fixed frame time, temporary store, log capture.
#pragma once

#include "engine/backend/null/NullBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <filesystem>
#include <memory>
#include <string>

namespace eng::testkit {

class TestWorld {
public:
    explicit TestWorld(double frameSeconds = 1.0 / 60.0, IVec2 screen = {1080, 1920});
    ~TestWorld();

    Engine& engine() { return *engine_; }
    World& world() { return engine_->world(); }
    Time& time() { return engine_->time(); }
    Input& input() { return engine_->input(); }
    NullBackend& backend() { return *backend_; }
    LogCapture& log() { return log_; }
    /// A fresh directory removed with the world.
    const std::filesystem::path& tempDir() const { return dir_; }

    void Step(int frames = 1);
    /// Steps whole frames until at least this much scaled time has passed.
    void Advance(float seconds);
    /// Steps until the predicate holds or maxFrames ran; returns whether it held.
    bool StepUntil(const std::function<bool()>& predicate, int maxFrames = 10000);
    /// A tap: queues a pointer press and release (and a one-frame touch) at a screen point and runs
    /// that frame.
    void Press(Vec2 screenPoint);
    /// Puts the pointer (and touch 0) down and runs that frame; it stays held until Release.
    void PressDown(Vec2 screenPoint);
    /// Moves the held pointer (and touch 0) and runs that frame.
    void DragTo(Vec2 screenPoint);
    /// Lifts the held pointer (and touch 0) and runs that frame.
    void Release(Vec2 screenPoint);
    /// Turns the wheel with the pointer at a screen point and runs that frame.
    void Wheel(Vec2 screenPoint, Vec2 notches);

private:
    std::filesystem::path dir_;
    LogCapture log_;
    NullBackend* backend_ = nullptr;
    std::unique_ptr<Engine> engine_;
};

} // namespace eng::testkit
