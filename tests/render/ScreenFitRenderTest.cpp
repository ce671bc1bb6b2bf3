// The real scenes at three portrait window sizes: the home car row scrolled to its end by a real
// drag, level 1's first frame with the whole board below the top bar, and the win popup's title on
// one line inside its ribbon, and the settings switches telling on from off without colour. With
// PAVER_RENDER_SHOTS set to a folder, the shots are kept there.
#include "Scripts/ApiManager/HttpApiUri.h"
#include "Scripts/GameMechanism/DailyRewardSystem.h"
#include "Scripts/GameMechanism/GridManager.h"
#include "Scripts/GameMechanism/ObjectViewer.h"
#include "Scripts/GameMechanism/PlacementManager.h"
#include "Scripts/GameMechanism/RoadPiece.h"
#include "Scripts/LevelManager/LevelManager.h"
#include "Scripts/LevelManager/PrefKeys.h"
#include "Scripts/ShopManager/ShopManager.h"
#include "Scripts/UI/Customizable.h"
#include "Scripts/UI/CustomizableManager.h"
#include "Scripts/UI/UIEntranceSequence.h"
#include "content/GameScenes.h"
#include "engine/core/Preferences.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "tests/render/SdlTestWorld.h"
#include "tests/support/ClosedPort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>

using namespace eng;
using eng::testkit::Screenshot;
using eng::testkit::SdlTestWorld;

namespace {

/// Where the pixels that pass a test lie inside a region of the screen.
struct Ink {
    // The sentinels make the first passing pixel replace both corners. When nothing passes, min
    // stays at 1048576 and max at -1, so a lower bound on min.x and an upper bound on max.x both
    // hold for no ink at all. Check count as well before trusting the corners.
    int count = 0;
    IVec2 min{1 << 20};
    IVec2 max{-1};
    // Both rows are included, so ink on rows 10 to 12 is 3 high. The guard keeps an empty result
    // from giving a large negative height.
    int Height() const { return count > 0 ? max.y - min.y + 1 : 0; }
    float CentreX() const { return 0.5f * static_cast<float>(min.x + max.x); }
};

// Scans the region cut to the shot, with the far edges left out: x from 10.7 to 15.7 visits
// columns 10 to 14. The cut matters because Screenshot::At clamps its coordinates, so a region
// hanging off the screen would otherwise count the border pixels again and again. A region with no
// width or height gives a count of 0.
Ink InkIn(const Screenshot& s, const Rect& region, const std::function<bool(glm::ivec4)>& test) {
    Ink ink;
    const int x0 = std::max(0, static_cast<int>(region.min.x));
    const int y0 = std::max(0, static_cast<int>(region.min.y));
    const int x1 = std::min(s.width, static_cast<int>(region.max().x));
    const int y1 = std::min(s.height, static_cast<int>(region.max().y));
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            if (test(s.At(x, y))) {
                ++ink.count;
                ink.min = glm::min(ink.min, IVec2(x, y));
                ink.max = glm::max(ink.max, IVec2(x, y));
            }
        }
    }
    return ink;
}

bool White(glm::ivec4 p) {
    return p.x > 215 && p.y > 215 && p.z > 215;
}
// The last test asks for a clear gap between red and blue: (205, 170, 130) meets the first three
// limits but differs by only 75, so it is too pale to count.
bool Gold(glm::ivec4 p) {
    return p.x > 200 && p.y > 160 && p.z < 140 && p.x - p.z > 90;
}
// Red must lead both other channels, so white and grey fail however bright they are. (200, 120,
// 120) passes, (200, 140, 100) does not.
bool Red(glm::ivec4 p) {
    return p.x > 140 && p.x > p.y + 70 && p.x > p.z + 70;
}
// Accepts two kinds of pixel, a clear green or a dark near-grey. (100, 160, 90) passes as green;
// (60, 62, 70) passes as asphalt, with a brightest channel of 70 and a spread of 10.
bool BoardGround(glm::ivec4 p) {
    const int hi = std::max({p.x, p.y, p.z});
    const int lo = std::min({p.x, p.y, p.z});
    const bool green = p.y > 120 && p.y > p.x + 20 && p.y > p.z + 40;
    const bool asphalt = hi < 120 && hi - lo < 30;
    return green || asphalt;
}

