/*
 * Runs tween helpers inside a TestWorld, where the world's frames drive the shared tween manager
 * and the targets are mostly scene objects and components. A test creates objects, starts tweens
 * through Tweens, steps whole frames and compares properties with values worked out from the
 * eases. Toast and Waiter are behaviours that live in that world, so the tests also cover time
 * scale and targets destroyed during a tween.
 */
#include "engine/tween/Tweens.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/OpacityGroup.h"
#include "tests/engine/ui/UiFixture.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace eng;
using eng::testkit::TestWorld;

namespace {

// 80 frames a second: every time below is a whole number of frames.
constexpr double kFrame = 1.0 / 80.0;

// The toast of the game's UI, written the way the game writes it.
struct Toast : Behaviour<Toast> {
    float fadeDuration = 0.25f;
    float holdDuration = 1.0f;
    Ref<OpacityGroup> cg;
    int completed = 0;

    void OnCreate() override {
        // Needs an OpacityGroup on the object already, since the result is used unchecked;
        // MakeToast adds the group first. Show is called before the first step, so it counts on
        // this having run by then.
        cg = GetComponent<OpacityGroup>();
        cg->alpha = 0.0f;
    }
    void Show() {
        // Fade takes its group as target, so this finds the running sequence through its children.
        // The kill leaves alpha where it stood, and the new fade reads its start from alpha, hence
        // the reset.
        Tweens::Kill(cg.get());
        cg->alpha = 0.0f;
        Tweens::NewSequence()
            .Append(Tweens::Fade(*cg, 1.0f, fadeDuration).SetEase(Ease::InQuad))
            .AppendInterval(holdDuration)
            .Append(Tweens::Fade(*cg, 0.0f, fadeDuration).SetEase(Ease::OutQuad))
            .OnComplete([this] { ++completed; });
    }
};

class TweensTest : public testing::Test {
protected:
    // Steps to `seconds` after the moment `start` was taken.
    void StepTo(double start, double seconds) {
        // Measured from start, not from the last stop, so rounding does not build up. The quotient
        // may come out as 9.9999 for ten frames, which a plain cast would cut to nine. Times must
        // not lie behind the clock.
        const int frames = static_cast<int>(std::lround((start + seconds - tw.time().time) / kFrame));
        tw.Step(frames);
    }
    Toast& MakeToast() {
        Object& o = tw.world().CreateObject("Toast", &canvas);
        o.AddComponent<OpacityGroup>();
        return o.AddComponent<Toast>();
    }

