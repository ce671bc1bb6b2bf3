/*
 * Checks single tweens on a TweenManager: when the start value is read, what the setter receives
 * and how often, and what delays, loops, pauses, kills and dead targets do to completion. A test
 * makes a tween over a local variable, advances the clock with Update or Run, then looks at the
 * value, the counters and the manager's count. Since time passes through Update alone, exact step
 * sizes decide what a check sees. Setters and callbacks refer to test locals, so these must
 * outlive the last update.
 */
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/tween/TweenManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using eng::Ease;
using eng::Tween;
using eng::TweenManager;
using eng::Vec3;

// A float property with a counter of writes, standing in for an opacity or a scale.
struct Prop {
    float value = 0.0f;
    // Counts setter calls, so a test can tell a rewrite of the same value from no write at all.
    int writes = 0;
    // Get and Set both hold this, so a Prop must keep its address while a tween uses it.
    std::function<float()> Get() {
        return [this] { return value; };
    }
    std::function<void(float)> Set() {
        return [this](float v) {
            value = v;
            ++writes;
        };
    }
};

class TweenTest : public testing::Test {
protected:
    void Run(float seconds, float step = 1.0f / 60.0f) {
        for (float t = 0.0f; t < seconds - 1e-6f; t += step) {
            tweens.Update(std::min(step, seconds - t));
        }
    }

    eng::LogCapture log;
    TweenManager tweens;
};

TEST_F(TweenTest, ReachesExactEndThenCompletesOnce) {
    Prop p;
    int completions = 0;
    // Starts outside the tween's range of 0 to 2; reading 2 below shows that the end value is set
    // before the callback runs.
    float valueAtCompletion = -1.0f;
    tweens.To<float>(p.Get(), p.Set(), 2.0f, 0.2f).SetEase(Ease::Linear).OnComplete([&] {
        ++completions;
        valueAtCompletion = p.value;
    });
    EXPECT_EQ(0, p.writes) << "nothing runs before the first Update";
    tweens.Update(0.1f);
    EXPECT_NEAR(1.0f, p.value, 1e-6f);
    // Twelve 60 Hz frames make 0.2 s: the tween must finish on the twelfth, not the thirteenth.
    Prop q;
    bool qDone = false;
    tweens.To<float>(q.Get(), q.Set(), 1.0f, 0.2f).OnComplete([&] { qDone = true; });
    for (int frame = 1; frame <= 12; ++frame) {
        tweens.Update(1.0f / 60.0f);
        EXPECT_EQ(frame == 12, qDone) << "frame " << frame;
    }
    EXPECT_EQ(1.0f, q.value);
    EXPECT_EQ(2.0f, valueAtCompletion);
    EXPECT_EQ(1, completions);
    EXPECT_EQ(0, tweens.Count());
}