// The corner moves out by the margin and the size grows by twice that, so the centre stays put: a
// width of 100 grown by 40 becomes 180.
Rect Grown(const Rect& r, float by) {
    return Rect{r.min - Vec2(by), r.size + Vec2(2.0f * by)};
}
std::string Describe(const Rect& r) {
    std::ostringstream out;
    out << "(" << static_cast<int>(r.min.x) << ", " << static_cast<int>(r.min.y) << ") size "
        << static_cast<int>(r.size.x) << " x " << static_cast<int>(r.size.y);
    return out.str();
}

class ScreenFitRenderTest : public ::testing::TestWithParam<IVec2> {
protected:
    // GoogleTest sets the parameter before it builds the fixture, so the window can take its size
    // here. Each test gets a new world with its own preferences file.
    ScreenFitRenderTest() : w(GetParam()) {}

    // The check on w comes first because the engine exists only when ok() is true; a fatal failure
    // here also skips the test body. The static instances are cleared so that none left by an
    // earlier test in the process is taken for this scene's. The base URL points at the local
    // machine and the random seeds are fixed before any scene loads.
    void SetUp() override {
        ASSERT_TRUE(w.ok()) << w.error();
        CustomizableManager::Instance = nullptr;
        DailyRewardSystem::instance = nullptr;
        CorvelClient::HttpApiUri::SetBaseUrl("http://127.0.0.1:" + std::to_string(ClosedPort()));
        Random::SeedSource::UseSequence({11, 12, 13});
        content::RegisterGameScenes(w.world());
    }
    // The seed source and the base URL belong to the whole process, so they are put back for the
    // tests that follow. GoogleTest calls this even after a fatal failure in SetUp.
    void TearDown() override {
        Random::SeedSource::UseEntropy();
        CorvelClient::HttpApiUri::SetBaseUrl(CorvelClient::HttpApiUri::InitialBaseUrl());
    }

    Vec2 Size() const { return Vec2(GetParam()); }
    std::string SizeName() const { return std::to_string(GetParam().x) + "x" + std::to_string(GetParam().y); }
    /// A shot of the next frame, kept under PAVER_RENDER_SHOTS when that is set.
    Screenshot Shot(const std::string& name) {
        // The window size is part of the name, as in home-540x960.png, so the runs at different
        // sizes do not overwrite each other's kept shots.
        const std::string file = name + "-" + SizeName() + ".png";
        const Screenshot s = w.Shot(file);
        // Copied at once because the world deletes its temporary folder when it is destroyed.
        // Errors go into ec and are ignored, so a folder that cannot be written never fails a
        // test.
        if (const char* keep = std::getenv("PAVER_RENDER_SHOTS"); keep != nullptr && *keep != '\0') {
            std::error_code ec;
            std::filesystem::create_directories(keep, ec);
            std::filesystem::copy_file(w.tempDir() / file, std::filesystem::path(keep) / file,
                                       std::filesystem::copy_options::overwrite_existing, ec);
        }
        return s;
    }
    // The object must have a RectTransform, as the pointer is used unchecked. The rectangle is in
    // screen pixels with y growing upwards, so min.y is the lower edge.
    Rect ScreenRectOf(const Object& o) { return o.GetComponent<RectTransform>()->ScreenRect(); }
    /// A press, moves and a release of the left button pushed as real mouse events, a frame apart.
    void MouseDrag(Vec2 from, Vec2 to, int steps) {
        // The pointer is brought to the start with the button up, so the press does not arrive
        // together with a jump from wherever the pointer was.
        w.QueueMouseMove(from, false);
        w.QueueMouseButton(from, true);
        w.Step();
        // The last move lands exactly on the target, since i / steps is then 1. With 8 steps the
        // whole drag takes 10 frames: one for the press, eight for the moves and one for the
        // release.
        for (int i = 1; i <= steps; ++i) {
            w.QueueMouseMove(glm::mix(from, to, static_cast<float>(i) / static_cast<float>(steps)), true);
            w.Step();
        }
        w.QueueMouseButton(to, false);
        w.Step();
    }

