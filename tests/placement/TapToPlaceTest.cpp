/*
 * Follows a tap through the running game scene: a tray pick sets selectedRoad, a press on a
 * fitting cell drops a copy from above, and about 0.2 s later the copy is registered in
 * placedRoads and the selection is cleared. Between press and registration the cell is held only
 * in tilePlacedPosition, and the tests look closely at that gap. They reach states with the
 * fixture's helpers, where Lay registers a tile at once and PressCell goes through the real press.
 * Advancing 0.25 s takes a pending drop past its registration.
 */
#include "tests/placement/PlacementFixture.h"

#include "Scripts/GameMechanism/CarMovement.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>

namespace eng::testkit {
namespace {

using TapToPlaceTest = PlacementFixture;

const Vec3 kUp(0.0f, 1.0f, 0.0f);

TEST_F(TapToPlaceTest, TapFlowFromPickToRegistration) {
    // With one template on offer, each tray slot shows the straight tile, so the number of buttons
    // is known in advance.
    Load([&] { tray().allRoadPrefabs = {Tile(kUpDown)}; });
    const std::vector<Ref<Object>> oldButtons = TrayButtonRefs();
    ASSERT_EQ(oldButtons.size(), 3u);

    oldButtons[0]->GetComponent<Button>()->Click();
    ASSERT_EQ(placement().selectedRoad.get(), Tile(kUpDown));
    tw.Step();
    ASSERT_EQ(LitCells(), std::vector<IVec2>{IVec2(0, 1)});

    // Frozen time shows the copy as it is made; the press is handled all the same.
    tw.time().timeScale = 0.0f;
    PressCell(IVec2(0, 1));
    ASSERT_EQ(DroppedTiles().size(), 1u);
    Ref<Object> tile = DroppedTiles()[0];
    EXPECT_EQ(tile->parent(), board().gridManager.get());
    // Cell (0, 1) lies at world (0, 0, 1), because a cell's y runs along world z. The copy starts
    // one unit above it, and at scale zero.
    EXPECT_EQ(tile->transform().position(), Vec3(0, 1, 1));
    EXPECT_EQ(tile->transform().localScale, Vec3(0.0f));
    // The set stores the raised start position with y = 1, not the cell's position on the board.
    EXPECT_EQ(placement().tilePlacedPosition, GridManager::PositionSet{Vec3(0, 1, 1)});
    EXPECT_FALSE(board().placedRoads(0, 1));
    EXPECT_TRUE(LitCells().empty());
    EXPECT_EQ(Plays("TilePlacementSound"), 1);

    // Thirty frames at time scale 0 must move neither the tweens nor the wait for registration.
    tw.Step(30);
    EXPECT_EQ(tile->transform().position(), Vec3(0, 1, 1));
    EXPECT_FALSE(board().placedRoads(0, 1));

    // Both tweens ease out-back: the grow overshoots the template's scale and the drop dips below
    // the board before settling.
    tw.time().timeScale = 1.0f;
    // Measured in scaled game time, so the frozen frames before this point do not count.
    const double start = tw.time().time;
    float largestScale = 0.0f;
    float lowest = 1.0f;
    // The small tolerance absorbs rounding in the summed frame times, which could otherwise add
    // one more frame.
    while (tw.time().time - start < 0.12 - 1e-6) {
        tw.Step();
        largestScale = std::max(largestScale, tile->transform().localScale.x);
        lowest = std::min(lowest, tile->transform().position().y);
    }
    EXPECT_GT(largestScale, 1.05f);
    EXPECT_NEAR(tile->transform().localScale.x, 1.0f, 1e-5f);
    EXPECT_NEAR(tile->transform().localScale.z, 1.0f, 1e-5f);
    EXPECT_FALSE(board().placedRoads(0, 1));
    // The pick outlives the grow; only the registration clears it.
    EXPECT_EQ(placement().selectedRoad.get(), Tile(kUpDown));

    // The limit of one second ends the loop if the registration never comes, and the checks after
    // it then fail.
    while (!board().placedRoads(0, 1) && tw.time().time - start < 1.0) {
        EXPECT_TRUE(oldButtons[0].live()) << "tray redrawn before the registration";
        tw.Step();
        lowest = std::min(lowest, tile->transform().position().y);
    }
    EXPECT_LT(lowest, -0.05f);
    const double registeredAfter = tw.time().time - start;
    EXPECT_GE(registeredAfter, 0.2 - 1e-6);
    // The registration happens on the first frame at or after 0.2 s, so it may be late by up to
    // one frame of 1/60 s.
    EXPECT_LT(registeredAfter, 0.2 + 1.0 / 60.0 + 1e-6);
    EXPECT_EQ(board().placedRoads(0, 1).get(), tile->GetComponent<RoadPiece>());
    EXPECT_NEAR(tile->transform().position().y, 0.0f, 1e-5f);
    EXPECT_NEAR(tile->transform().position().z, 1.0f, 1e-5f);
    EXPECT_EQ(placement().selectedRoad.get(), nullptr);
    // The registration redraws the tray with new objects, so references to the old buttons must
    // have gone dead.
    for (const Ref<Object>& b : oldButtons) {
        EXPECT_FALSE(b.live());
    }
    // (0, 2) now fits the straight tile, so the redrawn tray is full again.
    EXPECT_EQ(TrayButtons().size(), 3u);
    tw.Step();
    EXPECT_TRUE(LitCells().empty());
    EXPECT_EQ(Plays("TilePlacementSound"), 1);
}

// The car must wait for the registration, not for the press: until the tile is in placedRoads
// there is no road for it to enter.
TEST_F(TapToPlaceTest, FirstTileStartsTheCarOnlyWhenItIsRegistered) {
    Load();
    ASSERT_TRUE(board().carMovement);
    CarMovement& car = *board().carMovement;
    const Vec3 start = car.transform().position();
    Pick(kUpDown);
    PressCell(IVec2(0, 1));
    ASSERT_EQ(DroppedTiles().size(), 1u);
    int frames = 0;
    // The cap of 60 frames keeps a drop that never registers from hanging the test; the assertion
    // after the loop reports it.
    while (!board().placedRoads(0, 1) && frames++ < 60) {
        EXPECT_FALSE(car.isMoving) << "frame " << frames;
        EXPECT_EQ(car.transform().position(), start) << "frame " << frames;
        tw.Step();
    }
    ASSERT_TRUE(board().placedRoads(0, 1));
    EXPECT_TRUE(car.isMoving);
    EXPECT_EQ(car.currentRoad.get(), board().placedRoads(0, 1).get());
}

// A press counts for the board even when a tray button lies under the same screen point.
TEST_F(TapToPlaceTest, PressOnTrayButtonOverFrontierCellLaysTheSelectedTile) {
    Load([&] { tray().allRoadPrefabs = {Tile(kUpDown)}; });
    Pick(kUpDown);

    // Slide the tray until its middle button covers the cell (0, 1) on screen.
    const Vec2 cellPoint = ScreenPointOf(IVec2(0, 1));
    Object* button = TrayButtons().at(1);
    auto& slots = *tray().imageParent->GetComponent<RectTransform>();
    // Lays the slots out now so that the button's rectangle is current when it is measured. The
    // second rebuild does the same after the move, before the hit test.
    slots.GetComponent<GridLayout>()->ForceRebuild();
    const Vec2 offset = cellPoint - button->GetComponent<RectTransform>()->ScreenRect().center();
    // The offset is in screen pixels and anchoredPosition in canvas units, hence the division: at
    // a scale factor of 2, 100 pixels are 50 units.
    slots.anchoredPosition += offset / slots.canvas()->ScaleFactor();
    slots.GetComponent<GridLayout>()->ForceRebuild();
    // Confirms that the button really covers the point; without this the press would prove nothing
    // about overlap.
    ASSERT_EQ(UiSystem::Get().ButtonAt(cellPoint), button->GetComponent<Button>());

    tw.Press(cellPoint);
    EXPECT_EQ(placement().tilePlacedPosition, GridManager::PositionSet{Vec3(0, 1, 1)});
    tw.Advance(0.25f);
    EXPECT_TRUE(board().placedRoads(0, 1));
}

TEST_F(TapToPlaceTest, FrontierCellWithBlockTileRefusesEveryTile) {
    Load();
    board().blockedPositions.insert(IVec2(1, 0));
    // Without the block the tiles open to the left would fit there.
    ASSERT_TRUE(board().CheckValidConnection(1, 0, *Tile(kCross)->GetComponent<RoadPiece>()));

    for (int i = 0; i < 11; ++i) {
        Pick(i);
        PressCell(IVec2(1, 0));
        EXPECT_FALSE(placement().CanPlaceObject(Vec3(1, 0, 0))) << "tile " << i;
    }
    // Gives a wrongly accepted drop time to register before the board is checked.
    tw.Advance(0.25f);
    EXPECT_TRUE(DroppedTiles().empty());
    EXPECT_TRUE(placement().tilePlacedPosition.empty());
    EXPECT_EQ(Plays("TilePlacementSound"), 0);
    EXPECT_FALSE(board().placedRoads(1, 0));
}

TEST_F(TapToPlaceTest, PressesThatLayNothing) {
    struct Case {
        const char* what;
        bool select;
        bool inputDisabled;
        bool offBoard;
    };
    const Case cases[] = {
        {"no tile selected", false, false, false},
        {"input disabled", true, true, false},
        {"a fitting tile selected but the press misses the board", true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Reloads the scene for each case, so no selection or disabled input carries over.
        Load();
        if (c.select) {
            Pick(kUpDown);
        }
        level().isPlayerInputDisabled = c.inputDisabled;
        // Plays are compared with the count before the press, which does not depend on what
        // earlier cases played.
        const int sounds = Plays("TilePlacementSound");
        const Vec2 point = c.offBoard ? Vec2(5.0f, 5.0f) : ScreenPointOf(IVec2(0, 1));
        // Checks the set-up itself: the ray must miss the board in the off-board case and hit it
        // in the others, so that each press fails for the reason its case names.
        ASSERT_EQ(c.offBoard,
                  !Physics::Get().Raycast(placement().gridCamera->ScreenPointToRay(point),
                                          PlacementManager::kRayLength, placement().gridLayerMask));
        tw.Press(point);
        tw.Advance(0.25f);
        EXPECT_TRUE(DroppedTiles().empty());
        EXPECT_TRUE(placement().tilePlacedPosition.empty());
        EXPECT_FALSE(board().placedRoads(0, 1));
        EXPECT_EQ(Plays("TilePlacementSound"), sounds);
    }
}

TEST_F(TapToPlaceTest, OnlyOneTapIsPlacedWhileItsDropIsPending) {
    Load();
    Pick(kCross);
    PressCell(IVec2(0, 1));
    tw.Step(3);
    // One press goes to the other open cell and one to the cell already taken. Both fall within
    // the drop and must be ignored, although the cross is still selected and would fit at (1, 0).
    PressCell(IVec2(1, 0));
    PressCell(IVec2(0, 1));
    EXPECT_EQ(DroppedTiles().size(), 1u);
    EXPECT_EQ(placement().tilePlacedPosition, GridManager::PositionSet{Vec3(0, 1, 1)});

    tw.Advance(0.25f);
    EXPECT_TRUE(board().placedRoads(0, 1));
    EXPECT_FALSE(board().placedRoads(1, 0));
    EXPECT_EQ(placement().selectedRoad.get(), nullptr);
    EXPECT_EQ(Plays("TilePlacementSound"), 1);

    // The next pick lays again.
    Pick(kCross);
    PressCell(IVec2(1, 0));
    tw.Advance(0.25f);
    EXPECT_TRUE(board().placedRoads(1, 0));
}

// The board can change between press and registration. When the registration is then refused, the
// dropped copy has to be destroyed and the selection cleared, as after a successful one.
TEST_F(TapToPlaceTest, RefusedRegistrationLeavesNoTileBehind) {
    struct Case {
        const char* what;
        bool cellTakenMeanwhile; ///< else the board closes meanwhile
    };
    for (const Case& c : {Case{"cell registered meanwhile", true}, Case{"board closed meanwhile", false}}) {
        SCOPED_TRACE(c.what);
        Load();
        Pick(kUpDown);
        PressCell(IVec2(0, 1));
        ASSERT_EQ(DroppedTiles().size(), 1u);
        Ref<Object> copy = DroppedTiles()[0];
        // Stays null when the board closes, so the comparison below expects an empty cell in that
        // case and the rival tile in the other.
        RoadPiece* other = nullptr;
        if (c.cellTakenMeanwhile) {
            // Lay registers at once without a press, so it can take the cell while the first copy
            // is still falling.
            other = &Lay(kUpDown, IVec2(0, 1));
        } else {
            board().GameOver();
        }
        tw.Advance(0.25f);

        EXPECT_FALSE(copy.live());
        EXPECT_EQ(board().placedRoads(0, 1).get(), other);
        // The crash test keeps the cell only while a registered tile stands on it.
        EXPECT_EQ(placement().tilePlacedPosition.count(Vec3(0, 1, 1)), c.cellTakenMeanwhile ? 1u : 0u);
        EXPECT_EQ(placement().selectedRoad.get(), nullptr);
    }
}

// Completing the road ends placement: the car controller and refresh buttons give way to fast
// forward, the tray empties, and later presses do nothing.
TEST_F(TapToPlaceTest, ClosingTileSwapsButtonsAndEndsPlacement) {
    Load();
    // A road along the bottom and up the right edge to just below the end tile.
    Lay(kLeftRight, IVec2(1, 0));
    Lay(kLeftRight, IVec2(2, 0));
    Lay(kLeftRight, IVec2(3, 0));
    Lay(kLeftUp, IVec2(4, 0));
    Lay(kUpDown, IVec2(4, 1));
    Lay(kUpDown, IVec2(4, 2));
    ASSERT_TRUE(level().tileRefreshButton->object().activeSelf());
    ASSERT_TRUE(level().carControllerButton->object().activeSelf());
    ASSERT_FALSE(level().carFastForwardBtn->activeSelf());

    Pick(kUpDown);
    // Cleared here so that the warning checked below can only come from the closing tile.
    tw.log().Clear();
    PressCell(IVec2(4, 3));
    tw.Advance(0.25f);

    ASSERT_TRUE(board().isGameOver);
    EXPECT_TRUE(level().carFastForwardBtn->activeSelf());
    EXPECT_FALSE(level().carControllerButton->object().activeSelf());
    EXPECT_FALSE(level().tileRefreshButton->object().activeSelf());
    EXPECT_TRUE(TrayButtons().empty());
    for (const Ref<Object>& slot : tray().selectedRoads) {
        EXPECT_FALSE(slot);
    }
    EXPECT_TRUE(tw.log().Has(LogLevel::Warning, "Not enough valid road pieces found!"));

    // This count includes the tiles put down with Lay, as they hang under the same board root.
    // What matters is that it does not grow.
    const std::size_t dropped = DroppedTiles().size();
    // Tries cells beside the finished road, a cell open since the start and the closing cell
    // itself, each with the cross, which is open on all sides.
    for (IVec2 cell : {IVec2(3, 3), IVec2(3, 4), IVec2(0, 1), IVec2(4, 3)}) {
        Pick(kCross);
        PressCell(cell);
    }
    tw.Advance(0.25f);
    EXPECT_EQ(DroppedTiles().size(), dropped);
    // Lay adds nothing to this set, so the single entry is the closing tap.
    EXPECT_EQ(placement().tilePlacedPosition.size(), 1u);
    EXPECT_EQ(Plays("TilePlacementSound"), 1);
}

// Hiding the tray does not stop the drop, so the registration happens while the tray is inactive.
// Once the pause ends, the tray must show new buttons that suit the changed board.
TEST_F(TapToPlaceTest, TrayHiddenByPauseDuringDropIsNotLeftStale) {
    Load();
    // Held as Refs because the buttons are destroyed during the test, and live() can still be
    // asked afterwards.
    const std::vector<Ref<Object>> oldButtons = TrayButtonRefs();
    ASSERT_FALSE(oldButtons.empty());
    Pick(kUpDown);
    PressCell(IVec2(0, 1));
    level().IsGamePaused(true);
    ASSERT_FALSE(level().roadViewerCanvas->activeSelf());
    tw.Advance(0.25f);
    ASSERT_TRUE(board().placedRoads(0, 1));

    level().IsGamePaused(false);
    tw.Step();
    for (const Ref<Object>& b : oldButtons) {
        EXPECT_FALSE(b.live());
    }
    EXPECT_EQ(placement().selectedRoad.get(), nullptr);
    ASSERT_FALSE(TrayButtons().empty());
    // The new buttons must be visible as well, not just created under a canvas that stayed hidden.
    for (Object* b : TrayButtons()) {
        EXPECT_TRUE(b->activeInHierarchy());
    }
    for (const Ref<Object>& road : tray().selectedRoads) {
        // A slot may be empty when too few tiles fit, so only filled ones are checked.
        if (road) {
            EXPECT_TRUE(placement().CanPlaceAnyRoad(road.get()));
        }
    }
}

TEST_F(TapToPlaceTest, SnapToGridRoundsHalvesToEven) {
    Load();
    struct Case {
        float cellSize;
        Vec3 in;
        Vec3 out;
    };
    const Case cases[] = {
        {1.0f, Vec3(2.5f, 3.0f, 3.5f), Vec3(2, 0, 4)},    {1.0f, Vec3(-0.5f, 0.2f, -0.4f), Vec3(0, 0, 0)},
        {1.0f, Vec3(1.49f, -1.0f, 0.51f), Vec3(1, 0, 1)}, {2.0f, Vec3(5.0f, 7.0f, 2.9f), Vec3(4, 0, 2)},
        {2.0f, Vec3(3.0f, 0.0f, 7.0f), Vec3(4, 0, 8)},
    };
    for (const Case& c : cases) {
        board().cellSize = c.cellSize;
        EXPECT_EQ(placement().SnapToGrid(c.in), c.out) << c.in.x << "," << c.in.z << " @" << c.cellSize;
    }
}

} // namespace
} // namespace eng::testkit
