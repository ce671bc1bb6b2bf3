// Presses that are held, dragged and released, and the wheel: what clicks, what scrolls, and how a
// button looks meanwhile.
#include "engine/core/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/ui/UiFixture.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace eng;
using eng::testkit::AddRect;
using eng::testkit::MakeButton;
using eng::testkit::TestWorld;

namespace {

struct PressReader : Behaviour<PressReader> {
    int presses = 0;
    int touches = 0;
    void OnUpdate() override {
        presses += Input::Get().PointerPressedThisFrame() ? 1 : 0;
        touches += Input::Get().TouchCount();
    }
};

// A 540 x 960 screen (half the canvas) with a 400 x 400 canvas-unit scroll view at (100, 100) over
// a 1200 x 1200 content holding a grid of 300 x 300 buttons, and one plain button beside it.
class GestureTest : public testing::Test {
protected:
    GestureTest() {
        Object& view = tw.world().CreateObject("Scroll", &canvas);
        AddRect(view, {100, 100}, {400, 400});
        scroll = &view.AddComponent<ScrollView>();
        Object& content = tw.world().CreateObject("Content", &view);
        scroll->content = &AddRect(content, {0, -800}, {1200, 1200}); // top left showing
        for (int row = 0; row < 4; ++row) {
            for (int col = 0; col < 4; ++col) {
                cells.push_back(&MakeButton(tw.world(), content, "Cell", {col * 300.0f, row * 300.0f},
                                            {300, 300}, cellClicks[row * 4 + col]));
            }
        }
        plain = &MakeButton(tw.world(), canvas, "Plain", {600, 100}, {300, 300}, plainClicks);
        reader = &tw.world().CreateObject("Board").AddComponent<PressReader>();
        tw.Step();
    }
    // Canvas units to the 540 x 960 screen.
    static Vec2 Px(Vec2 canvasPoint) { return canvasPoint * 0.5f; }
    int TotalCellClicks() const {
        int n = 0;
        for (int c : cellClicks) {
            n += c;
        }
        return n;
    }

    TestWorld tw{1.0 / 60.0, {540, 960}};
    Object& canvas = testkit::MakeCanvas(tw.world(), "Canvas");
    ScrollView* scroll = nullptr;
    std::vector<Button*> cells;
    int cellClicks[16] = {};
    Button* plain = nullptr;
    int plainClicks = 0;
    PressReader* reader = nullptr;
};

TEST_F(GestureTest, AHeldButtonLooksPressedAndClicksWhenReleasedOnIt) {
    EXPECT_EQ(plain->Tint(), plain->normalColor);
    tw.PressDown(Px({700, 200}));
    EXPECT_TRUE(plain->IsHeld());
    EXPECT_EQ(plain->Tint(), plain->pressedColor);
    EXPECT_EQ(0, plainClicks) << "a held press has not clicked yet";
    tw.Step(5);
    EXPECT_EQ(plain->Tint(), plain->pressedColor) << "the look lasts while the press is held";
    tw.DragTo(Px({700, 200}) + Vec2(6.0f, -4.0f)); // a wobble
    tw.Release(Px({700, 200}) + Vec2(6.0f, -4.0f));
    EXPECT_EQ(1, plainClicks);
    EXPECT_FALSE(plain->IsHeld());
    EXPECT_EQ(plain->Tint(), plain->normalColor);

    tw.Press(Px({700, 200})); // a tap inside one frame clicks in that frame
    EXPECT_EQ(2, plainClicks);
    EXPECT_EQ(2, reader->presses) << "gameplay still reads every press";

    // Released somewhere else: no click.
    tw.PressDown(Px({700, 200}));
    tw.Release(Px({1000, 1800}));
    EXPECT_EQ(2, plainClicks);
}

TEST_F(GestureTest, NonInteractableButtonsLookDimmedAndNeverLookPressed) {
    plain->interactable = false;
    EXPECT_EQ(plain->Tint(), plain->disabledColor);
    tw.PressDown(Px({700, 200}));
    EXPECT_FALSE(plain->IsHeld());
    EXPECT_EQ(plain->Tint(), plain->disabledColor);
    tw.Release(Px({700, 200}));
    EXPECT_EQ(0, plainClicks);
    plain->interactable = true;
    EXPECT_EQ(plain->Tint(), plain->normalColor);
}

TEST_F(GestureTest, APressWhereNothingScrollsHoldsWhileOverItsButtonAndEndsWhenItLeaves) {
    // The plain button beside the scroll view, and a cell of the scroll view once its content fits
    // the viewport, so that nothing there can scroll. Both are 150 pixels wide on this screen.
    struct Case {
        const char* what;
        bool fitContent;
        Vec2 at;
        const int* clicks;
    };
    const Case cases[] = {
        {"plain button", false, Px({700, 200}), &plainClicks},
        {"cell of a scroll view with nothing to scroll", true, Px({250, 250}), &cellClicks[0]},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.fitContent) {
            scroll->content->sizeDelta = Vec2(400.0f);
            scroll->content->anchoredPosition = Vec2(0.0f); // the first cell fills its lower left
        }
        Button* button = UiSystem::Get().ButtonAt(c.at);
        ASSERT_NE(button, nullptr);

        // Slid 30 pixels, still over the button: it stays pressed and clicks on release.
        tw.PressDown(c.at);
        tw.DragTo(c.at + Vec2(15.0f, 0.0f));
        tw.DragTo(c.at + Vec2(30.0f, 0.0f));
        EXPECT_TRUE(button->IsHeld());
        EXPECT_EQ(button->Tint(), button->pressedColor);
        tw.Release(c.at + Vec2(30.0f, 0.0f));
        EXPECT_EQ(1, *c.clicks);

        // Slid off it: the press ends there, released off it or back over it.
        for (const bool back : {false, true}) {
            tw.PressDown(c.at);
            tw.DragTo(c.at + Vec2(120.0f, 0.0f));
            EXPECT_FALSE(button->IsHeld());
            EXPECT_EQ(button->Tint(), button->normalColor);
            const Vec2 end = back ? c.at : c.at + Vec2(120.0f, 0.0f);
            tw.DragTo(end);
            EXPECT_FALSE(button->IsHeld()) << "coming back does not press it again";
            tw.Release(end);
            EXPECT_EQ(1, *c.clicks) << (back ? "released back over it" : "released off it");
        }
    }
    EXPECT_EQ(1, TotalCellClicks()) << "the cell beside it was not clicked either";
}

