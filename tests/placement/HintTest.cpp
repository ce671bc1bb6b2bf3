#include "tests/placement/PlacementFixture.h"

#include "content/TileSet.h"

namespace eng::testkit {
namespace {

using HintTest = PlacementFixture;

TEST_F(HintTest, LightsExactlyTheFrontierCellsWhereThePickFits) {
    Load();
    // The first frontier: (0, 1) above the start tile and (1, 0) to its right. A tile fits above
    // when it is open downward, to the right when it is open to the left.
    for (const content::TileKind& kind : content::kTrayTiles) {
        SCOPED_TRACE(kind.name);
        Pick(kind.pieceIndex);
        tw.Step();
        std::vector<IVec2> expected;
        if (kind.sides[2]) {
            expected.push_back(IVec2(0, 1));
        }
        if (kind.sides[3]) {
            expected.push_back(IVec2(1, 0));
        }
        EXPECT_EQ(LitCells(), expected);
    }
    placement().selectedRoad = nullptr;
    tw.Step();
    EXPECT_TRUE(LitCells().empty());
}

TEST_F(HintTest, FrontierCellWithBlockTileIsNeverLit) {
    Load();
    board().blockedPositions.insert(IVec2(1, 0));
    Pick(kCross);
    tw.Step();
    EXPECT_EQ(LitCells(), std::vector<IVec2>{IVec2(0, 1)});
}

TEST_F(HintTest, OnlyAChangedSelectionRedraws) {
    Load();
    Pick(kCross);
    tw.Step();
    ASSERT_EQ(LitCells().size(), 2u);

    // Another slot with the same template changes nothing, so a marker switched off stays off.
    board().HighlightCell(Vec3(0, 0, 1), false);
    Pick(kCross);
    tw.Step(3);
    EXPECT_EQ(LitCells(), std::vector<IVec2>{IVec2(1, 0)});

    Pick(kUpDown);
    tw.Step();
    EXPECT_EQ(LitCells(), std::vector<IVec2>{IVec2(0, 1)});
}

TEST_F(HintTest, TheCarsNarrowedCellStaysLitWhetherOrNotThePickFitsIt) {
    Load();
    board().carMovement = nullptr; // the narrowing is made by hand here, not by a driving car
    Lay(kUpDown, IVec2(0, 1));
    // Closed below and to the left, this tile fits neither (0, 2) nor (1, 0).
    Pick(kUpRight);
    tw.Step();
    ASSERT_TRUE(LitCells().empty());

    board().UpdateValidPositionFrontOnly(0, 1, 0);
    tw.Step(3);
    EXPECT_EQ(board().validPlacementPositions, std::vector<Vec3>{Vec3(0, 0, 2)});
    EXPECT_EQ(LitCells(), std::vector<IVec2>{IVec2(0, 2)}) << "the hints draw nothing anew";
}

TEST_F(HintTest, NothingIsLitBetweenATapAndItsRegistration) {
    Load();
    Pick(kCross);
    tw.Step();
    ASSERT_EQ(LitCells().size(), 2u);

    PressCell(IVec2(0, 1));
    int frames = 0;
    while (!board().placedRoads(0, 1) && frames++ < 60) {
        EXPECT_EQ(placement().selectedRoad.get(), Tile(kCross));
        EXPECT_TRUE(LitCells().empty()) << "frame " << frames;
        tw.Step();
    }
    ASSERT_TRUE(board().placedRoads(0, 1));
    tw.Step(3);
    EXPECT_TRUE(LitCells().empty());
    EXPECT_EQ(HintSystem::instance->currentSelectedPrefab.get(), nullptr);
}

} // namespace
} // namespace eng::testkit
