// The real game scene on the desktop backend: what the cameras frame is where the screenshot shows
// it, and a click on a hinted cell lays a tile that the next frame draws.
#include "Scripts/Camera/CameraFollow.h"
#include "Scripts/GameMechanism/GridManager.h"
#include "Scripts/GameMechanism/ObjectViewer.h"
#include "Scripts/GameMechanism/PlacementManager.h"
#include "Scripts/GameMechanism/RoadPiece.h"
#include "Scripts/LevelManager/LevelManager.h"
#include "Scripts/LevelManager/PrefKeys.h"
#include "content/GameScenes.h"
#include "engine/core/Preferences.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/RectTransform.h"
#include "tests/render/SdlTestWorld.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <string>
#include <vector>

using namespace eng;
using eng::testkit::Screenshot;
using eng::testkit::SdlTestWorld;

namespace {

// Colour classes at phone size, with room for the light and the software rasteriser.
bool IsCellGreen(Vec4 c) {
    return c.y > 150.0f && c.y > c.x + 25.0f && c.y > c.z + 50.0f;
}
bool IsAsphalt(Vec4 c) {
    const float hi = std::max({c.x, c.y, c.z});
    const float lo = std::min({c.x, c.y, c.z});
    return hi < 120.0f && hi - lo < 30.0f;
}
/// The lighter, unlit grey of the road on a tray icon.
bool IsIconRoad(Vec4 c) {
    const float hi = std::max({c.x, c.y, c.z});
    const float lo = std::min({c.x, c.y, c.z});
    return hi > 80.0f && hi < 200.0f && hi - lo < 25.0f;
}
bool IsWater(Vec4 c) {
    return c.z > c.x + 60.0f && c.z > c.y + 20.0f;
}
bool IsCarRed(Vec4 c) {
    return c.x > 150.0f && c.x > c.y + 80.0f && c.x > c.z + 80.0f;
}

std::string Rgb(Vec4 c) {
    return "rgb(" + std::to_string(static_cast<int>(c.x)) + ", " + std::to_string(static_cast<int>(c.y)) +
           ", " + std::to_string(static_cast<int>(c.z)) + ")";
}

class GameSceneRenderTest : public ::testing::Test {
protected:
    SdlTestWorld w;

    void SetUp() override {
        ASSERT_TRUE(w.ok()) << w.error();
        Random::SeedSource::UseSequence({11, 12, 13});
        // A returning player: the first-play guide would cover the lower board.
        w.engine().prefs().SetInt(PrefKeys::TutorialCompleted, 1);
        content::RegisterGameScenes(w.world());
    }
    void TearDown() override { Random::SeedSource::UseEntropy(); }

    /// Level 1: a 5 x 5 board. Steps past the build, the camera's first move and the tray's fill.
    void Load(bool withCoinsAndBlocks) {
        ASSERT_TRUE(w.world().LoadSceneNow(content::kSampleGameScene));
        ASSERT_TRUE(LevelManager::Instance);
        LevelManager& lm = *LevelManager::Instance;
        lm.overrideLevel = true;
        lm.testLevel = 1;
        if (!withCoinsAndBlocks) {
            lm.maxCoin = 0;
            lm.maxBlock = 0;
        }
        w.Step(4);
        ASSERT_EQ(TrayButtons().size(), 3u);
    }

    GridManager& board() { return *w.world().FindObjectOfType<GridManager>(); }
    PlacementManager& placement() { return *w.world().FindObjectOfType<PlacementManager>(); }
    ObjectViewer& tray() { return *w.world().FindObjectOfType<ObjectViewer>(true); }
    Camera& camera() { return *placement().gridCamera; }