TEST_F(GestureTest, ADragPastTheThresholdCancelsThePressItBeganOn) {
    const Vec2 start = Px({250, 250});
    // 8 pixels are 16 canvas units: still a press, which clicks the top-left cell.
    tw.PressDown(start);
    tw.DragTo(start + Vec2(-8.0f, 0.0f));
    EXPECT_TRUE(cells[12]->IsHeld());
    tw.Release(start + Vec2(-8.0f, 0.0f));
    EXPECT_EQ(1, cellClicks[12]);
    EXPECT_FLOAT_EQ(scroll->HorizontalNormalizedPosition(), 0.0f);

    // 40 pixels: the content moves, and the cell under the release is not clicked.
    tw.PressDown(start);
    tw.DragTo(start + Vec2(-40.0f, 0.0f));
    EXPECT_FALSE(cells[12]->IsHeld());
    EXPECT_EQ(cells[12]->Tint(), cells[12]->normalColor);
    tw.Release(start + Vec2(-40.0f, 0.0f));
    EXPECT_EQ(1, TotalCellClicks());
    EXPECT_NEAR(scroll->HorizontalNormalizedPosition(), 80.0f / 800.0f, 1e-4f);
}

TEST(GestureScale, TheDragThresholdIsTheSameShareOfTheScreenAtEveryWindowSize) {
    // A slide of 15 canvas units stays a press and one of 25 drags, whatever the window's pixels.
    struct Case {
        IVec2 window;
        float units;
        bool drags;
    };
    const Case cases[] = {
        {{400, 960}, 15.0f, false},
        {{400, 960}, 25.0f, true},
        {{1080, 1920}, 15.0f, false},
        {{1080, 1920}, 25.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.window.x) + "x" + std::to_string(c.window.y) + ", " +
                     std::to_string(c.units) + " units");
        TestWorld tw{1.0 / 60.0, c.window};
        Object& canvas = testkit::MakeCanvas(tw.world(), "Canvas");
        Object& view = tw.world().CreateObject("Scroll", &canvas);
        AddRect(view, {100, 100}, {400, 400});
        ScrollView& scroll = view.AddComponent<ScrollView>();
        int clicks = 0;
        Button& content = MakeButton(tw.world(), view, "Content", {0, -800}, {1200, 1200}, clicks);
        scroll.content = content.GetComponent<RectTransform>();
        tw.Step();
        const float scale = canvas.GetComponent<Canvas>()->ScaleFactor();
        const Vec2 start = Vec2(300.0f) * scale;
        const Vec2 end = start + Vec2(-c.units * scale, 0.0f);

        tw.PressDown(start);
        tw.DragTo(end);
        tw.Release(end);
        EXPECT_EQ(clicks, c.drags ? 0 : 1);
        EXPECT_NEAR(scroll.HorizontalNormalizedPosition(), c.drags ? c.units / 800.0f : 0.0f, 1e-4f);
    }
}