    SdlTestWorld w;
};

TEST_P(ScreenFitRenderTest, HomeCarRowDraggedToItsEndAndAFiveDigitBalanceBesideTheLevel) {
    // Stored before the scene loads, so the values are there for whatever reads them as it starts.
    w.engine().prefs().SetInt(PrefKeys::TotalCoins, 12345);
    w.engine().prefs().SetInt(PrefKeys::SavedLevel, 12);
    ASSERT_TRUE(w.world().LoadSceneNow(content::kHomeScene));
    w.Step(3);
    ASSERT_TRUE(DailyRewardSystem::instance);
    Object& calendar = *DailyRewardSystem::instance->dailyRewardPopup;
    // The calendar is expected to open by itself on this first visit. It is measured first and
    // then closed, so that the drags below reach the car row.
    ASSERT_TRUE(calendar.activeInHierarchy());

    // The calendar's title keeps inside its box, clear of the close button in the corner.
    const Screenshot cal = Shot("calendar");
    ASSERT_TRUE(cal.loaded());
    const Rect close = ScreenRectOf(*calendar.Find("Panel/CloseButton"));
    const Rect title = ScreenRectOf(*calendar.Find("Panel/Title"));
    EXPECT_GE(close.min.x - title.max().x, 4.0f) << Describe(title) << " vs " << Describe(close);
    const Rect panel = ScreenRectOf(*calendar.Find("Panel"));
    // The strip is wider than the title's box: it runs from 4 pixels inside the panel to 2 pixels
    // short of the close button. Letters that leave their box are therefore still found and show
    // up in the bounds below.
    const Rect titleRows{Vec2(panel.min.x + 4.0f, title.min.y),
                         Vec2(close.min.x - 2.0f - panel.min.x - 4.0f, title.size.y)};
    const auto dark = [](glm::ivec4 p) { return p.x < 110 && p.y < 90 && p.z < 70; };
    const Ink letters = InkIn(cal, titleRows, dark);
    // This count gives the next two checks their meaning, since both would also pass with no
    // letters at all.
    EXPECT_GT(letters.count, 200);
    EXPECT_GE(letters.min.x, static_cast<int>(title.min.x));
    EXPECT_LE(letters.max.x, static_cast<int>(title.max().x));
    EXPECT_NEAR(letters.CentreX(), title.center().x, 3.0f);

    w.QueueClick(close.center());
    w.Step(2);
    ASSERT_FALSE(calendar.activeSelf());

    Object& home = *w.world().Find("HomeCanvas");
    ScrollView& row = *home.Find("ItemCardsRoot/ItemCards/Cars")->GetComponent<ScrollView>();
    const Rect view = row.ClipRect();
    ASSERT_LE(view.max().x, Size().x + 0.5f) << "the row's window lies on the screen";
    const float y = view.center().y;
    // Each drag crosses the row's window less 10 pixels at either end, which keeps the press
    // inside the clip rectangle. Two of them can move the row by almost twice its window's width,
    // and the check on the normalized position then proves that the end was reached.
    MouseDrag(Vec2(view.max().x - 10.0f, y), Vec2(view.min.x + 10.0f, y), 8);
    MouseDrag(Vec2(view.max().x - 10.0f, y), Vec2(view.min.x + 10.0f, y), 8);
    w.Step(2);
    EXPECT_FLOAT_EQ(row.HorizontalNormalizedPosition(), 1.0f);
    EXPECT_EQ(w.world().FindObjectOfType<ShopManager>(), nullptr) << "no card was pressed";
    const Screenshot s = Shot("home");
    ASSERT_TRUE(s.loaded());

    // The last card stands whole at the row's right end: its white face, then sky beyond it.
    const Rect last = ScreenRectOf(CustomizableManager::Instance->carItems.back()->object());
    EXPECT_GE(last.min.x, view.min.x);
    EXPECT_LE(last.max().x, view.max().x + 0.5f) << Describe(last) << " in " << Describe(view);
    // A point 12% across and 75% up the card. For a card of 200 x 300 at (100, 400) that is (124,
    // 625); the mean then covers the 3 x 3 pixels around it.
    const Vec2 face = last.min + last.size * Vec2(0.12f, 0.75f);
    EXPECT_TRUE(White(glm::ivec4(s.Mean(face, 1)))) << "card face at " << face.x << "," << face.y;
    // The strip keeps 3 pixels away from the card and from the window's edge, and takes the middle
    // 40% of the card's height. With the card ending at 510 and the window at 530 it runs from 513
    // to 527. The max stops the width from going negative when the card ends at the edge.
    const Rect beyond{Vec2(last.max().x + 3.0f, last.min.y + 0.3f * last.size.y),
                      Vec2(std::max(0.0f, view.max().x - last.max().x - 6.0f), 0.4f * last.size.y)};
    EXPECT_EQ(InkIn(s, beyond, White).count, 0) << "nothing after the last card";
    const Rect first = ScreenRectOf(CustomizableManager::Instance->carItems.front()->object());
    EXPECT_LT(first.max().x, view.min.x) << "the first card has scrolled out";

    // The balance and the level each stay inside their own box in the top bar, apart.
    const Rect coins = ScreenRectOf(*home.Find("TopBar/TotalCoinText"));
    const Rect level = ScreenRectOf(*home.Find("TopBar/LevelText"));
    EXPECT_GE(level.min.x - coins.max().x, 8.0f) << Describe(coins) << " vs " << Describe(level);
    const Rect bar = ScreenRectOf(*home.Find("TopBar"));
    // The lane reaches 4 pixels past both boxes, so text that spills out at either outer side is
    // inside the scan and widens the bounds of all.
    const Rect lane{Vec2(coins.min.x - 4.0f, bar.min.y),
                    Vec2(level.max().x - coins.min.x + 8.0f, bar.size.y)};
    for (const Rect& box : {coins, level}) {
        const Ink ink = InkIn(s, Rect{Vec2(box.min.x, bar.min.y), Vec2(box.size.x, bar.size.y)}, White);
        EXPECT_GT(ink.count, 100) << Describe(box);
    }
    const Ink all = InkIn(s, lane, White);
    // Exactly the space between the two boxes over the bar's full height; a single white pixel
    // here means one text has left its box.
    const Rect gap{Vec2(coins.max().x, bar.min.y), Vec2(level.min.x - coins.max().x, bar.size.y)};
    EXPECT_EQ(InkIn(s, gap, White).count, 0) << "the balance runs into the level label";
    // One pixel of slack, because the box edges are fractions cut to whole pixels.
    EXPECT_GE(all.min.x, static_cast<int>(coins.min.x) - 1);
    EXPECT_LE(all.max.x, static_cast<int>(level.max().x) + 1);

    // The shop over the home screen, with its sale cards' captions inside the cards.
    w.QueueClick(ScreenRectOf(*home.Find("ShopButton")).center());
    w.Step(3);
    Object* shop = w.world().Find("ShopCanvas");
    ASSERT_NE(shop, nullptr);
    const Screenshot shopShot = Shot("shop");
    ASSERT_TRUE(shopShot.loaded());
    // One card from each of two sections of the shop, with the caption found as the child named
    // Title.
    for (const char* card : {"TokenPacks/ShufflePack", "CarPacks/CarsContent/RescueRacer"}) {
        const Rect face = ScreenRectOf(*shop->Find(card));
        const Rect caption = ScreenRectOf(*shop->Find(std::string(card) + "/Title"));
        EXPECT_GE(caption.min.x, face.min.x) << card;
        EXPECT_LE(caption.max().x, face.max().x) << card;
        const auto dark = [](glm::ivec4 p) { return p.x < 110 && p.y < 90 && p.z < 70; };
        // The scan takes the caption's rows over the full width of the card, so a letter left of
        // the caption's box is counted and pulls letters.min.x below the limit.
        const Ink letters =
            InkIn(shopShot, Rect{Vec2(face.min.x, caption.min.y), Vec2(face.size.x, caption.size.y)}, dark);
        EXPECT_GT(letters.count, 50) << card;
        EXPECT_GE(letters.min.x, static_cast<int>(caption.min.x)) << card;
    }
}

