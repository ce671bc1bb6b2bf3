/*
 * Plays sequences through a TweenManager and checks where their items lie on the timeline, which
 * values they write and when callbacks run. A test builds a sequence, advances the manager's clock
 * with Run or a direct Update, then compares the driven variables, the handle and the manager's
 * count. Nothing moves between updates. The tweens hold references to locals of the test body or
 * the address of a Toast, which must outlive the updates that use them.
 */
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/tween/TweenManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using eng::Ease;
using eng::Sequence;
using eng::TweenManager;
using eng::Vec2;

class SequenceTest : public testing::Test {
protected:
    /// Advances in 60 Hz frames, the last one shortened to land on `seconds`.
    void Run(float seconds) {
        const float step = 1.0f / 60.0f;
        // Run(0.125f) makes seven full frames and one of about 0.0083 s. Without the 1e-6 margin,
        // rounding in the summed t could add one more tiny update at the end.
        for (float t = 0.0f; t < seconds - 1e-6f; t += step) {
            tweens.Update(std::min(step, seconds - t));
        }
    }

    eng::LogCapture log;
    TweenManager tweens;
};

// The toast: fade in 0.25 s in-quad, hold 1 s, fade out 0.25 s out-quad, killed by its group.
struct Toast {
    float opacity = 0.0f;
    int completions = 0;

    Sequence Show(TweenManager& tweens) {
        // Both fades have this as their target, and killing a child takes its whole sequence, so a
        // show in progress ends here. The kill leaves opacity where it stood, hence the reset
        // after it.
        tweens.Kill(this);
        opacity = 0.0f;
        // The getter is read when a fade begins, so the second fade starts from the 1 that the
        // first reached. Both lambdas hold this: a Toast must keep its address while it shows.
        auto get = [this] { return opacity; };
        auto set = [this](float v) { opacity = v; };
        return tweens.MakeSequence()
            .Append(tweens.To<float>(get, set, 1.0f, 0.25f).SetEase(Ease::InQuad).SetTarget(this))
            .AppendInterval(1.0f)
            .Append(tweens.To<float>(get, set, 0.0f, 0.25f).SetEase(Ease::OutQuad).SetTarget(this))
            .OnComplete([this] { ++completions; });
    }
};

TEST_F(SequenceTest, ToastValuesAtChosenTimes) {
    Toast toast;
    Sequence s = toast.Show(tweens);
    EXPECT_FLOAT_EQ(1.5f, s.Duration());
    struct Checkpoint {
        float time;
        float opacity;
    };
    const Checkpoint checkpoints[] = {
        {0.125f, 0.25f},               // in-quad at half the fade
        {0.25f, 1.0f},   {0.8f, 1.0f}, // holding
        {1.375f, 0.25f},               // out-quad at half the fade: 1 - 0.75
        {1.5f, 0.0f},
    };
    float now = 0.0f;
    for (const Checkpoint& c : checkpoints) {
        Run(c.time - now);
        now = c.time;
        EXPECT_NEAR(c.opacity, toast.opacity, 1e-5f) << "at " << c.time;
        EXPECT_EQ(c.time == 1.5f ? 1 : 0, toast.completions) << "at " << c.time;
    }
    EXPECT_EQ(0.0f, toast.opacity);
    EXPECT_EQ(0, tweens.Count());
}

TEST_F(SequenceTest, ToastKillLeavesValueWhereItStood) {
    Toast toast;
    Sequence first = toast.Show(tweens);
    Run(1.375f);
    ASSERT_NEAR(0.25f, toast.opacity, 1e-5f);
    // The kill comes by the target of a tween inside the sequence: the whole sequence goes.
    EXPECT_EQ(1, tweens.Kill(&toast));
    EXPECT_FALSE(first.IsActive());
    Run(1.0f);
    EXPECT_NEAR(0.25f, toast.opacity, 1e-5f);
    EXPECT_EQ(0, toast.completions);

    // A second show half-way through the first cuts it off and plays the full 1.5 s again.
    toast.Show(tweens);
    Run(0.5f);
    toast.Show(tweens);
    Run(0.125f);
    EXPECT_NEAR(0.25f, toast.opacity, 1e-5f);
    // Reaches 1.325 s of the second show, which is 1.825 s after the first began. The first would
    // have completed by then, so a count of 0 shows that it was cut off.
    Run(1.2f);
    EXPECT_EQ(0, toast.completions);
    Run(0.175f);
    EXPECT_EQ(1, toast.completions);
    EXPECT_EQ(0, tweens.Count());
}

