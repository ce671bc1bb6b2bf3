/*
 * Drives an Engine over a NullBackend, with its preferences in a randomly named temporary folder.
 * The input helpers queue their events first and then step one frame, so a test can check the
 * result on return.
 */
#include "tests/support/TestWorld.h"

#include <random>

namespace eng::testkit {

TestWorld::TestWorld(double frameSeconds, IVec2 screen) {
    std::random_device rd;
    dir_ = std::filesystem::temp_directory_path() /
           ("paver-test-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(dir_);
    auto backend = std::make_unique<NullBackend>(frameSeconds, screen);
    // Must come before the move below, which leaves this unique_ptr null.
    backend_ = backend.get();
    engine_ = std::make_unique<Engine>(std::move(backend));
    engine_->OpenPreferences(dir_ / "prefs.json");
}

TestWorld::~TestWorld() {
    // Destroyed first, so the engine is gone before its preferences folder is deleted.
    engine_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

void TestWorld::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        engine_->Step();
    }
}

void TestWorld::Advance(float seconds) {
    // The small slack absorbs rounding: at 1/60 s a frame, half a second ends after 30 frames even
    // if they sum to 0.4999999.
    const double until = time().time + seconds - 1e-6;
    int guard = 0;
    while (time().time < until && guard++ < 1000000) {
        engine_->Step();
        // Frozen time would never reach the target, so one frame runs and the loop ends.
        if (time().timeScale == 0.0f) {
            break;
        }
    }
}

bool TestWorld::StepUntil(const std::function<bool()>& predicate, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (predicate()) {
            return true;
        }
        engine_->Step();
    }
    // Counts a predicate that the last frame made true; with maxFrames 0 this is the sole check.
    return predicate();
}

void TestWorld::Press(Vec2 screenPoint) {
    input().QueuePress(screenPoint);
    input().QueueRelease(screenPoint);
    input().QueueTouches({Touch{0, screenPoint, TouchPhase::Began}});
    engine_->Step();
}

void TestWorld::PressDown(Vec2 screenPoint) {
    input().QueuePress(screenPoint);
    input().QueueTouches({Touch{0, screenPoint, TouchPhase::Began}});
    engine_->Step();
}

void TestWorld::DragTo(Vec2 screenPoint) {
    input().QueuePointerPosition(screenPoint);
    input().QueueTouches({Touch{0, screenPoint, TouchPhase::Moved}});
    engine_->Step();
}

void TestWorld::Release(Vec2 screenPoint) {
    input().QueueRelease(screenPoint);
    input().QueueTouches({Touch{0, screenPoint, TouchPhase::Ended}});
    engine_->Step();
}

void TestWorld::Wheel(Vec2 screenPoint, Vec2 notches) {
    input().QueuePointerPosition(screenPoint);
    input().QueueWheel(notches);
    engine_->Step();
}

} // namespace eng::testkit