    Vec2 ScreenPoint(Vec3 world) {
        const Vec3 p = camera().WorldToScreenPoint(world, w.backend().ScreenSize());
        return Vec2(p.x, p.y);
    }
    Vec2 CellPoint(IVec2 cell, Vec2 within = Vec2(0.0f)) {
        return ScreenPoint(board().CellToWorld(cell) + Vec3(within.x, 0.0f, within.y));
    }
    /// Inside the screen and clear of the top bar and the bottom row of buttons.
    bool InPlayArea(Vec2 p) {
        const IVec2 size = w.backend().ScreenSize();
        return p.x > 4.0f && p.x < static_cast<float>(size.x) - 4.0f &&
               p.y > 0.14f * static_cast<float>(size.y) && p.y < 0.84f * static_cast<float>(size.y);
    }
    std::vector<Object*> TrayButtons() {
        std::vector<Object*> out;
        for (Object* o : tray().imageParent->children()) {
            if (!o->destroyed()) {
                out.push_back(o);
            }
        }
        return out;
    }
    bool Lit(IVec2 cell) { return board().gridCells(cell.x, cell.y)->Find("Highlight")->activeSelf(); }
    /// The first cell the selected tile may go on, by the hints; (-1, -1) when none is lit.
    IVec2 FirstLitCell() {
        for (int x = 0; x < board().gridWidth; ++x) {
            for (int y = 0; y < board().gridHeight; ++y) {
                if (Lit(IVec2(x, y))) {
                    return IVec2(x, y);
                }
            }
        }
        return IVec2(-1);
    }
    /// Picks a tray slot and lays its tile with real clicks on the screen; true once registered.
    bool PickAndLay(int slot, IVec2& laidOn) {
        w.QueueClick(TrayButtons()[static_cast<std::size_t>(slot)]
                         ->GetComponent<RectTransform>()
                         ->ScreenRect()
                         .center());
        w.Step(2);
        laidOn = FirstLitCell();
        if (laidOn.x < 0) {
            return false;
        }
        w.QueueClick(CellPoint(laidOn));
        for (int frame = 0; frame < 240 && !board().placedRoads(laidOn.x, laidOn.y); ++frame) {
            w.Step();
        }
        return static_cast<bool>(board().placedRoads(laidOn.x, laidOn.y));
    }
};

TEST_F(GameSceneRenderTest, BoardTilesCarAndTrayShowWhereTheCamerasPutThem) {
    Load(/*withCoinsAndBlocks=*/false);
    // Camera and follow camera share one object: the car is in view, centred left to right.
    const CameraFollow* follow = camera().object().GetComponent<CameraFollow>();
    ASSERT_NE(follow, nullptr);
    ASSERT_TRUE(follow->target);
    const Transform& car = follow->target->transform();
    const Vec3 carAt = car.position();
    const Screenshot s = w.Shot();
    ASSERT_TRUE(s.loaded());
    const Vec2 carPoint = ScreenPoint(carAt);
    EXPECT_NEAR(carPoint.x, static_cast<float>(s.width) / 2.0f, 2.0f);
    EXPECT_TRUE(InPlayArea(carPoint));
    // The bonnet: the top of the body ahead of the cabin.
    const Vec2 bonnet = ScreenPoint(carAt + car.forward() * 0.2f + Vec3(0.0f, 0.23f, 0.0f));
    EXPECT_TRUE(IsCarRed(s.Mean(bonnet, 1))) << Rgb(s.Mean(bonnet, 1));

    // Every empty cell in the play area shows its slab; each is a few dozen pixels wide.
    int cellsSeen = 0;
    for (int x = 0; x < board().gridWidth; ++x) {
        for (int y = 0; y < board().gridHeight; ++y) {
            const IVec2 cell(x, y);
            const Vec2 p = CellPoint(cell);
            if (board().placedRoads(x, y) || !InPlayArea(p)) {
                continue;
            }
            ++cellsSeen;
            EXPECT_TRUE(IsCellGreen(s.Mean(p, 2))) << "cell " << x << "," << y << ": " << Rgb(s.Mean(p, 2));
            EXPECT_GT(glm::distance(CellPoint(cell, Vec2(0.5f, 0.0f)), p), 25.0f);
        }
    }
    EXPECT_GE(cellsSeen, 20) << "the whole first board is in view";

    // Start and end tiles: asphalt off their lane lines, beside the car and the flag.
    const Vec2 start = CellPoint(IVec2(0, 0), Vec2(0.3f, -0.3f));
    const Vec2 end = CellPoint(board().endPoint, Vec2(-0.25f, 0.25f));
    EXPECT_TRUE(IsAsphalt(s.Mean(start, 1))) << Rgb(s.Mean(start, 1));
    EXPECT_TRUE(IsAsphalt(s.Mean(end, 1))) << Rgb(s.Mean(end, 1));
    // Between cells the island shows through the gaps, darker than the slabs.
    const Vec2 gap = CellPoint(IVec2(2, 2), Vec2(0.5f, 0.0f));
    EXPECT_LT(s.Mean(gap, 0).y, s.Mean(CellPoint(IVec2(2, 2)), 2).y - 20.0f);

    // Water around the island: beyond its near edges, left and right of the car.
    for (const Vec3 water : {Vec3(-2.6f, -0.5f, 0.5f), Vec3(0.5f, -0.5f, -2.6f)}) {
        const Vec2 p = ScreenPoint(water);
        ASSERT_TRUE(InPlayArea(p)) << p.x << "," << p.y;
        EXPECT_TRUE(IsWater(s.Mean(p, 2))) << Rgb(s.Mean(p, 2));
    }

    // The tray's three icons: a road through the middle of a light diamond, the tile as the board
    // shows it; no road arm reaches the diamond's side corners.
    for (Object* button : TrayButtons()) {
        const Rect r = button->GetComponent<RectTransform>()->ScreenRect();
        EXPECT_LT(r.max().y, 0.2f * static_cast<float>(s.height)) << "tray at the bottom";
        EXPECT_TRUE(IsIconRoad(s.Mean(r.center(), 2))) << Rgb(s.Mean(r.center(), 2));
        for (const float x : {0.2f, 0.8f}) {
            const Vec2 side = r.min + r.size * Vec2(x, 0.5f);
            EXPECT_TRUE(IsCellGreen(s.Mean(side, 1))) << Rgb(s.Mean(side, 1));
        }
    }
}

TEST_F(GameSceneRenderTest, ClickOnAHintedCellLaysATileTheNextFrameShows) {
    Load(/*withCoinsAndBlocks=*/false);
    ASSERT_EQ(placement().selectedRoad.get(), nullptr);

    // Pick the first tray tile with a click on its icon.
    const Rect slot = TrayButtons()[0]->GetComponent<RectTransform>()->ScreenRect();
    w.QueueClick(slot.center());
    w.Step(2);
    ASSERT_EQ(placement().selectedRoad.get(), tray().selectedRoads[0].get());
    std::vector<IVec2> lit;
    for (const IVec2 cell : {IVec2(0, 1), IVec2(1, 0)}) {
        if (Lit(cell)) {
            lit.push_back(cell);
        }
    }
    ASSERT_FALSE(lit.empty()) << "the tray offers only tiles that fit the frontier";
    const IVec2 cell = lit[0];
    // A point of the cell away from the car and off every lane line of any tile.
    const float side = cell.x > cell.y ? 1.0f : -1.0f;
    const Vec2 within(0.25f * side, -0.25f * side);

    Screenshot s = w.Shot("hinted.png");
    const Vec2 marked = CellPoint(cell, within);
    ASSERT_TRUE(InPlayArea(marked));
    // The marker shows in its tint over the cell; the cell beside it stays a plain slab.
    const Vec4 tint =
        board().gridCells(cell.x, cell.y)->Find("Highlight/Top")->GetComponent<SpriteRenderer>()->color;
    EXPECT_LT(glm::distance(glm::vec3(s.Mean(marked, 1)), glm::vec3(tint) * 255.0f), 60.0f)
        << Rgb(s.Mean(marked, 1)) << " tint " << Rgb(tint * 255.0f);
    EXPECT_TRUE(IsCellGreen(s.Mean(CellPoint(IVec2(2, 2)), 2)));

    // The click goes to the pixel the player sees; the ray through the same camera finds the cell.
    w.QueueClick(CellPoint(cell));
    for (int frame = 0; frame < 240 && !board().placedRoads(cell.x, cell.y); ++frame) {
        w.Step();
    }
    ASSERT_TRUE(board().placedRoads(cell.x, cell.y)) << "no tile registered on " << cell.x << "," << cell.y;
    s = w.Shot("laid.png");
    const Vec2 laid = CellPoint(cell, within);
    EXPECT_TRUE(IsAsphalt(s.Mean(laid, 1))) << Rgb(s.Mean(laid, 1));
    EXPECT_FALSE(Lit(cell));
}

TEST_F(GameSceneRenderTest, AfterTheCameraFollowsTheCarClicksStillLandOnTheCellUnderThem) {
    Load(/*withCoinsAndBlocks=*/false);
    IVec2 first;
    ASSERT_TRUE(PickAndLay(0, first));
    // The first tile starts the car; a second after the last click the camera glides after it.
    const Vec3 before = camera().transform().position();
    for (int frame = 0; frame < 600 && glm::distance(camera().transform().position(), before) < 0.3f;
         ++frame) {
        w.Step();
    }
    ASSERT_GE(glm::distance(camera().transform().position(), before), 0.3f) << "the camera never followed";
    ASSERT_FALSE(LevelManager::Instance->isPlayerInputDisabled);

    // The screen points come from where the camera is now, as the player sees the board.
    IVec2 second;
    ASSERT_TRUE(PickAndLay(0, second)) << "no tile registered on " << second.x << "," << second.y;
    EXPECT_NE(second, first);
    const Screenshot s = w.Shot("followed.png");
    const float side = second.x > second.y ? 1.0f : -1.0f;
    const Vec2 laid = CellPoint(second, Vec2(0.25f * side, -0.25f * side));
    EXPECT_TRUE(IsAsphalt(s.Mean(laid, 1))) << Rgb(s.Mean(laid, 1));
}

} // namespace
