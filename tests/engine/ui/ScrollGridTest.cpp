/*
 * Checks where grid cells land and how a scroll view maps a 0 to 1 position onto its content, in
 * canvas units. Both fixtures build a small object tree in a TestWorld and compare the resulting
 * rects with numbers worked out by hand. No test here steps a frame, so layout has to come from
 * the call under test: a forced rebuild, a forced canvas update, or setting a scroll position.
 */
#include "engine/ui/GridLayout.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/ui/UiFixture.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <vector>

using namespace eng;
using eng::testkit::AddRect;
using eng::testkit::TestWorld;

namespace {

// Cells are reached through cellRects in creation order. The list keeps growing over several
// MakeGrid calls, so a second grid's cells follow the first grid's.
class GridTest : public testing::Test {
protected:
    // A grid whose rect's top left sits at canvas (100, 1800).
    GridLayout& MakeGrid(float width, int cells) {
        Object& o = tw.world().CreateObject("Grid", &canvas);
        auto& rt = o.AddComponent<RectTransform>();
        // Anchor and pivot are both the top-left corner, so a change of sizeDelta moves only the
        // right and bottom edges and the corner TopLeft measures from stays put.
        rt.anchorMin = rt.anchorMax = Vec2(0, 1);
        rt.pivot = Vec2(0, 1);
        rt.anchoredPosition = Vec2(100, -120);
        rt.sizeDelta = Vec2(width, 500);
        auto& grid = o.AddComponent<GridLayout>();
        grid.cellSize = Vec2(100, 50);
        grid.spacing = Vec2(5, 6);
        grid.padding = RectOffset{10, 20, 30, 40};
        for (int i = 0; i < cells; ++i) {
            Object& c = tw.world().CreateObject("Cell", &o);
            // 999 is a marker no layout here produces: a cell still holding it was never placed.
            cellRects.push_back(&AddRect(c, {999, 999}, {1, 1}));
        }
        return grid;
    }
    // Offset of a cell's top-left corner from the grid's top-left corner.
    Vec2 TopLeft(int i) const {
        const Rect r = cellRects[static_cast<std::size_t>(i)]->CanvasRect();
        // Canvas y grows upwards, so y is flipped here to count down from the grid's top, the way
        // rows and top padding do.
        return Vec2(r.min.x - 100.0f, 1800.0f - r.max().y);
    }