TEST_F(GestureTest, DraggingMovesTheContentWithThePointerAlongEnabledAxesUpToItsEnds) {
    const Rect before = scroll->content->CanvasRect();
    const Vec2 start = Px({300, 300});
    tw.PressDown(start);
    tw.DragTo(start + Vec2(-30.0f, 20.0f));
    tw.DragTo(start + Vec2(-50.0f, 40.0f));
    // 50 px left and 40 px up on a half-scale screen: 100 and 80 canvas units.
    const Rect moved = scroll->content->CanvasRect();
    EXPECT_NEAR(moved.min.x - before.min.x, -100.0f, 1e-3f);
    EXPECT_NEAR(moved.min.y - before.min.y, 80.0f, 1e-3f);
    EXPECT_NEAR(scroll->HorizontalNormalizedPosition(), 100.0f / 800.0f, 1e-4f);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1.0f - 80.0f / 800.0f, 1e-4f);
    tw.Release(start + Vec2(-50.0f, 40.0f));

    // Far past both ends: the content stops with its far corner at the viewport's.
    tw.PressDown(start);
    tw.DragTo(start + Vec2(-2000.0f, 2000.0f));
    EXPECT_FLOAT_EQ(scroll->HorizontalNormalizedPosition(), 1.0f);
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 0.0f);
    tw.DragTo(start + Vec2(-1990.0f, 2000.0f)); // turning back moves at once
    EXPECT_NEAR(scroll->HorizontalNormalizedPosition(), 1.0f - 20.0f / 800.0f, 1e-4f);
    tw.Release(start + Vec2(-1990.0f, 2000.0f));

    // Sideways only: an up-and-down drag leaves it where it was.
    scroll->vertical = false;
    const float v = scroll->VerticalNormalizedPosition();
    tw.PressDown(start);
    tw.DragTo(start + Vec2(100.0f, -100.0f));
    tw.Release(start + Vec2(100.0f, -100.0f));
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), v);
    EXPECT_NEAR(scroll->HorizontalNormalizedPosition(), 1.0f - 220.0f / 800.0f, 1e-4f);
    EXPECT_EQ(0, TotalCellClicks());
}

TEST_F(GestureTest, TheWheelScrollsTheViewUnderThePointer) {
    const Vec2 over = Px({300, 300});
    tw.Wheel(over, {0.0f, -1.0f}); // towards the player: further down
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1.0f - 120.0f / 800.0f, 1e-4f);
    tw.Wheel(over, {0.0f, 10.0f});
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1.0f) << "stops at the top";
    tw.Wheel(over, {2.0f, 0.0f});
    EXPECT_NEAR(scroll->HorizontalNormalizedPosition(), 240.0f / 800.0f, 1e-4f);
    tw.Wheel(Px({700, 200}), {0.0f, -1.0f}); // over the plain button: nothing scrolls
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1.0f);

    // A row that scrolls only sideways takes the up-and-down turn as a sideways one.
    scroll->vertical = false;
    tw.Wheel(over, {0.0f, -1.0f});
    EXPECT_NEAR(scroll->HorizontalNormalizedPosition(), 360.0f / 800.0f, 1e-4f);
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1.0f);
    EXPECT_EQ(0, TotalCellClicks());
}

TEST_F(GestureTest, APressBetweenCellsStillDragsAndTouchesReachGameplay) {
    // The cells fill the content; make a hole so the press lands on the scroll view itself.
    cells[12]->object().SetActive(false);
    const Vec2 start = Px({250, 250});
    tw.PressDown(start);
    tw.DragTo(start + Vec2(-60.0f, 0.0f));
    tw.Release(start + Vec2(-60.0f, 0.0f));
    EXPECT_NEAR(scroll->HorizontalNormalizedPosition(), 120.0f / 800.0f, 1e-4f);
    EXPECT_EQ(3, reader->touches) << "a camera pan reads the same touches as before";
}

TEST_F(GestureTest, AButtonHiddenOrDestroyedWhileHeldIsNotClickedOnRelease) {
    tw.PressDown(Px({700, 200}));
    plain->object().SetActive(false); // a popup closed under the finger
    tw.Release(Px({700, 200}));
    EXPECT_EQ(0, plainClicks);
    plain->object().SetActive(true);
    EXPECT_FALSE(plain->IsHeld()) << "the next time it shows, it does not look pressed";

    tw.PressDown(Px({700, 200}));
    tw.world().Destroy(plain->object());
    tw.Step();
    tw.Release(Px({700, 200}));
    EXPECT_EQ(0, plainClicks);
}

} // namespace