TEST_F(TweenTest, StartValueIsReadWhenTheTweenFirstRuns) {
    Prop p;
    tweens.To<float>(p.Get(), p.Set(), 10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    p.value = 4.0f; // changed after creation, before the tween runs
    tweens.Update(0.4f);
    EXPECT_EQ(0, p.writes) << "still in its delay";
    p.value = 6.0f;
    // The clock goes from 0.4 to 0.6 s, past the 0.5 s delay. The start is the 6 found now: 6 +
    // (10 - 6) * 0.1 = 6.4, where the earlier 4 would give 4.6.
    tweens.Update(0.2f); // 0.1 s into the tween
    EXPECT_NEAR(6.4f, p.value, 1e-5f);
}

TEST_F(TweenTest, FromToAndVectorTypes) {
    Vec3 pos(100.0f);
    eng::Vec4 colour(1, 1, 1, 1);
    tweens.FromTo<Vec3>([&](Vec3 v) { pos = v; }, Vec3(0, 1, 0), Vec3(0), 0.2f).SetEase(Ease::Linear);
    tweens.To<eng::Vec4>([&] { return colour; }, [&](eng::Vec4 c) { colour = c; }, eng::Vec4(1, 1, 1, 0),
                         1.0f);
    // A zero step begins the tween, so pos drops from 100 to the from-value before any time has
    // passed.
    tweens.Update(0.0f);
    EXPECT_EQ(Vec3(0, 1, 0), pos) << "from-value shown as the tween begins";
    tweens.Update(0.1f);
    EXPECT_NEAR(0.5f, pos.y, 1e-6f);
    tweens.Update(0.4f);
    EXPECT_EQ(Vec3(0), pos);
    EXPECT_NEAR(0.25f, colour.w, 1e-6f); // out-quad at half time: 1 - 0.75
    EXPECT_EQ(1.0f, colour.x);
}

TEST_F(TweenTest, OutBackOvershootsThenLandsOnTarget) {
    // The tile drop: out-back from one unit above the cell down onto it.
    float y = 1.0f;
    float lowest = 1.0f;
    tweens
        .To<float>([&] { return y; },
                   [&](float v) {
                       y = v;
                       // The final y cannot show the overshoot, so the lowest value is kept as the
                       // tween writes it.
                       lowest = std::min(lowest, v);
                   },
                   0.0f, 0.2f)
        .SetEase(Ease::OutBack);
    Run(0.2f);
    EXPECT_LT(lowest, -0.05f) << "dips below the cell on the way";
    EXPECT_EQ(0.0f, y);
}

TEST_F(TweenTest, PunchReturnsExactlyToStart) {
    Vec3 scale(1.0f);
    Vec3 biggest(0.0f);
    Vec3 smallest(10.0f);
    tweens
        .Punch<Vec3>([&] { return scale; },
                     [&](Vec3 s) {
                         scale = s;
                         biggest = glm::max(biggest, s);
                         smallest = glm::min(smallest, s);
                     },
                     Vec3(0.03f), 0.3f, 1, 0.9f)
        .SetEase(Ease::OutQuad);
    // Steps of 1/600 s sample the swing closely enough to catch its peak within 1e-4; 60 Hz frames
    // could step over it.
    Run(0.15f, 1.0f / 600.0f);
    EXPECT_EQ(1, tweens.Count());
    Run(0.15f, 1.0f / 600.0f);
    EXPECT_NEAR(1.03f, biggest.x, 1e-4f) << "goes out to start + punch";
    EXPECT_LT(smallest.x, 1.0f - 0.01f) << "swings back past the start";
    EXPECT_EQ(Vec3(1.0f), scale) << "and ends exactly on it";
    EXPECT_EQ(0, tweens.Count());
}

TEST_F(TweenTest, DelayAndRestartingLoops) {
    Prop p;
    int completions = 0;
    tweens.FromTo<float>(p.Set(), 0.0f, 1.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetDelay(0.5f)
        .SetLoops(3)
        .OnComplete([&] { ++completions; });
    tweens.Update(0.25f);
    EXPECT_EQ(0, p.writes);
    // One step crosses the end of the delay and of the first loop, and the time left over must
    // carry on into the second.
    tweens.Update(1.5f); // 1.25 s into the loops: second loop, a quarter in
    EXPECT_NEAR(0.25f, p.value, 1e-5f);
    tweens.Update(1.0f);
    EXPECT_NEAR(0.25f, p.value, 1e-5f);
    EXPECT_EQ(0, completions);
    tweens.Update(0.75f);
    EXPECT_EQ(1.0f, p.value);
    EXPECT_EQ(1, completions);
}

TEST_F(TweenTest, KillByTargetLeavesValueAndSkipsCompletion) {
    Prop a;
    Prop b;
    int completions = 0;
    tweens.To<float>(a.Get(), a.Set(), 1.0f, 1.0f).SetTarget(&a).OnComplete([&] { ++completions; });
    tweens.To<float>(a.Get(), a.Set(), 1.0f, 2.0f).SetTarget(&a);
    tweens.To<float>(b.Get(), b.Set(), 1.0f, 1.0f).SetTarget(&b);
    tweens.Update(0.5f);
    const float standing = a.value;
    EXPECT_EQ(2, tweens.Kill(&a));
    EXPECT_FALSE(tweens.IsTweening(&a));
    EXPECT_TRUE(tweens.IsTweening(&b));
    // The write count is taken after the kill, so the next update must not call a's setter even
    // with an equal value.
    const int writes = a.writes;
    tweens.Update(1.0f);
    EXPECT_EQ(standing, a.value);
    EXPECT_EQ(writes, a.writes);
    EXPECT_EQ(0, completions);
    EXPECT_EQ(1.0f, b.value);
    EXPECT_EQ(0, tweens.Kill(nullptr)) << "untargeted tweens are not one group";
}

TEST_F(TweenTest, KillWithCompleteJumpsToEnd) {
    Prop p;
    int completions = 0;
    tweens.To<float>(p.Get(), p.Set(), 5.0f, 1.0f).SetTarget(&p).OnComplete([&] { ++completions; });
    tweens.Update(0.1f);
    tweens.Kill(&p, true);
    EXPECT_EQ(5.0f, p.value);
    EXPECT_EQ(1, completions);
    tweens.Update(1.0f);
    EXPECT_EQ(1, completions);
}

TEST_F(TweenTest, DeadTargetStopsWithoutTouchingIt) {
    Prop p;
    bool alive = true;
    bool completed = false;
    tweens.To<float>(p.Get(), p.Set(), 1.0f, 1.0f).SetAlive([&] { return alive; }).OnComplete([&] {
        completed = true;
    });
    tweens.Update(0.5f);
    const int writes = p.writes;
    alive = false;
    // The aliveness check must come before the write: this step would still be inside the tween,
    // the next one past its end.
    tweens.Update(0.1f);
    tweens.Update(1.0f);
    EXPECT_EQ(writes, p.writes);
    EXPECT_FALSE(completed);
    EXPECT_EQ(0, tweens.Count());

    // Dead before it ever ran: not even the getter is called.
    bool getterCalled = false;
    // An aliveness test that fails at once must stop the tween before its start value is read,
    // since the getter too may reach into a dead object.
    tweens
        .To<float>(
            [&] {
                getterCalled = true;
                return 0.0f;
            },
            p.Set(), 1.0f, 1.0f)
        .SetAlive([] { return false; });
    tweens.Update(0.1f);
    EXPECT_FALSE(getterCalled);
    EXPECT_EQ(writes, p.writes);
}

TEST_F(TweenTest, TimeZeroFreezesRunningTweens) {
    Prop p;
    auto handle = tweens.To<float>(p.Get(), p.Set(), 1.0f, 1.0f);
    tweens.Update(0.0f);
    EXPECT_EQ(0.0f, p.value) << "may begin, showing only its start value";
    tweens.Update(0.25f);
    const float value = p.value;
    const int writes = p.writes;
    for (int i = 0; i < 100; ++i) {
        tweens.Update(0.0f);
    }
    EXPECT_EQ(value, p.value);
    EXPECT_EQ(writes, p.writes) << "a frozen tween does not even rewrite its value";
    EXPECT_TRUE(handle.IsActive());
    // 0.25 + 0.75 makes the full second, so the hundred zero steps must have added nothing and
    // lost nothing.
    tweens.Update(0.75f);
    EXPECT_EQ(1.0f, p.value);
}

TEST_F(TweenTest, TweensMadeDuringUpdateStartNextUpdate) {
    Prop p;
    Prop chained;
    tweens.To<float>(p.Get(), p.Set(), 1.0f, 0.1f).OnComplete([&] {
        tweens.FromTo<float>(chained.Set(), 0.0f, 1.0f, 1.0f).SetEase(Ease::Linear);
    });
    // The first tween ends at 0.1 s of this 0.2 s step. The rest is not passed on to the tween
    // made in its callback, which waits for the next update.
    tweens.Update(0.2f);
    EXPECT_EQ(0, chained.writes);
    EXPECT_EQ(1, tweens.Count());
    tweens.Update(0.25f);
    EXPECT_NEAR(0.25f, chained.value, 1e-6f) << "advanced by the whole step it first sees";
}

TEST_F(TweenTest, HandlesOutliveTheirTweens) {
    Prop p;
    Tween handle = tweens.To<float>(p.Get(), p.Set(), 1.0f, 0.1f);
    Tween copy = handle;
    EXPECT_TRUE(handle);
    tweens.Update(0.2f);
    EXPECT_FALSE(handle.IsActive());
    EXPECT_FALSE(copy);
    // Every call on a finished tween is a harmless no-op.
    copy.SetEase(Ease::Linear).SetDelay(1.0f).SetLoops(2).SetTarget(&p).OnComplete([] { FAIL(); });
    copy.Pause();
    copy.Play();
    copy.Kill(true);
    EXPECT_EQ(0.0f, copy.Duration());
    Tween empty;
    empty.Kill();
    EXPECT_FALSE(empty.IsPlaying());
    {
        TweenManager scoped;
        handle = scoped.To<float>(p.Get(), p.Set(), 1.0f, 1.0f);
    }
    EXPECT_FALSE(handle.IsActive()) << "a dead manager leaves dead handles";
}

TEST_F(TweenTest, PauseHoldsTheClock) {
    Prop p;
    Tween t = tweens.FromTo<float>(p.Set(), 0.0f, 1.0f, 1.0f).SetEase(Ease::Linear);
    tweens.Update(0.25f);
    t.Pause();
    EXPECT_FALSE(t.IsPlaying());
    tweens.Update(0.5f);
    EXPECT_NEAR(0.25f, p.value, 1e-6f);
    t.Play();
    // Paused time does not count: 0.25 + 0.25 = 0.5. With the paused 0.5 s the tween would be at
    // its end.
    tweens.Update(0.25f);
    EXPECT_NEAR(0.5f, p.value, 1e-6f);
}

TEST_F(TweenTest, CallbacksMayKillOtherTweensMidUpdate) {
    Prop a;
    Prop b;
    // Tweens are updated in the order they were made, so this callback runs before b's first step
    // and b must be skipped although the update has begun.
    tweens.To<float>(a.Get(), a.Set(), 1.0f, 0.1f).OnComplete([&] { tweens.Kill(&b); });
    tweens.To<float>(b.Get(), b.Set(), 1.0f, 1.0f).SetTarget(&b);
    tweens.Update(0.2f);
    EXPECT_EQ(0, b.writes) << "killed before its turn in the same Update";
    Prop c;
    // KillAll meets the very tween whose callback is running; that one has completed already and
    // must not be completed again.
    tweens.To<float>(a.Get(), a.Set(), 2.0f, 0.1f).OnComplete([&] { tweens.KillAll(true); });
    tweens.To<float>(c.Get(), c.Set(), 3.0f, 5.0f);
    tweens.Update(0.2f);
    EXPECT_EQ(2.0f, a.value);
    EXPECT_EQ(3.0f, c.value) << "completed from inside another tween's callback";
    EXPECT_EQ(0, tweens.Count());
}

TEST_F(TweenTest, DelayedCallRunsOnScaledTime) {
    int calls = 0;
    tweens.DelayedCall(0.5f, [&] { ++calls; });
    tweens.Update(0.0f);
    // The zero step adds nothing; the clock stands at 0.49 s here and at 0.51 s after the next
    // step, on either side of the 0.5 s.
    tweens.Update(0.49f);
    EXPECT_EQ(0, calls);
    tweens.Update(0.02f);
    EXPECT_EQ(1, calls);
    EXPECT_EQ(0, tweens.Count());
}

} // namespace