    // Must be declared before canvas, whose initialiser uses this world.
    TestWorld tw;
    Object& canvas = testkit::MakeCanvas(tw.world(), "Canvas");
    std::vector<RectTransform*> cellRects;
};

TEST_F(GridTest, RebuildPlacesShownChildrenRowByRowAtOnce) {
    GridLayout& grid = MakeGrid(600, 8);
    grid.constraint = GridConstraint::FixedColumnCount;
    grid.constraintCount = 3;
    cellRects[1]->object().SetActive(false); // hidden cells give up their slot
    cellRects[4]->pivot = Vec2(0.5f, 0.5f);  // pivots do not move cells
    grid.ForceRebuild();                     // no frame stepped: the cells are placed now

    struct Expect {
        int cell;
        Vec2 topLeft;
    };
    // Cell 1 is hidden, so cells 0, 2, 3 take the first row, 4 to 6 the second, and 7 starts the
    // third. Columns are 100 + 5 apart from the left padding of 10: 10, 115, 220. Rows are 50 + 6
    // apart from the top padding of 30: 30, 86, 142.
    for (const Expect e : {Expect{0, {10, 30}}, Expect{2, {115, 30}}, Expect{3, {220, 30}},
                           Expect{4, {10, 86}}, Expect{7, {10, 142}}}) {
        EXPECT_NEAR(e.topLeft.x, TopLeft(e.cell).x, 1e-3f) << "cell " << e.cell;
        EXPECT_NEAR(e.topLeft.y, TopLeft(e.cell).y, 1e-3f) << "cell " << e.cell;
        EXPECT_FLOAT_EQ(100.0f, cellRects[static_cast<std::size_t>(e.cell)]->Size().x);
        EXPECT_FLOAT_EQ(50.0f, cellRects[static_cast<std::size_t>(e.cell)]->Size().y);
    }
    EXPECT_EQ(3, grid.ColumnCount(7));
}

TEST_F(GridTest, ColumnCountFollowsTheConstraint) {
    GridLayout& grid = MakeGrid(340, 0); // 10 + 3 * 100 + 2 * 5 + 20: exactly three columns
    EXPECT_EQ(3, grid.ColumnCount(10));
    // One unit too narrow for the third column, so it is dropped whole.
    grid.object().GetComponent<RectTransform>()->sizeDelta.x = 339;
    EXPECT_EQ(2, grid.ColumnCount(10));
    grid.constraint = GridConstraint::FixedRowCount;
    grid.constraintCount = 2;
    // With the rows fixed at two, columns are the cell count divided by two, rounded up: 10 gives
    // 5 and 7 gives 4.
    EXPECT_EQ(5, grid.ColumnCount(10));
    EXPECT_EQ(4, grid.ColumnCount(7));
    grid.constraint = GridConstraint::FixedColumnCount;
    grid.constraintCount = 0;
    EXPECT_EQ(1, grid.ColumnCount(7)) << "a zero count still lays one column";
}

TEST_F(GridTest, FitContentSizesTheGridToItsCells) {
    GridLayout& grid = MakeGrid(600, 7);
    grid.constraint = GridConstraint::FixedColumnCount;
    grid.constraintCount = 3;
    grid.fitContent = true;
    grid.ForceRebuild();
    // Seven cells in three columns need three rows, the last holding one cell. The rect goes from
    // 600 x 500 to 340 x 232, padding included.
    const Vec2 size = grid.object().GetComponent<RectTransform>()->Size();
    EXPECT_FLOAT_EQ(10 + 3 * 100 + 2 * 5 + 20, size.x);
    EXPECT_FLOAT_EQ(30 + 3 * 50 + 2 * 6 + 40, size.y);
}

TEST_F(GridTest, CanvasUpdateLaysOutShownGridsOnly) {
    MakeGrid(600, 1);
    GridLayout& hidden = MakeGrid(600, 1);
    hidden.object().SetActive(false);
    UiSystem::Get().ForceUpdateCanvases();
    // Index 0 is the shown grid's cell, moved to the left padding; index 1 belongs to the hidden
    // grid.
    EXPECT_NEAR(10.0f, TopLeft(0).x, 1e-3f);
    EXPECT_FLOAT_EQ(999.0f, cellRects[1]->anchoredPosition.x) << "a hidden grid is left alone";
}

// A 400 x 300 view over content of 1000 x 900, which leaves 600 units to scroll on each axis.
class ScrollTest : public testing::Test {
protected:
    void SetUp() override {
        Object& v = tw.world().CreateObject("Scroll", &canvas);
        AddRect(v, {100, 200}, {400, 300});
        scroll = &v.AddComponent<ScrollView>();
        Object& c = tw.world().CreateObject("Content", &v);
        content = &c.AddComponent<RectTransform>();
        // Hung from the view's top left, so content resized by a test or by a fitting grid keeps
        // its top edge and grows or shrinks at the bottom and right.
        content->anchorMin = content->anchorMax = Vec2(0, 1);
        content->pivot = Vec2(0, 1);
        content->sizeDelta = Vec2(1000, 900);
        scroll->content = content;
    }
    Rect View() const { return scroll->object().GetComponent<RectTransform>()->CanvasRect(); }