// Join starts its tween together with the appended one before it; Insert takes an absolute time.
// The background spans 0 to 0.5 s, the panel 0 to 0.6 s and the plate 0.3 to 0.9 s, so the
// sequence ends at 0.9 s.
TEST_F(SequenceTest, JoinAndInsertPlaceItemsOnTheTimeline) {
    // The popup drop-in: background and panel from 0, nameplate inserted at 0.3 s.
    float alpha = 0.0f;
    Vec2 panel(0, 1920);
    Vec2 plate(0, 2120);
    std::vector<std::string> events;
    tweens.MakeSequence()
        .Append(tweens.To<float>([&] { return alpha; }, [&](float a) { alpha = a; }, 0.98f, 0.5f))
        .Join(tweens.To<Vec2>([&] { return panel; }, [&](Vec2 p) { panel = p; }, Vec2(0), 0.6f)
                  .SetEase(Ease::OutBounce)
                  .OnComplete([&] { events.push_back("panel"); }))
        .Insert(0.3f, tweens.To<Vec2>([&] { return plate; }, [&](Vec2 p) { plate = p; }, Vec2(0, 200), 0.6f)
                          .SetEase(Ease::OutBounce)
                          .OnComplete([&] { events.push_back("plate"); }))
        .OnComplete([&] { events.push_back("done"); });

    Run(0.25f);
    EXPECT_GT(alpha, 0.0f);
    EXPECT_LT(panel.y, 1920.0f) << "joined: moves from time 0";
    plate.y = 3000.0f; // not yet running: its start is read when it begins
    // At 0.5 s the plate is a third of the way through its time, where out-bounce gives 7.5625 / 9
    // = 0.84, so y is near 3000 - 2800 * 0.84 = 648.
    Run(0.25f);
    EXPECT_EQ(0.98f, alpha);
    EXPECT_LT(plate.y, 3000.0f);
    EXPECT_GT(plate.y, 200.0f);
    Run(0.1f);
    EXPECT_EQ(Vec2(0), panel);
    EXPECT_EQ(std::vector<std::string>{"panel"}, events);
    Run(0.28f);
    EXPECT_NE(Vec2(0, 200), plate) << "the nameplate arrives at 0.9 s, not before";
    Run(0.02f);
    EXPECT_EQ(Vec2(0, 200), plate);
    // The plate and the sequence end together, and the child's callback must come first. The extra
    // parentheses keep the commas in the braces from splitting the macro's arguments.
    EXPECT_EQ((std::vector<std::string>{"panel", "plate", "done"}), events);
}

TEST_F(SequenceTest, OneBigStepRunsEverythingInTimelineOrder) {
    std::vector<std::string> events;
    float a = 0.0f;
    float b = 0.0f;
    tweens.MakeSequence()
        .AppendCallback([&] { events.push_back("start"); })
        .Append(tweens.To<float>([&] { return a; }, [&](float v) { a = v; }, 1.0f, 0.5f).OnComplete([&] {
            events.push_back("a");
        }))
        .AppendCallback([&] { events.push_back("between a=" + std::to_string(a)); })
        // b starts from a's end value only if a completed first.
        .Append(tweens.To<float>([&] { return a; }, [&](float v) { b = v; }, 3.0f, 0.5f).OnComplete([&] {
            events.push_back("b");
        }))
        .InsertCallback(0.75f, [&] { events.push_back("inserted"); })
        .OnComplete([&] { events.push_back("done"); });
    // The step crosses the whole 1 s timeline at once, and callbacks must still run by their place
    // on it: a ends at 0.5, inserted lies at 0.75 although it was added after b, and b ends at 1.
    tweens.Update(5.0f);
    EXPECT_EQ((std::vector<std::string>{"start", "a", "between a=1.000000", "inserted", "b", "done"}),
              events);
    EXPECT_EQ(3.0f, b);
}

