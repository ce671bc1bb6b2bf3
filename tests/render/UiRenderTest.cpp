// Screen-space UI: canvases scaled from the 1080 x 1920 reference, images, sprites, text, opacity
// groups, outlines, scroll-view clipping, fitted text and button tints.
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/OpacityGroup.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "tests/render/SdlTestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

using namespace eng;
using eng::testkit::Screenshot;
using eng::testkit::SdlTestWorld;

namespace {

class UiRenderTest : public ::testing::Test {
protected:
    SdlTestWorld w;
    Object* root = nullptr;

    void SetUp() override {
        ASSERT_TRUE(w.ok()) << w.error();
        root = &w.world().CreateObject("Canvas");
        root->AddComponent<RectTransform>();
        root->AddComponent<Canvas>();
    }
    // A rect of this canvas-unit size whose centre sits at a canvas point (from the bottom left).
    Object& Box(const char* name, Vec2 centre, Vec2 size, Object* parent = nullptr) {
        Object& o = w.world().CreateObject(name, parent ? parent : root);
        auto& rt = o.AddComponent<RectTransform>();
        rt.anchorMin = rt.anchorMax = Vec2(0.0f);
        rt.anchoredPosition = centre;
        rt.sizeDelta = size;
        return o;
    }
    Image& Fill(Object& o, Vec4 colour) {
        auto& img = o.AddComponent<Image>();
        img.color = colour;
        return img;
    }
};

TEST_F(UiRenderTest, ImagesScaleFromTheReferenceCanvas) {
    // 400 x 200 canvas units at (540, 960): on a 540 x 960 window that is 200 x 100 pixels at the centre.
    Fill(Box("Red", Vec2(540.0f, 960.0f), Vec2(400.0f, 200.0f)), Vec4(1.0f, 0.0f, 0.0f, 1.0f));
    const Screenshot s = w.Shot();
    for (const Vec2 inside : {Vec2(270, 480), Vec2(172, 432), Vec2(368, 528)}) {
        EXPECT_EQ(s.At(inside), glm::ivec4(255, 0, 0, 255)) << inside.x << "," << inside.y;
    }
    for (const Vec2 outside : {Vec2(168, 480), Vec2(372, 480), Vec2(270, 427), Vec2(270, 533)}) {
        EXPECT_NE(s.At(outside).x, 255) << outside.x << "," << outside.y;
    }
}

TEST_F(UiRenderTest, LaterSiblingsAndChildrenDrawOnTopAndOpacityMultiplies) {
    Object& back = Box("Back", Vec2(540.0f, 960.0f), Vec2(600.0f, 600.0f));
    Fill(back, Vec4(0.0f, 0.0f, 1.0f, 1.0f));
    Object& child = Box("Child", Vec2(100.0f, 100.0f), Vec2(100.0f, 100.0f), &back);
    Fill(child, Vec4(0.0f, 1.0f, 0.0f, 1.0f));
    Object& over = Box("Over", Vec2(540.0f, 960.0f), Vec2(200.0f, 200.0f));
    Fill(over, Vec4(1.0f, 1.0f, 1.0f, 1.0f));
    Screenshot s = w.Shot();
    EXPECT_EQ(s.At(270, 480), glm::ivec4(255, 255, 255, 255));
    // The child's rect is laid out in its parent's: (240 + 100, 660 + 100) canvas units.
    EXPECT_EQ(s.At(170, 380), glm::ivec4(0, 255, 0, 255));
    EXPECT_EQ(s.At(140, 350), glm::ivec4(0, 0, 255, 255));

    over.AddComponent<OpacityGroup>().alpha = 0.5f;
    s = w.Shot();
    const glm::ivec4 half = s.At(270, 480); // half white over blue
    EXPECT_NEAR(half.x, 128, 3);
    EXPECT_NEAR(half.z, 255, 3);
}

TEST_F(UiRenderTest, SpritesComeFromTheGeneratedFiles) {
    Object& coin = Box("Coin", Vec2(540.0f, 960.0f), Vec2(400.0f, 400.0f));
    auto sprite = std::make_shared<Sprite>();
    sprite->name = "coin";
    sprite->path = "sprites/coin.png";
    Fill(coin, Vec4(1.0f)).sprite = sprite;
    const Screenshot s = w.Shot();
    const Vec4 c = s.Mean(Vec2(270, 480), 10);
    EXPECT_GT(c.x, 150.0f); // gold: red and green well above blue
    EXPECT_GT(c.y, 100.0f);
    EXPECT_LT(c.z, c.y - 40.0f);
    EXPECT_FALSE(w.log().Contains("Sprite not found"));
}

TEST_F(UiRenderTest, TextIsDrawnInsideItsRectAtItsAlignment) {
    for (const TextAlignment align : {TextAlignment::Left, TextAlignment::Center, TextAlignment::Right}) {
        SCOPED_TRACE(static_cast<int>(align));
        Object& label = Box("Label", Vec2(540.0f, 1400.0f), Vec2(1000.0f, 200.0f));
        auto& t = label.AddComponent<Text>();
        t.text = "MMMMMMMM"; // about half the rect wide at this size
        t.fontSize = 90.0f;
        t.alignment = align;
        t.color = Vec4(1.0f, 1.0f, 0.0f, 1.0f);
        const Screenshot s = w.Shot();
        // The rect is 500 x 100 pixels from (20, 650); the ink must stay inside it.
        int ink = 0;
        int minX = 10000;
        int maxX = -1;
        int minY = 10000;
        int maxY = -1;
        for (int y = 600; y < 800; ++y) {
            for (int x = 0; x < 540; ++x) {
                const glm::ivec4 p = s.At(x, y);
                if (p.x > 128 && p.y > 128 && p.z < 100) {
                    ++ink;
                    minX = std::min(minX, x);
                    maxX = std::max(maxX, x);
                    minY = std::min(minY, y);
                    maxY = std::max(maxY, y);
                }
            }
        }
        ASSERT_GT(ink, 500);
        EXPECT_GE(minX, 20);
        EXPECT_LT(maxX, 520);
        EXPECT_GT(maxX - minX, 200); // 45-pixel glyphs, not a speck
        EXPECT_NEAR((minY + maxY) / 2, 700, 8);
        if (align == TextAlignment::Left) {
            EXPECT_LT(minX - 20, 10);
        } else if (align == TextAlignment::Right) {
            EXPECT_LT(520 - maxX, 10);
        } else {
            EXPECT_NEAR((minX + maxX) / 2, 270, 6);
        }
        w.world().Destroy(label);
    }
}

TEST_F(UiRenderTest, TextTooBigForItsRectShrinksOrWrapsToFitIt) {
    struct Case {
        const char* text;
        Vec2 size; // canvas units; the window shows them at half size
        TextAlignment align;
        int lines;          // rows of ink expected; 0: more than one
        float minWidthFill; // the ink spans at least this share of the rect's width
    };
    const Case cases[] = {
        // A title in a one-line box: one line, smaller, still centred.
        {"LEVEL COMPLETE", Vec2(500.0f, 100.0f), TextAlignment::Center, 1, 0.8f},
        // Room for three lines: the words wrap at the asked size, each line centred.
        {"SELECT ROAD TILES TO BUILD YOUR PATH", Vec2(600.0f, 300.0f), TextAlignment::Center, 3, 0.6f},
        // Too little room for the wrapped lines: wrapped and shrunk until they fit.
        {"SELECT ROAD TILES TO BUILD YOUR PATH", Vec2(600.0f, 180.0f), TextAlignment::Left, 0, 0.6f},
        // One long word: shrunk, never broken.
        {"SLOWDOWNSLOWDOWN", Vec2(500.0f, 200.0f), TextAlignment::Right, 1, 0.8f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Object& label = Box("Label", Vec2(540.0f, 960.0f), c.size);
        auto& t = label.AddComponent<Text>();
        t.text = c.text;
        t.fontSize = 80.0f;
        t.bold = true;
        t.alignment = c.align;
        t.color = Vec4(1.0f, 1.0f, 0.0f, 1.0f);
        const Screenshot s = w.Shot();
        const Vec2 half = c.size * 0.25f; // pixels
        int minX = 10000, maxX = -1;
        std::vector<bool> row(960, false);
        for (int y = 0; y < 960; ++y) {
            for (int x = 0; x < 540; ++x) {
                const glm::ivec4 p = s.At(x, y);
                if (p.x > 128 && p.y > 128 && p.z < 100) {
                    const bool inside =
                        std::abs(x - 270.0f) <= half.x + 1.0f && std::abs(y - 480.0f) <= half.y + 1.0f;
                    ASSERT_TRUE(inside) << "ink at " << x << "," << y << " outside the rect";
                    minX = std::min(minX, x);
                    maxX = std::max(maxX, x);
                    row[static_cast<std::size_t>(y)] = true;
                }
            }
        }
        int lines = 0;
        for (int y = 1; y < 960; ++y) {
            lines += row[static_cast<std::size_t>(y)] && !row[static_cast<std::size_t>(y - 1)] ? 1 : 0;
        }
        if (c.lines > 0) {
            EXPECT_EQ(lines, c.lines);
        } else {
            EXPECT_GE(lines, 2);
        }
        EXPECT_GT(static_cast<float>(maxX - minX), c.minWidthFill * 2.0f * half.x);
        if (c.align == TextAlignment::Center) {
            EXPECT_NEAR((minX + maxX) / 2.0f, 270.0f, 4.0f);
        } else if (c.align == TextAlignment::Right) {
            EXPECT_NEAR(maxX, 270.0f + half.x, 5.0f);
        } else {
            EXPECT_NEAR(minX, 270.0f - half.x, 5.0f);
        }
        w.world().Destroy(label);
    }
}

TEST_F(UiRenderTest, ScrollViewClipsEverythingBelowIt) {
    Object& view = Box("View", Vec2(540.0f, 960.0f), Vec2(400.0f, 400.0f));
    auto& sv = view.AddComponent<ScrollView>();
    Object& content = Box("Content", Vec2(200.0f, 200.0f), Vec2(1000.0f, 1000.0f), &view);
    Fill(content, Vec4(0.0f, 1.0f, 0.0f, 1.0f));
    sv.content = content.GetComponent<RectTransform>();
    const Screenshot s = w.Shot();
    EXPECT_EQ(s.At(270, 480), glm::ivec4(0, 255, 0, 255));
    EXPECT_EQ(s.At(175, 385), glm::ivec4(0, 255, 0, 255));
    // The content reaches here, the viewport (170..370, 380..580 px) does not.
    EXPECT_NE(s.At(165, 480).y, 255);
    EXPECT_NE(s.At(270, 590).y, 255);
}

TEST_F(UiRenderTest, AHeldButtonDrawsDarkerAndADisabledOneGreyedOut) {
    // A white button: its face shows the button's tint over the image's colour.
    Object& o = Box("Button", Vec2(540.0f, 960.0f), Vec2(400.0f, 200.0f));
    Fill(o, Vec4(1.0f));
    Button& button = o.AddComponent<Button>();
    const Vec2 centre(270.0f, 480.0f);
    auto face = [&] { return w.Shot().At(centre); };
    EXPECT_EQ(face(), glm::ivec4(255, 255, 255, 255));

    w.QueueMouseMove(centre, false);
    w.QueueMouseButton(centre, true); // held, not released
    w.Step();
    ASSERT_TRUE(button.IsHeld());
    const int pressed = static_cast<int>(std::lround(button.pressedColor.x * 255.0f));
    EXPECT_NEAR(face().x, pressed, 2);
    w.QueueMouseButton(centre, false);
    w.Step();
    EXPECT_EQ(face(), glm::ivec4(255, 255, 255, 255));

    button.interactable = false; // the grey, half see-through over the background
    const Screenshot s = w.Shot();
    const float a = button.disabledColor.w;
    const float expected =
        button.disabledColor.x * 255.0f * a + static_cast<float>(s.At(5, 5).x) * (1.0f - a);
    EXPECT_NEAR(s.At(centre).x, expected, 2.0f);
}

TEST_F(UiRenderTest, OutlinesDrawBehindTheGraphic) {
    Object& box = Box("Boxed", Vec2(540.0f, 960.0f), Vec2(200.0f, 200.0f));
    Fill(box, Vec4(1.0f));
    auto& ol = box.AddComponent<Outline>();
    ol.effectColor = Vec4(1.0f, 0.0f, 0.0f, 1.0f);
    ol.effectDistance = Vec2(20.0f, -20.0f); // 10 pixels
    const Screenshot s = w.Shot();
    EXPECT_EQ(s.At(270, 480), glm::ivec4(255, 255, 255, 255));
    EXPECT_EQ(s.At(215, 480), glm::ivec4(255, 0, 0, 255)); // 5 px beyond the left edge
    EXPECT_NE(s.At(205, 480).x, 255);
}

TEST_F(UiRenderTest, HiddenCanvasesAndElementsDrawNothing) {
    Object& box = Box("Box", Vec2(540.0f, 960.0f), Vec2(200.0f, 200.0f));
    Fill(box, Vec4(1.0f));
    box.SetActive(false);
    EXPECT_NE(w.Shot().At(270, 480), glm::ivec4(255, 255, 255, 255));
    box.SetActive(true);
    root->SetActive(false);
    EXPECT_NE(w.Shot().At(270, 480), glm::ivec4(255, 255, 255, 255));
    root->SetActive(true);
    EXPECT_EQ(w.Shot().At(270, 480), glm::ivec4(255, 255, 255, 255));
}

} // namespace