TEST_P(ScreenFitRenderTest, LevelOneOpensWithTheWholeBoardOnScreenAndClearOfTheTopBar) {
    // A first play: the tutorial's balloon bobs over the end tile.
    ASSERT_TRUE(w.world().LoadSceneNow(content::kSampleGameScene));
    ASSERT_TRUE(LevelManager::Instance);
    LevelManager& lm = *LevelManager::Instance;
    // The level is chosen after the load but before the first Step, so that the fields are set by
    // the time a frame runs.
    lm.overrideLevel = true;
    lm.testLevel = 1;
    lm.maxCoin = 0;
    lm.maxBlock = 0;
    w.Step(1);
    GridManager& board = *w.world().FindObjectOfType<GridManager>();
    const Camera& camera = *w.world().FindObjectOfType<PlacementManager>()->gridCamera;
    const Screenshot s = Shot("level");
    ASSERT_TRUE(s.loaded());
    // Projects a world point to the pixel where it is drawn in a window of this size. The result
    // has the same bottom-left origin as the shot, so it can go straight to Mean.
    auto screen = [&](Vec3 p) {
        const Vec3 q = camera.WorldToScreenPoint(p, GetParam());
        return Vec2(q.x, q.y);
    };

    // The outer corners of the four corner cells, and a point just inside each.
    const float n = static_cast<float>(board.gridWidth);
    // Cell centres lie at whole numbers from 0 to n - 1 and each cell reaches half a unit further.
    // For n = 4 the board's middle is at 1.5 and its edges are at -0.5 and 3.5. One width serves
    // both axes, so the board is taken to be square.
    const Vec2 centre = screen(Vec3((n - 1.0f) * 0.5f, 0.0f, (n - 1.0f) * 0.5f));
    const Rect topBand = ScreenRectOf(*w.world().Find("HUD")->Find("TopBar/Band"));
    float farTop = 0.0f;
    for (const Vec2 c :
         {Vec2(-0.5f, -0.5f), Vec2(n - 0.5f, -0.5f), Vec2(-0.5f, n - 0.5f), Vec2(n - 0.5f, n - 0.5f)}) {
        const Vec2 corner = screen(Vec3(c.x, 0.0f, c.y));
        SCOPED_TRACE("corner at " + std::to_string(corner.x) + ", " + std::to_string(corner.y));
        EXPECT_GT(corner.x, 1.0f);
        EXPECT_LT(corner.x, Size().x - 1.0f);
        EXPECT_GT(corner.y, 1.0f);
        EXPECT_LT(corner.y, topBand.min.y) << "under the top bar";
        // Moves 6% of the way to the board's middle, on the screen: from a corner at (20, 200)
        // with the middle at (270, 480) that is (35, 216.8). This takes the sample off the edge,
        // where the background would mix in.
        const Vec2 inside = glm::mix(corner, centre, 0.06f);
        EXPECT_TRUE(BoardGround(glm::ivec4(s.Mean(inside, 1)))) << "the corner cell shows";
        farTop = std::max(farTop, corner.y);
    }

    // The balloon at the top of its bob stays below the bar, and nothing white lies over it.
    const Vec3 end = board.CellToWorld(board.endPoint);
    // 1.48 units above the end tile, against 1.1 for the resting point on the next line.
    const Vec2 balloonTop = screen(end + Vec3(0.0f, 1.1f + 0.2f + 0.18f, 0.0f));
    const Vec2 balloon = screen(end + Vec3(0.0f, 1.1f, 0.0f));
    EXPECT_LT(balloonTop.y, topBand.min.y) << "the balloon under the bar";
    const Rect counter = ScreenRectOf(*w.world().Find("HUD")->Find("TopBar/LevelCounter"));
    EXPECT_LT(balloonTop.y, counter.min.y) << "the balloon under \"LEVEL 1\"";
    const Object* marker = w.world().Find("DestinationMarker");
    ASSERT_NE(marker, nullptr);
    ASSERT_TRUE(marker->activeInHierarchy());
    // No frame has run since the shot, so the marker's position is still the one drawn in it,
    // whatever the phase of its bob.
    EXPECT_TRUE(Red(glm::ivec4(s.Mean(screen(marker->transform().position()), 1)))) << "the balloon shows";
    EXPECT_EQ(InkIn(s, Rect{balloon - Vec2(6.0f), Vec2(12.0f)}, White).count, 0);
    EXPECT_GT(InkIn(s, counter, White).count, 50) << "the level number shows";
}

