/*
 * Follows the toast's opacity through its fade in, hold and fade out. SetUp() builds a canvas with
 * one toast and plays a frame, so that the toast has its opacity group before a test reads it. The
 * tests then call Show() and step to set times after it, comparing the alpha with values worked
 * out from the easing curves.
 */
#include "Scripts/UI/PopupController.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/OpacityGroup.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace eng;
using eng::testkit::TestWorld;

namespace {

// 80 frames a second: every time below is a whole number of frames.
constexpr double kFrame = 1.0 / 80.0;

class PopupControllerTest : public testing::Test {
protected:
    void SetUp() override {
        tw.world().RegisterScene("Game", [](World& w, const Scene&) {
            Object& canvas = w.CreateObject("Canvas");
            canvas.AddComponent<RectTransform>();
            canvas.AddComponent<Canvas>();
            Object& toast = w.CreateObject("Toast", &canvas);
            toast.AddComponent<RectTransform>();
            toast.AddComponent<PopupController>(); // no opacity group: the toast brings its own
        });
        ASSERT_TRUE(tw.world().LoadSceneNow("Game"));
        tw.Step();
        toast = tw.world().FindObjectOfType<PopupController>();
        ASSERT_NE(toast, nullptr);
    }
    float Alpha() const { return toast->cg->alpha; }
    /// Steps to `seconds` after `start`.
    void StepTo(double start, double seconds) {
        // Rounding to the nearest frame keeps small errors in the summed time from losing one:
        // 0.125 s is 10 frames. The target must not lie before the current time.
        tw.Step(static_cast<int>(std::lround((start + seconds - tw.time().time) / kFrame)));
    }

    TestWorld tw{kFrame};
    PopupController* toast = nullptr;
};

TEST_F(PopupControllerTest, StartsInvisibleOnAShownObject) {
    ASSERT_TRUE(toast->cg);
    EXPECT_EQ(toast->cg.get(), toast->GetComponent<OpacityGroup>());
    EXPECT_EQ(Alpha(), 0.0f);
    EXPECT_TRUE(toast->object().activeInHierarchy());
}

TEST_F(PopupControllerTest, FadesInHoldsAndFadesOutInOneAndAHalfSeconds) {
    const double t0 = tw.time().time;
    toast->Show();
    // Halfway up, in-quad gives 0.5 squared, 0.25. At 1.3125 s a quarter of the fade out has
    // passed, out-quad has covered 1 - 0.75 squared = 0.4375, and 0.5625 is left.
    struct At {
        double time;
        float alpha;
    };
    // In-quad up over 0.25 s, one second at 1, out-quad down over 0.25 s.
    for (const At at : {At{0.125, 0.25f}, At{0.25, 1.0f}, At{1.0, 1.0f}, At{1.25, 1.0f}, At{1.3125, 0.5625f},
                        At{1.5, 0.0f}, At{3.0, 0.0f}}) {
        StepTo(t0, at.time);
        EXPECT_NEAR(Alpha(), at.alpha, 1e-4f) << "at " << at.time << " s";
    }
    EXPECT_TRUE(toast->object().activeInHierarchy()) << "the toast never hides its object";
    EXPECT_FALSE(Tweens::IsTweening(toast->cg.get()));
}

TEST_F(PopupControllerTest, ASecondShowCutsTheFirstOffAndRunsInFull) {
    const double t0 = tw.time().time;
    toast->Show();
    StepTo(t0, 0.5);
    ASSERT_NEAR(Alpha(), 1.0f, 1e-4f);
    toast->Show();
    EXPECT_EQ(Alpha(), 0.0f) << "dropped to 0 at once";
    const double t1 = t0 + 0.5;
    StepTo(t1, 0.125);
    EXPECT_NEAR(Alpha(), 0.25f, 1e-4f);
    // This is 1.375 s after the first Show(), where the first toast alone would stand at 0.25.
    StepTo(t1, 0.875); // when the first toast would have been fading out
    EXPECT_NEAR(Alpha(), 1.0f, 1e-4f);
    StepTo(t1, 1.375);
    EXPECT_NEAR(Alpha(), 0.25f, 1e-4f);
    StepTo(t1, 1.5);
    EXPECT_NEAR(Alpha(), 0.0f, 1e-4f);
}

TEST_F(PopupControllerTest, StandsStillWhileGameTimeIsStopped) {
    toast->Show();
    tw.Step(10); // 0.125 s
    tw.time().timeScale = 0.0f;
    // Five seconds' worth of frames, far longer than the whole toast, so a fade running on
    // unscaled time would be over.
    tw.Step(400);
    EXPECT_NEAR(Alpha(), 0.25f, 1e-4f);
    tw.time().timeScale = 1.0f;
    // The remaining half of the fade in; it resumes where it stopped.
    tw.Step(10);
    EXPECT_NEAR(Alpha(), 1.0f, 1e-4f);
}

} // namespace