// The outer ease bends the clock of the whole 2 s loop; the inner tweens then apply their default
// out-quad to that bent time.
TEST_F(SequenceTest, EndlessGlowRestartsEachLoop) {
    // A pulse: base -> glow -> base, endless, in-out-sine over the whole sequence.
    const float base = 0.1f;
    const float glow = 0.8f;
    float alpha = base;
    int completions = 0;
    auto set = [&](float a) { alpha = a; };
    Sequence pulse = tweens.MakeSequence()
                         .Append(tweens.FromTo<float>(set, base, glow, 1.0f))
                         .Append(tweens.FromTo<float>(set, glow, base, 1.0f))
                         .SetLoops(eng::kEndlessLoops, eng::LoopType::Restart)
                         .SetEase(Ease::InOutSine)
                         .OnComplete([&] { ++completions; });
    // At 0.5 s the sine-eased clock is at 2 * 0.1464 = 0.2929 s; the inner out-quad makes that 0.5.
    Run(0.5f);
    EXPECT_NEAR(base + (glow - base) * 0.5f, alpha, 1e-4f);
    const float firstLoop = alpha;
    Run(0.5f);
    EXPECT_NEAR(glow, alpha, 1e-5f);
    Run(1.0f);
    EXPECT_NEAR(base, alpha, 1e-5f);
    Run(0.5f);
    EXPECT_NEAR(firstLoop, alpha, 1e-4f) << "the second loop replays the first";
    Run(20.0f);
    EXPECT_TRUE(pulse.IsActive());
    EXPECT_EQ(0, completions);
    EXPECT_EQ(1, tweens.Count());

    // Killed half-way, the alpha stays where it was.
    Run(0.5f);
    pulse.Kill();
    const float held = alpha;
    Run(1.0f);
    EXPECT_EQ(held, alpha);
    EXPECT_FALSE(pulse);
}

// The start is read once, in the first loop. Halfway through the second, x is 2 + 2 * 0.5 = 3; a
// fresh reading would find 4 and stay there.
TEST_F(SequenceTest, FiniteLoopsRestartFromCapturedStart) {
    float x = 2.0f;
    int completions = 0;
    tweens.MakeSequence()
        .Append(
            tweens.To<float>([&] { return x; }, [&](float v) { x = v; }, 4.0f, 1.0f).SetEase(Ease::Linear))
        .SetLoops(2)
        .OnComplete([&] { ++completions; });
    Run(1.5f);
    EXPECT_NEAR(3.0f, x, 1e-4f) << "loop two starts again from 2, not from 4";
    Run(0.5f);
    EXPECT_EQ(4.0f, x);
    EXPECT_EQ(1, completions);
}

// The tween of a comes before that of b in the sequence, yet it must not move in the update that
// finds b dead, so the children's aliveness has to be settled before values are written.
TEST_F(SequenceTest, DeadChildStopsTheWholeSequence) {
    float a = 0.0f;
    float b = 0.0f;
    bool bAlive = true;
    bool done = false;
    int bWrites = 0;
    tweens.MakeSequence()
        .Append(tweens.To<float>([&] { return a; }, [&](float v) { a = v; }, 1.0f, 1.0f))
        .Join(tweens
                  .To<float>([&] { return b; },
                             [&](float v) {
                                 b = v;
                                 ++bWrites;
                             },
                             1.0f, 1.0f)
                  .SetAlive([&] { return bAlive; }))
        .OnComplete([&] { done = true; });
    Run(0.5f);
    const float aStood = a;
    const int writes = bWrites;
    bAlive = false;
    Run(1.0f);
    EXPECT_EQ(writes, bWrites);
    EXPECT_EQ(aStood, a);
    EXPECT_FALSE(done);
    EXPECT_EQ(0, tweens.Count());
}

TEST_F(SequenceTest, KillWithCompleteFinishesTheWholeSequence) {
    Toast toast;
    toast.Show(tweens);
    // The first fade is still running here. Finishing that tween alone would leave opacity at 1;
    // completing the sequence carries it through to 0.
    Run(0.1f);
    EXPECT_EQ(1, tweens.Kill(&toast, true));
    EXPECT_EQ(0.0f, toast.opacity);
    EXPECT_EQ(1, toast.completions);
}

