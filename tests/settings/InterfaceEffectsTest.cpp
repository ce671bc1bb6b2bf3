// The glow, the scroll-view starters and the frame-rate display, each on a small scene of its own.

#include "Scripts/GameMechanism/FPSDisplay.h"
#include "Scripts/UI/ScrollRectResetAtLeft.h"
#include "Scripts/UI/ScrollRectStartAtTop.h"
#include "Scripts/UI/UIGlow.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace eng;
using eng::testkit::TestWorld;

namespace {

// 80 frames a second: every time below is a whole number of frames.
constexpr double kFrame = 1.0 / 80.0;
const Vec4 kTint{0.2f, 0.4f, 0.6f, 1.0f};

Object& UiObject(World& w, const std::string& name, Object* parent, Vec2 size = Vec2(400.0f)) {
    Object& o = w.CreateObject(name, parent);
    o.AddComponent<RectTransform>().sizeDelta = size;
    return o;
}

// --- glow -------------------------------------------------------------------------------------------

class UIGlowTest : public testing::Test {
protected:
    void SetUp() override {
        tw.world().RegisterScene("Glow", [](World& w, const Scene&) {
            Object& canvas = UiObject(w, "Canvas", nullptr);
            canvas.AddComponent<Canvas>();
            Object& button = UiObject(w, "Button", &canvas);
            button.AddComponent<Outline>().effectColor = kTint;
            button.AddComponent<UIGlow>();
        });
        ASSERT_TRUE(tw.world().LoadSceneNow("Glow"));
        glow = tw.world().FindObjectOfType<UIGlow>();
        ASSERT_NE(glow, nullptr);
        shownAt = tw.time().time;
    }
    void TearDown() override { Time::Get().timeScale = 1.0f; }

    float Alpha() const { return glow->outline->effectColor.w; }
    /// Steps to `seconds` after the last show.
    void StepTo(double seconds) {
        tw.Step(static_cast<int>(std::lround((shownAt + seconds - tw.time().time) / kFrame)));
    }
    void Show() {
        glow->object().SetActive(true);
        shownAt = tw.time().time;
    }

