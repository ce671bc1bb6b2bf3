/*
 * Presses points of a canvas and checks which button answers, and how listeners run once one does.
 * A test builds a canvas with buttons whose click counters are locals, sends a press through
 * TestWorld or calls Click directly, then compares the counters. Which element takes a press
 * depends on drawing order, activity, raycast targets, opacity groups, scroll clipping and canvas
 * scale, and the tests take these mostly one at a time. Rectangles are given as position and size
 * relative to the parent.
 */
#include "engine/ui/Image.h"
#include "engine/ui/OpacityGroup.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/ui/UiFixture.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace eng;
using eng::testkit::MakeButton;
using eng::testkit::TestWorld;

namespace {

// Reads the press the way the board does, in its own update.
struct PressReader : Behaviour<PressReader> {
    int presses = 0;
    void OnUpdate() override {
        // Reads the input itself, apart from any button, so it also counts presses that a button
        // has taken.
        if (Input::Get().PointerPressedThisFrame()) {
            ++presses;
        }
    }
};

class ClickTest : public testing::Test {
protected:
    World& world() { return tw.world(); }
    TestWorld tw;
    // Uses tw.world(), so tw must be declared first.
    Object& canvas = testkit::MakeCanvas(tw.world(), "Canvas");
};

TEST_F(ClickTest, TopmostButtonTakesThePressAndOnlyIt) {
    int below = 0, above = 0, parentClicks = 0, childClicks = 0;
    MakeButton(world(), canvas, "Below", {100, 100}, {300, 300}, below);
    MakeButton(world(), canvas, "Above", {200, 200}, {300, 300}, above); // later sibling: on top
    Button& parent = MakeButton(world(), canvas, "Parent", {600, 1000}, {400, 400}, parentClicks);
    MakeButton(world(), parent.object(), "Child", {100, 100}, {100, 100}, childClicks);
    auto& reader = world().CreateObject("Board").AddComponent<PressReader>();

    // Below covers 100 to 400 on both axes and Above 200 to 500, so 250 lies in both and 150 in
    // Below alone.
    tw.Press({250, 250}); // overlap
    EXPECT_EQ(1, above);
    EXPECT_EQ(0, below);
    tw.Press({150, 150}); // below only
    EXPECT_EQ(1, below);
    EXPECT_EQ(1, above);
    // The child's position counts from its parent: 600 + 100 and 1000 + 100, so it covers 700 to
    // 800 by 1100 to 1200.
    tw.Press({750, 1150}); // child over parent
    EXPECT_EQ(1, childClicks);
    EXPECT_EQ(0, parentClicks);
    tw.Press({610, 1010}); // parent outside its child
    EXPECT_EQ(1, parentClicks);
    tw.Press({1000, 50}); // nothing there
    EXPECT_EQ(4, below + above + childClicks + parentClicks);

    EXPECT_EQ(5, reader.presses) << "the UI never takes the press away from gameplay";
}

TEST(CanvasOrder, CanvasesStackBySortOrderThenCreation) {
    struct Case {
        int firstOrder, secondOrder;
        const char* winner;
    };
    for (const Case c : {Case{0, 0, "second"}, Case{1, 0, "first"}, Case{-1, 0, "second"}}) {
        TestWorld local;
        int first = 0, second = 0;
        Object& a = testkit::MakeCanvas(local.world(), "A", c.firstOrder);
        MakeButton(local.world(), a, "Full", {0, 0}, {1080, 1920}, first);
        Object& b = testkit::MakeCanvas(local.world(), "B", c.secondOrder);
        MakeButton(local.world(), b, "Full", {0, 0}, {1080, 1920}, second);
        local.Press({540, 960});
        // The names are compared as std::string because == on two const char pointers compares
        // addresses.
        EXPECT_EQ(std::string(c.winner) == "first" ? 1 : 0, first) << c.firstOrder << " vs " << c.secondOrder;
        EXPECT_EQ(std::string(c.winner) == "second" ? 1 : 0, second)
            << c.firstOrder << " vs " << c.secondOrder;
        // Drawing order agrees with the press order.
        auto order = UiSystem::Get().Canvases();
        // ASSERT stops the test here if a canvas is missing, since back() on an empty vector is
        // undefined. The list runs from the bottom up, so back() is the topmost canvas.
        ASSERT_EQ(2u, order.size());
        EXPECT_EQ(std::string(c.winner) == "first" ? &a : &b, &order.back()->object());
    }
}

TEST_F(ClickTest, NonInteractableButtonSwallowsThePress) {
    int below = 0, above = 0;
    MakeButton(world(), canvas, "Below", {0, 0}, {500, 500}, below);
    Button& top = MakeButton(world(), canvas, "Above", {0, 0}, {500, 500}, above);
    top.interactable = false;
    tw.Press({100, 100});
    EXPECT_EQ(0, above);
    EXPECT_EQ(0, below) << "a disabled button must not let the press fall through";
    EXPECT_FALSE(top.Click());
    EXPECT_EQ(0, above);
    top.interactable = true;
    tw.Press({100, 100});
    EXPECT_EQ(1, above);
}

TEST_F(ClickTest, HiddenButtonsAndCanvasesTakeNoPress) {
    int below = 0, above = 0;
    MakeButton(world(), canvas, "Below", {0, 0}, {500, 500}, below);
    Object& holder = world().CreateObject("Holder", &canvas);
    Button& top = MakeButton(world(), holder, "Above", {0, 0}, {500, 500}, above);

    holder.SetActive(false); // hidden through a parent
    // The inactive parent takes the button out of the search, so the press goes on to the one
    // below.
    tw.Press({100, 100});
    EXPECT_EQ(0, above);
    EXPECT_EQ(1, below);
    EXPECT_FALSE(top.Click()) << "a hidden button cannot be clicked from code either";

    canvas.SetActive(false);
    tw.Press({100, 100});
    EXPECT_EQ(1, below);
    EXPECT_EQ(nullptr, UiSystem::Get().ButtonAt({100, 100}));

    canvas.SetActive(true);
    holder.SetActive(true);
    tw.Press({100, 100});
    EXPECT_EQ(1, above);
}

TEST_F(ClickTest, ImagesBlockOrPassByRaycastTargetAndBubbleToTheirButton) {
    int below = 0, card = 0;
    MakeButton(world(), canvas, "Hud", {0, 0}, {1080, 600}, below);

    // A card button with an icon image and a label on top of it.
    Button& cardButton = MakeButton(world(), canvas, "Card", {0, 0}, {400, 400}, card);
    Object& icon = world().CreateObject("Icon", &cardButton.object());
    testkit::AddRect(icon, {0, 0}, {400, 400});
    icon.AddComponent<Image>();
    Object& label = world().CreateObject("Label", &cardButton.object());
    testkit::AddRect(label, {0, 0}, {400, 400});
    label.AddComponent<Text>().text = "Buy";

    // A dimming backdrop over the right part of the HUD.
    Object& dim = world().CreateObject("Dim", &canvas);
    testkit::AddRect(dim, {600, 0}, {480, 600});
    Image& dimImage = dim.AddComponent<Image>();

    // Icon and label cover the whole card, so the press lands on one of them and has to climb to a
    // parent with a button. The dimming image has no button above it in the tree, so there the
    // press ends.
    tw.Press({200, 200});
    EXPECT_EQ(1, card) << "the icon passes the press to its button";
    // 800 is right of the card's 400, inside both the backdrop and the HUD button.
    tw.Press({800, 300});
    EXPECT_EQ(0, below) << "a raycast-target image blocks what lies below";
    dimImage.raycastTarget = false;
    tw.Press({800, 300});
    EXPECT_EQ(1, below);
}

TEST_F(ClickTest, OpacityGroupAtZeroStillClicksUnlessItStopsBlocking) {
    int below = 0, toast = 0;
    MakeButton(world(), canvas, "Below", {0, 0}, {500, 500}, below);
    Object& panel = world().CreateObject("Toast", &canvas);
    testkit::AddRect(panel, {0, 0}, {500, 500});
    auto& group = panel.AddComponent<OpacityGroup>();
    MakeButton(world(), panel, "Ok", {0, 0}, {500, 500}, toast);
    Object& inner = world().CreateObject("Inner", &panel);
    inner.AddComponent<OpacityGroup>().alpha = 0.5f;

    group.alpha = 0.0f;
    // Alphas multiply up the tree: 0 * 0.5 = 0 here, and 0.5 * 0.5 = 0.25 at the end.
    EXPECT_FLOAT_EQ(0.0f, OpacityGroup::EffectiveAlpha(inner));
    // An alpha of 0 hides the panel but does not by itself stop presses; blocksClicks decides
    // that, for the button inside the group as well.
    tw.Press({100, 100});
    EXPECT_EQ(1, toast);
    group.blocksClicks = false;
    tw.Press({100, 100});
    EXPECT_EQ(1, toast);
    EXPECT_EQ(1, below);
    group.alpha = 0.5f;
    EXPECT_FLOAT_EQ(0.25f, OpacityGroup::EffectiveAlpha(inner));
}

TEST_F(ClickTest, ScrolledOutContentIsClippedFromPresses) {
    int inside = 0, outside = 0, under = 0;
    MakeButton(world(), canvas, "Under", {0, 600}, {1080, 400}, under);
    // Created after the button, so the scroll view's content lies on top of it where it shows.
    Object& view = world().CreateObject("Scroll", &canvas);
    testkit::AddRect(view, {100, 100}, {400, 400});
    auto& scroll = view.AddComponent<ScrollView>();
    Object& content = world().CreateObject("Content", &view);
    scroll.content = &testkit::AddRect(content, {0, 0}, {400, 1200});
    MakeButton(world(), content, "Inside", {0, 0}, {400, 300}, inside);
    MakeButton(world(), content, "Outside", {0, 600}, {400, 300}, outside); // 700..1000: beyond the view

    tw.Press({300, 200});
    EXPECT_EQ(1, inside);
    // Outside lies at 100 + 600 = 700 to 1000 on the canvas and does contain 800, but the view
    // ends at 500. The press must pass on to Under, which covers 600 to 1000.
    tw.Press({300, 800});
    EXPECT_EQ(0, outside);
    EXPECT_EQ(1, under);
}

TEST(CanvasScale, PressesMapThroughTheCanvasScale) {
    // A 540 by 960 screen is half the 1080 by 1920 canvas, so a screen point is doubled before the
    // search.
    TestWorld small(1.0 / 60.0, {540, 960});
    Object& c = testkit::MakeCanvas(small.world(), "Canvas");
    int clicks = 0;
    MakeButton(small.world(), c, "B", {800, 1600}, {200, 200}, clicks);
    small.Press({450, 850}); // canvas (900, 1700)
    EXPECT_EQ(1, clicks);
    small.Press({350, 850}); // canvas (700, 1700): left of it
    EXPECT_EQ(1, clicks);
}

TEST(ButtonListeners, RunTimeListenersGoWhileSceneListenersStay) {
    TestWorld tw;
    Object& canvas = testkit::MakeCanvas(tw.world(), "Canvas");
    int sceneClicks = 0;
    // The counter that MakeButton wires up is a scene listener too: it outlives
    // RemoveAllListeners, and the count at the end is 2 with the one added below.
    Button& b = MakeButton(tw.world(), canvas, "Next", {0, 0}, {200, 200}, sceneClicks);
    std::vector<std::string> calls;
    const int first = b.onClick.AddListener([&] { calls.push_back("first"); });
    b.onClick.AddListener([&] { calls.push_back("second"); });
    b.onClick.AddSceneListener([&] { calls.push_back("scene"); });

    EXPECT_TRUE(b.Click());
    EXPECT_EQ((std::vector<std::string>{"scene", "first", "second"}), calls) << "scene listeners first";
    EXPECT_TRUE(b.onClick.RemoveListener(first));
    EXPECT_FALSE(b.onClick.RemoveListener(first));
    calls.clear();
    tw.Press({100, 100});
    EXPECT_EQ((std::vector<std::string>{"scene", "second"}), calls);

    // Rewire as a level controller does: drop every run-time listener, add one.
    b.onClick.RemoveAllListeners();
    b.onClick.AddListener([&] { calls.push_back("complete"); });
    calls.clear();
    tw.Press({100, 100});
    EXPECT_EQ((std::vector<std::string>{"scene", "complete"}), calls);
    EXPECT_EQ(3, sceneClicks);
    EXPECT_EQ(2, b.onClick.SceneListenerCount());
    EXPECT_EQ(1, b.onClick.ListenerCount());
}

TEST(ButtonListeners, ChangesDuringAClickApplyFromTheNextOne) {
    TestWorld tw;
    Object& canvas = testkit::MakeCanvas(tw.world(), "Canvas");
    int clicks = 0;
    Button& b = MakeButton(tw.world(), canvas, "Once", {0, 0}, {200, 200}, clicks);
    int later = 0;
    // Declared ahead of the lambda, which needs the id that AddListener returns after taking it.
    // The capture is by reference, so the lambda sees the final value.
    int self = 0;
    self = b.onClick.AddListener([&] {
        // The listener goes on using its captures after removing itself, so the event must keep it
        // alive until the call returns. Destroy is likewise put off: the next listener still runs
        // in this click.
        b.onClick.RemoveListener(self);
        b.onClick.AddListener([&] { ++later; });
        tw.world().Destroy(b.object());
    });
    b.onClick.AddListener([&] { ++later; });
    EXPECT_TRUE(b.Click());
    EXPECT_EQ(1, later) << "the listener added during the click waits for the next click";
    // Frees the button; b must not be used from here on.
    tw.Step();
    tw.Press({100, 100});
    EXPECT_EQ(1, clicks) << "destroyed in its own click, the button is gone";
}

struct Counter : Behaviour<Counter> {
    int hits = 0;
};

TEST(ButtonListeners, TemplateCloneListenersReachTheCloneParts) {
    TestWorld tw;
    Object& canvas = testkit::MakeCanvas(tw.world(), "Canvas");
    Object& tmpl = tw.world().CreateTemplate("CellButton");
    testkit::AddRect(tmpl, {0, 0}, {100, 100});
    Counter& counter = tmpl.AddComponent<Counter>();
    Button& tb = tmpl.AddComponent<Button>();
    Ref<Counter> ref(&counter);
    // Clones carry this listener over from the template, and its Ref must then lead to the Counter
    // of the clone. The counts below would be wrong if clones shared the template's Counter.
    tb.onClick.AddSceneListener([ref] {
        if (ref) {
            ++ref->hits;
        }
    });

    Object& a = tw.world().Instantiate(tmpl, &canvas);
    Object& b = tw.world().Instantiate(tmpl, &canvas);
    b.GetComponent<RectTransform>()->anchoredPosition = Vec2(200, 0);
    // The button of a covers 0 to 100 and that of b, moved by 200, covers 200 to 300.
    tw.Press({50, 50});
    tw.Press({250, 50});
    tw.Press({250, 50});
    EXPECT_EQ(1, a.GetComponent<Counter>()->hits);
    EXPECT_EQ(2, b.GetComponent<Counter>()->hits);
    EXPECT_EQ(0, counter.hits) << "the template's own counter is not the clone's";
}

} // namespace
