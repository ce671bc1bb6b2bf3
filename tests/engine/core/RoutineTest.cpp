/*
 * Checks when coroutine routines run, wait and end, by stepping a test world frame by frame and
 * reading the log that a component's routines write. Routines started through a component belong
 * to its object and end when that object is hidden or destroyed. Tasks spawned on the engine have
 * no such owner and outlive scene loads. Expected frame numbers depend on the exact count of steps
 * before them, so adding a step to a test shifts its results.
 */
#include "engine/core/Routine.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace eng;

namespace {

// Carries the sample routines. The log records the order in which their segments ran, and the
// update counter shows that frames went on while a routine waited.
struct Runner : Behaviour<Runner> {
    std::vector<std::string> log;
    int updates = 0;
    bool startInStart = false;

    void OnStart() override {
        if (startInStart) {
            StartRoutine(Timed());
            log.push_back("after start call");
        }
    }
    void OnUpdate() override { ++updates; }

    // Calling this only creates the routine. The body starts inside StartRoutine, which is why
    // nothing is logged when the object is hidden.
    Routine Timed() {
        log.push_back("first segment");
        co_await WaitSeconds{0.5f};
        log.push_back("after 0.5");
    }
    // Logs before it waits, so the first entry carries the frame in which the routine was started.
    Routine Frames(int n) {
        for (int i = 0; i < n; ++i) {
            log.push_back("frame " + std::to_string(Time::Get().frameCount));
            co_await NextFrame{};
        }
        log.push_back("frames done");
    }
    Routine Outer() {
        log.push_back("outer begins");
        co_await Frames(2);
        log.push_back("outer ends");
    }
    Routine EndOfFrameOnce() {
        co_await EndOfFrame{};
        log.push_back("end of frame " + std::to_string(Time::Get().frameCount));
    }
    bool flag = false;
    Routine Until() {
        // The condition captures this, so it reads the current value of flag at each check rather
        // than a copy from the start.
        co_await WaitUntil{[this] { return flag; }};
        log.push_back("condition met");
    }
    Routine HideSelf() {
        log.push_back("hiding");
        // Ends the very routine that is executing. It is not resumed after its next wait, so the
        // last log line stays unreached.
        object().SetActive(false);
        co_await NextFrame{};
        log.push_back("must not run");
    }
};

class RoutineTest : public ::testing::Test {
protected:
    // The component is returned before its OnStart has run, so a test can still set startInStart
    // ahead of the first step.
    Runner& Make() {
        Object& o = tw.world().CreateObject("runner");
        return o.AddComponent<Runner>();
    }
    testkit::TestWorld tw;
};

TEST_F(RoutineTest, FirstSegmentRunsInsideTheStartCall) {
    Runner& r = Make();
    r.startInStart = true;
    tw.Step();
    // Stops the test here if the log is too short, since the lines below index into it.
    ASSERT_GE(r.log.size(), 2u);
    EXPECT_EQ(r.log[0], "first segment");
    EXPECT_EQ(r.log[1], "after start call");
}

TEST_F(RoutineTest, ScaledWaitsStandStillAtTimeScaleZeroWhileUpdatesGoOn) {
    Runner& r = Make();
    tw.Step();
    r.StartRoutine(r.Timed());
    tw.Advance(0.25f);
    tw.time().timeScale = 0.0f;
    const int before = r.updates;
    // 600 frames would be ten seconds at sixty hertz, far beyond the wait, yet none of it counts
    // at scale zero.
    tw.Step(600);
    EXPECT_EQ(r.updates, before + 600);
    EXPECT_EQ(r.log.back(), "first segment");
    tw.time().timeScale = 1.0f;
    // 0.25 + 0.2 = 0.45 scaled seconds is still short of 0.5. The next 0.07 brings it to 0.52.
    tw.Advance(0.2f);
    EXPECT_EQ(r.log.back(), "first segment");
    tw.Advance(0.07f);
    EXPECT_EQ(r.log.back(), "after 0.5");
}

TEST_F(RoutineTest, WaitOfTwelveFramesAtSixtyHertzEndsAtPointTwoSeconds) {
    Runner& r = Make();
    tw.Step();
    struct Local {
        // The log is passed by reference and used after the wait, so it must outlive the routine.
        static Routine Wait(std::vector<std::string>& log) {
            co_await WaitSeconds{0.2f};
            log.push_back("done");
        }
    };
    r.StartRoutine(Local::Wait(r.log));
    // 11 / 60 is about 0.183 seconds and 12 / 60 is 0.2. Rounding in the summed frame times must
    // not push the end to a thirteenth frame.
    tw.Step(11);
    EXPECT_TRUE(r.log.empty());
    tw.Step();
    EXPECT_EQ(r.log.size(), 1u);
}

TEST_F(RoutineTest, NextFrameChildRoutineEndOfFrameAndCondition) {
    Runner& r = Make();
    tw.Step(); // frame 1
    r.StartRoutine(r.Outer());
    EXPECT_EQ(r.log, (std::vector<std::string>{"outer begins", "frame 1"}));
    tw.Step(); // frame 2
    tw.Step(); // frame 3: child ends, parent goes on at once
    EXPECT_EQ(r.log,
              (std::vector<std::string>{"outer begins", "frame 1", "frame 2", "frames done", "outer ends"}));

    r.log.clear();
    // Started between frames 3 and 4, so the next end of frame is that of frame 4.
    r.StartRoutine(r.EndOfFrameOnce());
    tw.Step();
    EXPECT_EQ(r.log, (std::vector<std::string>{"end of frame 4"}));

    r.log.clear();
    r.StartRoutine(r.Until());
    tw.Step(3);
    EXPECT_TRUE(r.log.empty());
    r.flag = true;
    tw.Step();
    EXPECT_EQ(r.log, (std::vector<std::string>{"condition met"}));
}

TEST_F(RoutineTest, HidingEndsRoutinesForGoodAndHiddenObjectsRunNone) {
    Runner& r = Make();
    tw.Step();
    r.StartRoutine(r.Timed());
    r.object().SetActive(false);
    // Shown again before any frame passes: the hiding itself ends the routine, and showing the
    // object does not revive it.
    r.object().SetActive(true);
    tw.Advance(1.0f);
    EXPECT_EQ(r.log, (std::vector<std::string>{"first segment"}));

    r.log.clear();
    r.object().SetActive(false);
    RoutineHandle h = r.StartRoutine(r.Timed());
    EXPECT_TRUE(h.done());
    EXPECT_TRUE(r.log.empty()) << "a routine started on a hidden object does not run";

    r.object().SetActive(true);
    r.StartRoutine(r.HideSelf());
    tw.Step(3);
    EXPECT_EQ(r.log, (std::vector<std::string>{"hiding"}));
}

TEST_F(RoutineTest, ParentHidingEndsChildrensRoutinesAndDestroyEndsThemToo) {
    Object& parent = tw.world().CreateObject("board");
    Object& car = tw.world().CreateObject("car", &parent);
    Runner& r = car.AddComponent<Runner>();
    tw.Step();
    r.StartRoutine(r.Frames(100));
    parent.SetActive(false);
    parent.SetActive(true);
    tw.Step(5);
    // Only the entry written inside the start call is there. A surviving routine would have added
    // one for each of the five frames.
    EXPECT_EQ(r.log.size(), 1u);
    r.StartRoutine(r.Frames(100));
    tw.world().Destroy(parent);
    tw.Step(5);
    // Ended routines must leave no waits behind in the scheduler either.
    EXPECT_EQ(tw.engine().scheduler().PendingCount(), 0u);
}

Task<int> Add(int a, int b) {
    co_await NextFrame{};
    co_return a + b;
}

// Writes to the caller's variables through references, so they must live until the task is
// finished. done is set last, so out is complete once done reads true. Here 1 + 2 = 3, and adding
// 10 + 20 gives 33.
Task<void> Chain(int& out, bool& done) {
    int x = co_await Add(1, 2);
    co_await WaitSeconds{0.1f};
    out = x + co_await Add(10, 20);
    done = true;
}

Task<void> Throws() {
    // The wait moves the exception into a later frame, so it surfaces while the engine resumes the
    // task and not in the Spawn call.
    co_await NextFrame{};
    throw std::runtime_error("bad body");
}

TEST_F(RoutineTest, DetachedTasksSurviveSceneLoadsAndReportFailures) {
    tw.world().RegisterScene("S", [](World& w, const Scene&) { w.CreateObject("x"); });
    int out = 0;
    bool done = false;
    tw.engine().Spawn(Chain(out, done));
    tw.world().LoadScene("S");
    tw.Step();
    // A second load while the chain is still waiting. Neither replacement of the scene may cancel
    // it.
    tw.world().LoadScene("S");
    tw.StepUntil([&] { return done; }, 100);
    EXPECT_TRUE(done);
    EXPECT_EQ(out, 33);
    tw.engine().Spawn(Throws());
    tw.Step(3);
    EXPECT_TRUE(tw.log().Has(LogLevel::Error, "task failed: bad body"));
    // Both the finished task and the failed one must have been removed.
    EXPECT_EQ(tw.engine().SpawnedCount(), 0u);
}

} // namespace