TEST_F(SequenceTest, SwingingSequenceEaseScrubsBackAndSettles) {
    float x = 0.0f;
    float highest = 0.0f;
    int secondDone = 0;
    int done = 0;
    auto set = [&](float v) {
        x = v;
        highest = std::max(highest, v);
    };
    tweens.MakeSequence()
        .Append(tweens.FromTo<float>(set, 0.0f, 1.0f, 0.5f).SetEase(Ease::Linear))
        .Append(tweens.FromTo<float>(set, 1.0f, 2.0f, 0.5f).SetEase(Ease::Linear).OnComplete([&] {
            ++secondDone;
        }))
        .SetEase(Ease::OutBounce)
        .OnComplete([&] { ++done; });
    Run(0.5f);
    // Out-bounce has touched the end once and come back to 0.7656 of the timeline.
    EXPECT_NEAR(1.53125f, x, 1e-3f);
    Run(0.5f);
    EXPECT_EQ(2.0f, x);
    EXPECT_EQ(2.0f, highest) << "the timeline never runs past its end";
    EXPECT_EQ(1, secondDone);
    EXPECT_EQ(1, done);
}

TEST_F(SequenceTest, TimeZeroFreezesSequences) {
    Toast toast;
    Sequence s = toast.Show(tweens);
    Run(0.125f);
    for (int i = 0; i < 50; ++i) {
        tweens.Update(0.0f);
    }
    EXPECT_NEAR(0.25f, toast.opacity, 1e-5f);
    // With no time gained or lost in the zero steps, these 0.125 s end the fade-in at 0.25 s.
    Run(0.125f);
    EXPECT_NEAR(1.0f, toast.opacity, 1e-5f);
    EXPECT_TRUE(s.IsActive());
}

TEST_F(SequenceTest, SequencesNestAndKillByTheirOwnTarget) {
    float x = 0.0f;
    int inner = 0;
    Sequence child = tweens.MakeSequence()
                         .Append(tweens.FromTo<float>([&](float v) { x = v; }, 0.0f, 1.0f, 0.5f))
                         .OnComplete([&] { ++inner; });
    int key = 0;
    tweens.MakeSequence().AppendInterval(0.5f).Append(child).SetTarget(&key);
    EXPECT_EQ(1, tweens.Count()) << "the child sequence now belongs to its parent";
    Run(0.75f);
    EXPECT_NEAR(0.75f, x, 1e-5f); // out-quad at half of the child's 0.5 s
    EXPECT_EQ(1, tweens.Kill(&key));
    // Long enough for the child to finish, so a child that outlived its parent's kill would move x
    // and raise inner.
    Run(1.0f);
    EXPECT_NEAR(0.75f, x, 1e-5f);
    EXPECT_EQ(0, inner);
}

TEST_F(SequenceTest, MisuseIsRefusedWithAWarning) {
    float x = 0.0f;
    auto set = [&](float v) { x = v; };
    auto running = tweens.FromTo<float>(set, 0.0f, 1.0f, 1.0f);
    Sequence s = tweens.MakeSequence().AppendInterval(5.0f);
    tweens.Update(0.1f); // both started now
    s.Append(tweens.FromTo<float>(set, 0.0f, 1.0f, 1.0f));
    EXPECT_TRUE(log.Contains("ignored on a tween that has started"));

    // A started tween already runs on the manager's clock, so it is refused and the new sequence
    // stays empty.
    Sequence fresh = tweens.MakeSequence().Append(running);
    EXPECT_TRUE(log.Contains("before it starts"));
    EXPECT_EQ(0.0f, fresh.Duration());

    Sequence loop = tweens.MakeSequence();
    loop.Append(loop);
    EXPECT_TRUE(log.Contains("cannot contain itself"));

    auto endless = tweens.FromTo<float>(set, 0.0f, 1.0f, 1.0f).SetLoops(-1);
    Sequence holder = tweens.MakeSequence().Append(endless).AppendInterval(1.0f);
    EXPECT_FLOAT_EQ(2.0f, holder.Duration()) << "an endless child plays once";
    // A child obeys its sequence, so a kill through the child's own handle is refused with a
    // warning and the holder lives on.
    endless.Kill();
    EXPECT_TRUE(log.Contains("inside a sequence"));
    EXPECT_TRUE(holder.IsActive());
}

} // namespace