TEST_P(ScreenFitRenderTest, APickedTileIsLaidWhereItsCellIsDrawnAndTheWinTitleFitsItsRibbon) {
    w.engine().prefs().SetInt(PrefKeys::TutorialCompleted, 1);
    ASSERT_TRUE(w.world().LoadSceneNow(content::kSampleGameScene));
    ASSERT_TRUE(LevelManager::Instance);
    LevelManager& level = *LevelManager::Instance;
    w.Step(3);
    // A tile picked from the tray with a real click: the cells it fits glow.
    ObjectViewer& tray = *w.world().FindObjectOfType<ObjectViewer>(true);
    // Must hold before front() is called below, which needs at least one child.
    ASSERT_FALSE(tray.imageParent->children().empty());
    w.QueueClick(ScreenRectOf(*tray.imageParent->children().front()).center());
    w.Step(2);
    ASSERT_TRUE(w.world().FindObjectOfType<PlacementManager>()->selectedRoad);
    ASSERT_TRUE(Shot("level-picked").loaded());

    // A click where the hinted cell is drawn lays the tile there, at every window shape.
    GridManager& board = *w.world().FindObjectOfType<GridManager>();
    const Camera& camera = *w.world().FindObjectOfType<PlacementManager>()->gridCamera;
    // A negative x stands for no lit cell yet. The loop keeps the first match, so (0, 1) wins when
    // both cells glow.
    IVec2 lit(-1);
    for (const IVec2 cell : {IVec2(0, 1), IVec2(1, 0)}) {
        if (lit.x < 0 && board.gridCells(cell.x, cell.y)->Find("Highlight")->activeSelf()) {
            lit = cell;
        }
    }
    ASSERT_GE(lit.x, 0) << "the picked tile fits the first frontier";
    // The click goes through the same camera and window size as the drawing, so a mismatch between
    // where a cell is drawn and where it is picked shows up as a missing tile.
    const Vec3 at = camera.WorldToScreenPoint(board.CellToWorld(lit), GetParam());
    w.QueueClick(Vec2(at.x, at.y));
    // Laying the tile may take several frames, so the loop stops as soon as the cell is filled and
    // gives up after 60.
    for (int frame = 0; frame < 60 && !board.placedRoads(lit.x, lit.y); ++frame) {
        w.Step();
    }
    EXPECT_TRUE(board.placedRoads(lit.x, lit.y)) << "no tile on " << lit.x << "," << lit.y;

    // The popup is opened by direct calls instead of by finishing the level, which keeps this part
    // independent of how the road is built.
    level.winPopup->SetActive(true);
    level.UpdateWinPopupUi();
    level.winPopup->GetComponent<UIEntranceSequence>()->Show();
    w.Step(80); // the panel and the nameplate have dropped in
    const Screenshot s = Shot("win");
    ASSERT_TRUE(s.loaded());

    Object& plate = *level.winPopup->Find("Nameplate");
    const Rect ribbon = ScreenRectOf(plate);
    // The red band of the nameplate sprite: 72% of its width, from 28% to 78% of its height.
    const Rect band{ribbon.min + ribbon.size * Vec2(0.14f, 0.28f), ribbon.size * Vec2(0.72f, 0.50f)};
    const Text& title = *plate.Find("Title")->GetComponent<Text>();
    ASSERT_EQ(title.text, "LEVEL COMPLETE");
    const Ink inside = InkIn(s, band, Gold);
    // The band lies inside the ribbon, so this count can only be equal or larger. If the band
    // holds 900 gold pixels and one letter edge puts 5 outside it, the counts are 900 and 905 and
    // the test fails. Nothing else gold may lie within 40 pixels of the ribbon.
    const Ink around = InkIn(s, Grown(ribbon, 40.0f), Gold);
    // Without this a missing title would pass the comparison below as 0 against 0.
    ASSERT_GT(inside.count, 300) << "the title shows";
    EXPECT_EQ(around.count, inside.count) << "no letter lies outside the band " << Describe(band);
    // Turns the font size from canvas units into pixels: at a scale of 0.5, a size of 80 allows
    // less than 40 pixels of ink, which two lines of that size would exceed.
    const float scale = plate.GetComponent<RectTransform>()->canvas()->ScaleFactor();
    EXPECT_LT(static_cast<float>(inside.Height()), title.fontSize * scale) << "one line of capitals";
    EXPECT_GT(inside.max.x - inside.min.x, 0.6f * band.size.x) << "not shrunk to a speck";
    EXPECT_NEAR(inside.CentreX(), band.center().x, 3.0f) << "centred on the ribbon";
}