    TestWorld tw{1.0 / 60.0, {540, 960}};
    Object& canvas = testkit::MakeCanvas(tw.world(), "Canvas");
    ScrollView* scroll = nullptr;
    RectTransform* content = nullptr;
};

TEST_F(ScrollTest, NormalisedPositionsPutTheContentEndsAtTheViewport) {
    struct Case {
        // 0 is horizontal and 1 vertical, also used to index the rect's min corner below.
        int axis;
        float value;
        float contentMin; // where the content's min edge must land on that axis
    };
    // View: x 100..500, y 200..500. Content: 1000 x 900.
    for (const Case c : {Case{1, 1.0f, 500 - 900}, Case{1, 0.0f, 200}, Case{1, 0.5f, 200 - 300},
                         Case{0, 0.0f, 100}, Case{0, 1.0f, 500 - 1000}, Case{0, 0.25f, 100 - 150}}) {
        if (c.axis == 0) {
            scroll->SetHorizontalNormalizedPosition(c.value);
        } else {
            scroll->SetVerticalNormalizedPosition(c.value);
        }
        EXPECT_NEAR(c.contentMin, content->CanvasRect().min[c.axis], 1e-3f) << c.axis << " at " << c.value;
        const float back =
            c.axis == 0 ? scroll->HorizontalNormalizedPosition() : scroll->VerticalNormalizedPosition();
        EXPECT_NEAR(c.value, back, 1e-6f);
    }
    EXPECT_NEAR(0.25f, scroll->HorizontalNormalizedPosition(), 1e-6f) << "axes move independently";
    scroll->SetVerticalNormalizedPosition(1.5f);
    EXPECT_FLOAT_EQ(1.0f, scroll->VerticalNormalizedPosition()) << "clamped";
}

TEST_F(ScrollTest, ContentThatFitsCannotScroll) {
    // Exactly as wide as the view and shorter than it, so neither axis has any range. Setting a
    // position then moves nothing, and the values read back stay at top and left.
    content->sizeDelta = Vec2(400, 100);
    const Rect before = content->CanvasRect();
    scroll->SetVerticalNormalizedPosition(0.0f);
    scroll->SetHorizontalNormalizedPosition(1.0f);
    EXPECT_FLOAT_EQ(before.min.y, content->CanvasRect().min.y);
    EXPECT_FLOAT_EQ(before.min.x, content->CanvasRect().min.x);
    EXPECT_FLOAT_EQ(1.0f, scroll->VerticalNormalizedPosition());
    EXPECT_FLOAT_EQ(0.0f, scroll->HorizontalNormalizedPosition());
}

TEST_F(ScrollTest, PositionSetRightAfterAddingGridCellsLandsOnThem) {
    // A calendar-like column of seven cells, three visible; cell 3 scrolled to the middle.
    auto& grid = content->object().AddComponent<GridLayout>();
    grid.cellSize = Vec2(400, 100);
    grid.constraint = GridConstraint::FixedColumnCount;
    grid.constraintCount = 1;
    grid.fitContent = true;
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 7; ++i) {
        cells.push_back(&AddRect(tw.world().CreateObject("Day", &content->object()), {0, 0}, {1, 1}));
    }
    // Cell 3 is the middle one of seven, so halfway down centres it. The result depends on the
    // grid being laid out first: until then the content is still 900 high and the cells are 1 x 1.
    scroll->SetVerticalNormalizedPosition(1.0f - 3.0f / 6.0f); // same frame, no layout pass yet
    const Rect cell = cells[3]->CanvasRect();
    EXPECT_NEAR(View().center().y, cell.center().y, 1e-3f);
    EXPECT_FLOAT_EQ(0.5f, scroll->VerticalNormalizedPosition());
}

TEST_F(ScrollTest, ClipRectIsTheViewportInPixels) {
    const Rect clip = scroll->ClipRect();
    EXPECT_FLOAT_EQ(50.0f, clip.min.x); // half-size screen: half the canvas units
    EXPECT_FLOAT_EQ(100.0f, clip.min.y);
    EXPECT_FLOAT_EQ(200.0f, clip.size.x);
    EXPECT_FLOAT_EQ(150.0f, clip.size.y);
    Object& port = tw.world().CreateObject("Viewport", &scroll->object());
    // Until a viewport is set, the view's own rect clips. Now the child's does: its left edge is
    // at 100 + 10 = 110 canvas units, or 55 pixels.
    scroll->viewport = &AddRect(port, {10, 10}, {100, 100});
    EXPECT_FLOAT_EQ(55.0f, scroll->ClipRect().min.x);
}

} // namespace