    TestWorld tw{kFrame};
    UIGlow* glow = nullptr;
    double shownAt = 0.0;
};

TEST_F(UIGlowTest, TakesItsOutlineAndRestsAtTheBaseAlphaKeepingTheColour) {
    ASSERT_TRUE(glow->outline);
    EXPECT_EQ(glow->outline.get(), glow->GetComponent<Outline>());
    EXPECT_FLOAT_EQ(Alpha(), 0.1f);
    EXPECT_FLOAT_EQ(glow->outline->effectColor.x, kTint.x);
    EXPECT_FLOAT_EQ(glow->outline->effectColor.y, kTint.y);
    EXPECT_FLOAT_EQ(glow->outline->effectColor.z, kTint.z);
}

TEST_F(UIGlowTest, PulsesUpAndBackInTwoSecondsAndLoopsFromTheStart) {
    struct At {
        double time;
        float alpha;
    };
    // In-out-sine over the whole 2 s pulse, each half an out-quad: 0.5 s in, the sine has covered
    // 29.3 % of the first half, which the out-quad turns into half the way up.
    for (const At at :
         {At{0.5, 0.45f}, At{1.0, 0.8f}, At{1.5, 0.16005f}, At{2.5, 0.45f}, At{3.0, 0.8f}, At{4.5, 0.45f}}) {
        StepTo(at.time);
        EXPECT_NEAR(Alpha(), at.alpha, 2e-3f) << "at " << at.time << " s";
    }
    EXPECT_FLOAT_EQ(glow->outline->effectColor.x, kTint.x) << "only the alpha moves";
    EXPECT_TRUE(glow->pulseSequence.IsActive()) << "endless";
}

TEST_F(UIGlowTest, HiddenMidPulseKeepsItsAlphaAndShowsAgainFromTheBase) {
    StepTo(0.5);
    glow->object().SetActive(false);
    EXPECT_FALSE(glow->pulseSequence.IsActive());
    tw.Step(80);
    EXPECT_NEAR(Alpha(), 0.45f, 2e-3f) << "held where the pulse stood";

    Show();
    StepTo(0.0125);
    EXPECT_LT(Alpha(), 0.12f) << "a fresh pulse from the base";
    StepTo(1.0);
    EXPECT_NEAR(Alpha(), 0.8f, 2e-3f);
}

TEST_F(UIGlowTest, ShownHiddenAndShownAgainRunsASinglePulse) {
    const int running = Tweens::Manager().Count();
    glow->object().SetActive(false);
    Show();
    glow->object().SetActive(false);
    Show();
    EXPECT_EQ(Tweens::Manager().Count(), running);
    StepTo(1.0);
    EXPECT_NEAR(Alpha(), 0.8f, 2e-3f);
}

TEST_F(UIGlowTest, StandsStillAtTimeScaleZero) {
    StepTo(0.5);
    Time::Get().timeScale = 0.0f;
    tw.Step(80);
    EXPECT_NEAR(Alpha(), 0.45f, 2e-3f);
    Time::Get().timeScale = 1.0f;
    StepTo(1.0); // scaled time: the frozen second does not count
    EXPECT_NEAR(Alpha(), 0.8f, 2e-3f);
}

TEST_F(UIGlowTest, AGlowDestroyedWithItsSceneLeavesNoPulse) {
    StepTo(0.5);
    tw.world().RegisterScene("Empty", [](World&, const Scene&) {});
    ASSERT_TRUE(tw.world().LoadSceneNow("Empty"));
    tw.Step(200);
    EXPECT_EQ(Tweens::Manager().Count(), 0);
}

// --- scroll-view starters ---------------------------------------------------------------------------

class ScrollStarterTest : public testing::Test {
protected:
    /// A scroll view whose content is larger than its window both ways, left in the middle.
    static ScrollView& MiddleScroll(World& w, Object& canvas, const std::string& name) {
        Object& view = UiObject(w, name, &canvas);
        auto& scroll = view.AddComponent<ScrollView>();
        Object& content = UiObject(w, "Content", &view, Vec2(1600.0f, 1200.0f));
        auto& rt = *content.GetComponent<RectTransform>();
        rt.anchorMin = rt.anchorMax = rt.pivot = Vec2(0.0f, 1.0f);
        scroll.content = &rt;
        scroll.SetHorizontalNormalizedPosition(0.5f);
        scroll.SetVerticalNormalizedPosition(0.5f);
        return scroll;
    }
    void SetUp() override {
        tw.world().RegisterScene("Scrolls", [this](World& w, const Scene&) {
            Object& canvas = UiObject(w, "Canvas", nullptr);
            canvas.AddComponent<Canvas>();
            ScrollView& shop = MiddleScroll(w, canvas, "Shop");
            w.CreateObject("Starter").AddComponent<ScrollRectResetAtLeft>().scrollRect = &shop;
            ScrollView& calendar = MiddleScroll(w, canvas, "Calendar");
            calendar.object().AddComponent<ScrollRectStartAtTop>();
            left = &shop;
            top = &calendar;
        });
    }