    TestWorld tw{kFrame};
    // Initialised from tw, so it must be declared after it.
    Object& canvas = testkit::MakeCanvas(tw.world(), "Canvas");
};

TEST_F(TweensTest, ToastFadesInHoldsAndFadesOut) {
    Toast& toast = MakeToast();
    const double t0 = tw.time().time;
    toast.Show();
    struct At {
        double time;
        float alpha;
    };
    for (const At at : {At{0.125, 0.25f}, At{0.25, 1.0f}, At{0.75, 1.0f}, At{1.25, 1.0f}, At{1.375, 0.25f},
                        At{1.5, 0.0f}, At{2.0, 0.0f}}) {
        // 0.125 s is 10 frames, where in-quad gives 0.5 * 0.5 = 0.25; 1.375 s is 110 frames,
        // halfway through the out-quad fade, 1 - 0.75 = 0.25.
        StepTo(t0, at.time);
        EXPECT_NEAR(at.alpha, toast.cg->alpha, 1e-4f) << "at " << at.time << " s";
        EXPECT_EQ(at.time >= 1.5 ? 1 : 0, toast.completed) << "at " << at.time << " s";
    }
    EXPECT_FALSE(Tweens::IsTweening(toast.cg.get()));
}

TEST_F(TweensTest, SecondShowCutsTheFirstOffAndRunsInFull) {
    Toast& toast = MakeToast();
    const double t0 = tw.time().time;
    toast.Show();
    StepTo(t0, 0.5);
    toast.Show();
    EXPECT_FLOAT_EQ(0.0f, toast.cg->alpha) << "dropped to 0 at once";
    // The first show would have ended 1 s after the second began, so a completion from it would
    // make the count 2.
    for (const double t : {0.125, 1.0, 1.375, 1.75, 2.0}) {
        StepTo(t0 + 0.5, t);
        const float expected = t == 0.125 ? 0.25f : t == 1.0 ? 1.0f : t == 1.375 ? 0.25f : 0.0f;
        EXPECT_NEAR(expected, toast.cg->alpha, 1e-4f) << t << " s after the second show";
    }
    EXPECT_EQ(1, toast.completed) << "the cut-off sequence never completes";
}

TEST_F(TweensTest, KillLeavesTheValueWhereItStood) {
    Toast& toast = MakeToast();
    const double t0 = tw.time().time;
    toast.Show();
    StepTo(t0, 0.125);
    EXPECT_EQ(1, Tweens::Kill(toast.cg.get()));
    tw.Step(200);
    EXPECT_NEAR(0.25f, toast.cg->alpha, 1e-4f);
    EXPECT_EQ(0, toast.completed);
    EXPECT_EQ(0, Tweens::Kill(toast.cg.get()));
}

TEST_F(TweensTest, HelpersDriveTheirPropertyAndAreKilledByTheirTarget) {
    Object& parent = tw.world().CreateObject("Parent");
    parent.transform().localPosition = Vec3(10, 0, 0);
    Object& mover = tw.world().CreateObject("Mover", &parent);
    Object& local = tw.world().CreateObject("Local", &parent);
    Object& grower = tw.world().CreateObject("Grower");
    Object& puncher = tw.world().CreateObject("Puncher");
    Object& ui = tw.world().CreateObject("Ui", &canvas);
    auto& rect = ui.AddComponent<RectTransform>();
    auto& image = ui.AddComponent<Image>();
    image.color = Vec4(0.2f, 0.4f, 0.6f, 1.0f);
    float value = 3.0f;
    float seen = -1.0f;

    // The parent stands at x = 10, so the world target 20 needs a local x of 10, as checked below.
    Tweens::Move(mover, Vec3(20, 5, 0), 0.5f);
    Tweens::LocalMove(local, Vec3(0, 0, 4), 0.5f);
    Tweens::Scale(grower, Vec3(2), 0.5f);
    Tweens::PunchScale(puncher, Vec3(0.5f), 0.5f, 4, 0.5f);
    Tweens::FadeImage(image, 0.0f, 0.5f);
    Tweens::AnchorMove(rect, Vec2(-30, 60), 0.5f);
    Tweens::Float([&] { return value; }, [&](float v) { value = v; }, 7.0f, 0.5f, &value);
    Tweens::Value(1.0f, 0.0f, 0.5f, [&](float v) { seen = v; });

    float widest = 0.0f;
    for (int frame = 0; frame < 40; ++frame) { // 0.5 s
        tw.Step();
        widest = std::max(widest, puncher.transform().localScale.x - 1.0f);
    }
    EXPECT_GT(widest, 0.2f) << "the punch swings out towards scale + punch";

    const Vec3 p = mover.transform().position();
    EXPECT_NEAR(20.0f, p.x, 1e-4f) << "a world position, through the moved parent";
    EXPECT_NEAR(10.0f, mover.transform().localPosition.x, 1e-4f);
    EXPECT_NEAR(4.0f, local.transform().localPosition.z, 1e-4f);
    EXPECT_NEAR(2.0f, grower.transform().localScale.y, 1e-4f);
    EXPECT_NEAR(1.0f, puncher.transform().localScale.x, 1e-4f) << "a punch settles back on the start";
    EXPECT_NEAR(0.0f, image.color.w, 1e-4f);
    EXPECT_FLOAT_EQ(0.4f, image.color.y) << "a fade keeps the colour";
    EXPECT_NEAR(60.0f, rect.anchoredPosition.y, 1e-4f);
    EXPECT_NEAR(7.0f, value, 1e-4f);
    EXPECT_NEAR(0.0f, seen, 1e-4f);

    // Two tweens on one object go together; others stay.
    Tweens::Move(grower, Vec3(1), 1.0f);
    Tweens::Scale(grower, Vec3(3), 1.0f);
    Tweens::Scale(puncher, Vec3(3), 1.0f);
    tw.Step();
    EXPECT_EQ(2, Tweens::Kill(&grower));
    EXPECT_TRUE(Tweens::IsTweening(&puncher));
}

struct Waiter : Behaviour<Waiter> {
    int updates = 0;
    bool resumed = false;
    void OnUpdate() override { ++updates; }
    void OnStart() override { StartRoutine(Wait()); }
    Routine Wait() {
        // The wait runs on scaled time, so it must not end while timeScale is 0; OnUpdate keeps
        // counting frames meanwhile.
        co_await WaitSeconds{0.5f};
        resumed = true;
    }
};

TEST_F(TweensTest, TweensAndScaledWaitsStandStillAtTimeScaleZero) {
    Object& o = tw.world().CreateObject("Car");
    Waiter& w = o.AddComponent<Waiter>();
    Tweens::LocalMove(o, Vec3(10, 0, 0), 1.0f).SetEase(Ease::Linear);
    tw.Step(20); // 0.25 s
    const float x = o.transform().localPosition.x;
    EXPECT_NEAR(2.5f, x, 1e-3f);

    tw.time().timeScale = 0.0f;
    const int updates = w.updates;
    // 240 frames would be 3 s at normal speed, enough to finish both the tween and the wait.
    tw.Step(240);
    EXPECT_FLOAT_EQ(x, o.transform().localPosition.x);
    EXPECT_FALSE(w.resumed);
    EXPECT_EQ(updates + 240, w.updates) << "updates go on";

    tw.time().timeScale = 1.0f;
    // 30 frames add 0.375 s to the 0.25 s before the stop. At 0.625 s the linear tween is at 6.25
    // and the 0.5 s wait is over.
    tw.Step(30);
    EXPECT_TRUE(w.resumed);
    EXPECT_NEAR(6.25f, o.transform().localPosition.x, 1e-3f) << "the tween goes on from where it stood";
}

TEST_F(TweensTest, DestroyedTargetsStopSafely) {
    Object& a = tw.world().CreateObject("A");
    Object& b = tw.world().CreateObject("B");
    Object& ui = tw.world().CreateObject("Ui", &canvas);
    Image& image = ui.AddComponent<Image>();
    bool completed = false;
    Tweens::Move(a, Vec3(5), 1.0f).OnComplete([&] { completed = true; });
    Tweens::FadeImage(image, 0.0f, 1.0f).OnComplete([&] { completed = true; });
    // A sequence whose callback destroys the object its next tween moves, in the same step.
    Tweens::NewSequence()
        .AppendCallback([&] { tw.world().Destroy(b); })
        .Join(Tweens::Scale(b, Vec3(4), 1.0f))
        .OnComplete([&] { completed = true; });
    // Ten frames bring the tweens of a and image to 0.125 s, so their targets are destroyed midway
    // and not before they start.
    tw.Step(10);

    tw.world().Destroy(a);
    tw.world().Destroy(image); // the component alone; its object stays
    tw.Step(100);              // freed at the end of the first of these frames; nothing may touch them
    // 1.25 s have gone by, enough for the 1 s tweens to complete had they lived on. The references
    // a, b and image are dead by now; ui is still valid.
    EXPECT_FALSE(completed);
    EXPECT_EQ(0, Tweens::Manager().Count());
    EXPECT_TRUE(ui.GetComponent<Image>() == nullptr);
}

} // namespace
