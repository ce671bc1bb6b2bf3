#include "tests/engine/ui/UiFixture.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

using namespace eng;
using eng::testkit::TestWorld;

namespace {

void ExpectRect(const Rect& expected, const Rect& actual, const char* what) {
    EXPECT_NEAR(expected.min.x, actual.min.x, 1e-3f) << what;
    EXPECT_NEAR(expected.min.y, actual.min.y, 1e-3f) << what;
    EXPECT_NEAR(expected.size.x, actual.size.x, 1e-3f) << what;
    EXPECT_NEAR(expected.size.y, actual.size.y, 1e-3f) << what;
}

struct ScreenCase {
    IVec2 screen;
    float scale;     // expected pixels per canvas unit
    Vec2 canvasSize; // expected canvas area in canvas units
};

class RectLayoutTest : public testing::TestWithParam<ScreenCase> {};

// One tree laid out on a phone-shaped screen and on a half-size, taller one: the reference area
// must fit, the extra height widens the canvas area, and every anchor/pivot rule holds on both.
TEST_P(RectLayoutTest, AnchorsPivotsAndScaleOnTwoScreens) {
    const ScreenCase sc = GetParam();
    TestWorld tw(1.0 / 60.0, sc.screen);
    Object& root = testkit::MakeCanvas(tw.world(), "Canvas");
    Canvas& canvas = *root.GetComponent<Canvas>();
    ASSERT_FLOAT_EQ(sc.scale, canvas.ScaleFactor());
    ASSERT_FLOAT_EQ(sc.canvasSize.x, canvas.Size().x);
    ASSERT_FLOAT_EQ(sc.canvasSize.y, canvas.Size().y);
    const float W = sc.canvasSize.x, H = sc.canvasSize.y;

    // Whatever the canvas object's own fields say, it covers the screen.
    root.GetComponent<RectTransform>()->sizeDelta = Vec2(10.0f);
    ExpectRect({{0, 0}, Vec2(sc.screen)}, root.GetComponent<RectTransform>()->ScreenRect(), "canvas root");

    // A panel hanging from the top centre, 50 units below the top edge.
    Object& panelObj = tw.world().CreateObject("Panel", &root);
    auto& panel = panelObj.AddComponent<RectTransform>();
    panel.anchorMin = panel.anchorMax = Vec2(0.5f, 1.0f);
    panel.pivot = Vec2(0.5f, 1.0f);
    panel.sizeDelta = Vec2(200, 100);
    panel.anchoredPosition = Vec2(0, -50);
    const Rect panelCanvas{{W / 2 - 100, H - 150}, {200, 100}};
    ExpectRect(panelCanvas, panel.CanvasRect(), "panel");
    ExpectRect(panelCanvas.Scaled(sc.scale), panel.ScreenRect(), "panel in pixels");
    ExpectRect({{-100, -100}, {200, 100}}, panel.LocalRect(), "panel about its pivot");

    // A child anchored at the panel's bottom left, through a plain object that has no rect.
    Object& group = tw.world().CreateObject("Group", &panelObj);
    Object& iconObj = tw.world().CreateObject("Icon", &group);
    auto& icon = testkit::AddRect(iconObj, {10, 20}, {50, 30});
    ExpectRect({panelCanvas.min + Vec2(10, 20), {50, 30}}, icon.CanvasRect(), "icon");

    // A bar stretched along the bottom with 50 units of margin each side.
    Object& barObj = tw.world().CreateObject("Bar", &root);
    auto& bar = barObj.AddComponent<RectTransform>();
    bar.anchorMin = Vec2(0, 0);
    bar.anchorMax = Vec2(1, 0);
    bar.pivot = Vec2(0.5f, 0);
    bar.sizeDelta = Vec2(-100, 80);
    bar.anchoredPosition = Vec2(0, 40);
    ExpectRect({{50, 40}, {W - 100, 80}}, bar.CanvasRect(), "bar");
    EXPECT_FLOAT_EQ(W - 100, bar.Size().x);

    // A centred child stretched over the middle half of the bar.
    Object& fillObj = tw.world().CreateObject("Fill", &barObj);
    auto& fill = fillObj.AddComponent<RectTransform>();
    fill.anchorMin = Vec2(0.25f, 0);
    fill.anchorMax = Vec2(0.75f, 1);
    fill.sizeDelta = Vec2(0);
    ExpectRect({{50 + (W - 100) / 4, 40}, {(W - 100) / 2, 80}}, fill.CanvasRect(), "fill");

    // Scaling the panel by 2 about its top-centre pivot doubles it and its children.
    panelObj.transform().localScale = Vec3(2, 2, 1);
    ExpectRect({{W / 2 - 200, H - 250}, {400, 200}}, panel.CanvasRect(), "scaled panel");
    ExpectRect({{W / 2 - 200 + 20, H - 250 + 40}, {100, 60}}, icon.CanvasRect(), "icon in scaled panel");
}

INSTANTIATE_TEST_SUITE_P(Screens, RectLayoutTest,
                         testing::Values(ScreenCase{{1080, 1920}, 1.0f, {1080, 1920}},
                                         ScreenCase{{540, 1200}, 0.5f, {1080, 2400}},
                                         ScreenCase{{2160, 1920}, 1.0f, {2160, 1920}}));

TEST(RectTransformSize, SetSizeWithCurrentAnchorsKeepsAnchors) {
    TestWorld tw;
    Object& root = testkit::MakeCanvas(tw.world(), "Canvas");
    Object& o = tw.world().CreateObject("Stretch", &root);
    auto& rt = o.AddComponent<RectTransform>();
    rt.anchorMin = Vec2(0.0f, 0.25f);
    rt.anchorMax = Vec2(1.0f, 0.75f);
    rt.SetSizeWithCurrentAnchors(0, 1000.0f);
    rt.SetSizeWithCurrentAnchors(1, 1000.0f);
    EXPECT_FLOAT_EQ(-80.0f, rt.sizeDelta.x);
    EXPECT_FLOAT_EQ(40.0f, rt.sizeDelta.y);
    EXPECT_FLOAT_EQ(1000.0f, rt.Size().x);
    EXPECT_FLOAT_EQ(1000.0f, rt.Size().y);
}

} // namespace