TEST_P(ScreenFitRenderTest, TheSettingsSwitchesSayOnOrOffInGreyscaleToo) {
    w.engine().prefs().SetInt(PrefKeys::TutorialCompleted, 1);
    // Only the music is switched off. The sound is left unset in a new preferences file, so the
    // checks below also rely on it being on by default.
    w.engine().prefs().SetInt("Music", 0);
    ASSERT_TRUE(w.world().LoadSceneNow(content::kSampleGameScene));
    w.Step(3);
    Object* settingsButton = w.world().Find("HUD")->Find("TopBar/SettingsButton");
    ASSERT_NE(settingsButton, nullptr);
    w.QueueClick(ScreenRectOf(*settingsButton).center());
    w.Step(2);
    Object& panel = *w.world().Find("SettingsCanvas")->Find("SettingsPanel/Panel");
    ASSERT_TRUE(panel.activeInHierarchy());
    const Screenshot s = Shot("settings");
    ASSERT_TRUE(s.loaded());

    // Mean luminance of a third of a switch, left to right: colour is gone, only shape is left.
    const auto third = [&](const Rect& r, int which) {
        // Index 0 is the left third, 1 the middle and 2 the right. For a switch 90 pixels wide at
        // x = 100, index 2 covers 160 to 190.
        const Rect part{Vec2(r.min.x + r.size.x * static_cast<float>(which) / 3.0f, r.min.y),
                        Vec2(r.size.x / 3.0f, r.size.y)};
        double sum = 0.0;
        int n = 0;
        for (int y = static_cast<int>(part.min.y); y < static_cast<int>(part.max().y); ++y) {
            for (int x = static_cast<int>(part.min.x); x < static_cast<int>(part.max().x); ++x) {
                const glm::ivec4 p = s.At(x, y);
                // The weights add up to 1, so the result stays between 0 and 255 and the margin of
                // 15 below is on that scale.
                sum += 0.2126 * p.x + 0.7152 * p.y + 0.0722 * p.z;
                ++n;
            }
        }
        return n > 0 ? sum / n : 0.0;
    };
    // The white knob brightens the end it sits at: the right one when on, the left one when off.
    const Rect on = ScreenRectOf(*panel.Find("SoundToggle"));
    const Rect off = ScreenRectOf(*panel.Find("MusicToggle"));
    EXPECT_GT(third(on, 2) - third(on, 0), 15.0) << "sound on: " << Describe(on);
    EXPECT_GT(third(off, 0) - third(off, 2), 15.0) << "music off: " << Describe(off);
    // The words sit at the other end, so the two ends also differ between the switches.
    EXPECT_GT(std::abs(third(on, 0) - third(off, 0)), 15.0);
}

// Runs every TEST_P above once for each size. 540 x 960 and 720 x 1280 have the same shape at
// different resolutions, while 400 x 960 is narrower. GoogleTest allows only letters, digits and
// underscores in these names, hence the plain x.
INSTANTIATE_TEST_SUITE_P(Windows, ScreenFitRenderTest,
                         ::testing::Values(IVec2(540, 960), IVec2(400, 960), IVec2(720, 1280)),
                         [](const ::testing::TestParamInfo<IVec2>& info) {
                             return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

} // namespace