    TestWorld tw{kFrame};
    ScrollView* left = nullptr;
    ScrollView* top = nullptr;
};

TEST_F(ScrollStarterTest, EachStartsItsScrollViewAtItsEdgeOnceWhenTheSceneStarts) {
    ASSERT_TRUE(tw.world().LoadSceneNow("Scrolls"));
    EXPECT_FLOAT_EQ(left->HorizontalNormalizedPosition(), 0.5f) << "nothing moves before the start";
    tw.Step();
    EXPECT_FLOAT_EQ(left->HorizontalNormalizedPosition(), 0.0f) << "left end";
    EXPECT_FLOAT_EQ(left->VerticalNormalizedPosition(), 0.5f) << "the other axis is left alone";
    EXPECT_FLOAT_EQ(top->VerticalNormalizedPosition(), 1.0f) << "top end";
    EXPECT_FLOAT_EQ(top->HorizontalNormalizedPosition(), 0.5f);

    // The player scrolls afterwards: the starters never act again.
    left->SetHorizontalNormalizedPosition(0.7f);
    top->SetVerticalNormalizedPosition(0.3f);
    tw.Step(5);
    EXPECT_FLOAT_EQ(left->HorizontalNormalizedPosition(), 0.7f);
    EXPECT_FLOAT_EQ(top->VerticalNormalizedPosition(), 0.3f);
}

TEST_F(ScrollStarterTest, AStarterWithoutAScrollViewWarnsAndDoesNothing) {
    tw.world().RegisterScene("Bare", [](World& w, const Scene&) {
        w.CreateObject("Left").AddComponent<ScrollRectResetAtLeft>();
        w.CreateObject("Top").AddComponent<ScrollRectStartAtTop>();
    });
    ASSERT_TRUE(tw.world().LoadSceneNow("Bare"));
    tw.Step();
    EXPECT_TRUE(tw.log().Contains("ScrollRectResetAtLeft on Left has no scroll view"));
    EXPECT_TRUE(tw.log().Contains("ScrollRectStartAtTop on Top has no scroll view"));
}

// --- frame-rate display -----------------------------------------------------------------------------

class FPSDisplayTest : public testing::Test {
protected:
    void SetUp() override {
        Time::Get().targetFrameRate = -1;
        tw.world().RegisterScene("Fps", [this](World& w, const Scene&) {
            Object& canvas = UiObject(w, "Canvas", nullptr);
            canvas.AddComponent<Canvas>();
            label = &UiObject(w, "FpsLabel", &canvas).AddComponent<Text>();
            display = &w.CreateObject("FPSDisplay").AddComponent<FPSDisplay>();
            display->fpsText = label;
        });
        ASSERT_TRUE(tw.world().LoadSceneNow("Fps"));
    }
    void TearDown() override { Time::Get().timeScale = 1.0f; }

    TestWorld tw{0.020}; // 20 ms frames
    Text* label = nullptr;
    FPSDisplay* display = nullptr;
};

TEST_F(FPSDisplayTest, SmoothsTowardsTheFrameTimeAndCapsTheRate) {
    tw.Step();
    EXPECT_EQ(Time::Get().targetFrameRate, 60);
    EXPECT_NEAR(display->deltaTime, 0.002f, 1e-6f) << "a tenth of the way from 0";
    EXPECT_EQ(label->text, "2.0 ms (500 FPS)");
    tw.Step(9);
    EXPECT_NEAR(display->deltaTime, 0.0130264f, 1e-5f);
    EXPECT_EQ(label->text, "13.0 ms (77 FPS)");
    tw.Step(200);
    EXPECT_EQ(label->text, "20.0 ms (50 FPS)");
}

TEST_F(FPSDisplayTest, GoesOnAtTimeScaleZero) {
    Time::Get().timeScale = 0.0f;
    tw.Step(10);
    EXPECT_EQ(label->text, "13.0 ms (77 FPS)");
}

TEST_F(FPSDisplayTest, WorksWithoutALabel) {
    display->fpsText = nullptr;
    tw.Step(3);
    EXPECT_GT(display->deltaTime, 0.0f);
    EXPECT_EQ(label->text, "");
}

TEST_F(FPSDisplayTest, ALabelGivenAfterTheFiguresSettledIsFilledAtOnce) {
    tw.Step(300); // long enough for the smoothed time to stop changing
    Text& other = tw.world().CreateObject("OtherLabel").AddComponent<Text>();
    display->fpsText = &other;
    tw.Step();
    EXPECT_EQ(other.text, "20.0 ms (50 FPS)");
    label->text = "";
    display->fpsText = label;
    tw.Step();
    EXPECT_EQ(label->text, "20.0 ms (50 FPS)");
}

TEST(FPSDisplayFormat, FrameTimeWithOneDecimalAndTheRateAsAWholeNumber) {
    struct Case {
        float seconds;
        const char* text;
    };
    for (const Case c : {Case{1.0f / 60.0f, "16.7 ms (60 FPS)"}, Case{0.03125f, "31.3 ms (32 FPS)"},
                         Case{0.1f, "100.0 ms (10 FPS)"}, Case{0.00025f, "0.3 ms (4000 FPS)"},
                         Case{0.0f, "0.0 ms (-- FPS)"}}) {
        EXPECT_EQ(FPSDisplay::Format(c.seconds), c.text) << c.seconds;
    }
}

} // namespace
