/*
 * Builds boards through the scene fixture and checks what the level setup leaves behind: cells,
 * start and end tiles, car, coins, block tiles and camera framing. Some tests load a real level
 * and compare it with known counts, one repeats the build over many seeds, and others call
 * PlaceBlockTiles on a small board prepared by hand. Since placement is random, the tests either
 * fix the seeds, check rules that hold for any draw, or ask for so many pieces that the draw can't
 * matter. A seeded path is drawn a second time to learn which cells the build had to keep free.
 */
#include "tests/board/GameSceneFixture.h"

#include "Scripts/Camera/GridMapCameraController.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"

#include <algorithm>
#include <set>
#include <string>

using namespace eng;
using namespace eng::testkit;

namespace {

using CellSet = std::set<IVec2, GridManager::CellLess>;

// Only the four side neighbours count, not the diagonals. The lookup goes by key, so a cell beyond
// the edge adds nothing and an entry with a null object still counts as a coin.
int CoinNeighbours(const GridManager& board, IVec2 c) {
    int n = 0;
    for (IVec2 d : {IVec2(1, 0), IVec2(-1, 0), IVec2(0, 1), IVec2(0, -1)}) {
        n += static_cast<int>(board.coinObjects.count(c + d));
    }
    return n;
}

// Looks at direct children only, in the order the root holds them, which is enough because the
// board's pieces hang straight under the root.
std::vector<Object*> ChildrenNamed(Object& root, const std::string& name) {
    std::vector<Object*> out;
    for (Object* o : root.children()) {
        if (o->name == name) {
            out.push_back(o);
        }
    }
    return out;
}

class BoardBuild : public GameSceneFixture {};

TEST_F(BoardBuild, FreshInstallBuildsLevelOneUnderTheBoardRoot) {
    Load();
    GridManager& b = board();
    EXPECT_EQ(b.gridWidth, 5);
    EXPECT_EQ(b.gridHeight, 5);
    EXPECT_EQ(b.endPoint, IVec2(4, 4));
    ASSERT_TRUE(b.placedRoads(0, 0));
    ASSERT_TRUE(b.placedRoads(4, 4));
    EXPECT_EQ(b.placedRoads(0, 0)->transform().position(), Vec3(0, 0, 0));
    EXPECT_EQ(b.placedRoads(4, 4)->transform().position(), Vec3(4, 0, 4));
    EXPECT_EQ(b.placedRoads(0, 0)->object().tag, "Road");
    EXPECT_EQ(b.placedRoads(4, 4)->object().tag, "Road");
    EXPECT_EQ(b.coinObjects.size(), 3u);
    EXPECT_EQ(b.blockedPositions.size(), 2u);
    EXPECT_EQ(tw.time().targetFrameRate, 60);

    // The start tile is open up and right: the first tile may go above it or to its right.
    EXPECT_EQ(b.validPlacementPositions, (std::vector<Vec3>{Vec3(0, 0, 1), Vec3(1, 0, 0)}));

    Object& root = *level().gridManager;
    EXPECT_EQ(b.gridManager.get(), &root);
    // 25 cells, start and end, the car, 3 coins and 2 block tiles.
    EXPECT_EQ(root.children().size(), 25u + 2u + 1u + 3u + 2u);
    for (int x = 0; x < 5; ++x) {
        for (int y = 0; y < 5; ++y) {
            Object& cell = CellObject(x, y);
            EXPECT_EQ(cell.parent(), &root);
            EXPECT_EQ(cell.tag, "GridCell");
            EXPECT_EQ(cell.transform().position(), Vec3(x, 0, y));
            EXPECT_EQ(cell.transform().rotation(), IdentityQuat());
        }
    }
    ASSERT_TRUE(b.carInstance);
    EXPECT_EQ(b.carInstance->parent(), &root);
    EXPECT_EQ(b.carInstance->transform().position(), Vec3(0, 0, 0));
    EXPECT_EQ(b.carTransform.get(), b.carInstance.get());

    // Only the root is switched off here. Each child has to go inactive through its parent, so a
    // piece created outside the board root would not be hidden with the board.
    root.SetActive(false);
    for (Object* child : root.children()) {
        EXPECT_FALSE(child->activeInHierarchy()) << child->name;
    }
}

// From (0, 0) to (4, 4) takes four steps right and four up, so with the start cell the path has 9
// cells whatever order the steps come in. The order is random, hence the 50 rounds.
TEST_F(BoardBuild, ProtectedPathIsAStaircaseFromStartToEnd) {
    LoadEmptyBoard();
    for (int round = 0; round < 50; ++round) {
        const std::vector<IVec2> path = board().GenerateValidPath();
        ASSERT_EQ(path.size(), 9u);
        EXPECT_EQ(path.front(), IVec2(0, 0));
        EXPECT_EQ(path.back(), IVec2(4, 4));
        for (std::size_t i = 1; i < path.size(); ++i) {
            // Allowing only a step right or up rules out detours, gaps and repeated cells in one
            // check.
            const IVec2 step = path[i] - path[i - 1];
            ASSERT_TRUE(step == IVec2(1, 0) || step == IVec2(0, 1));
        }
    }
}

// Every board of a level keeps the rules, whatever the seeds. The three generators are made in the
// order coins, path, block order, so the path can be drawn again from its seed.
class BoardInvariants : public BoardBuild, public ::testing::WithParamInterface<int> {};

// Each round takes three new seeds counting up from 1000 times the level, so level 1 uses 1001 to
// 1180 and level 51 uses 51001 to 51180. The runs are repeatable and the levels share no seeds.
TEST_P(BoardInvariants, HoldOverManySeeds) {
    const int levelNumber = GetParam();
    std::uint64_t next = 1000 * static_cast<std::uint64_t>(levelNumber);
    for (int round = 0; round < 60; ++round) {
        const std::uint64_t coinSeed = ++next, pathSeed = ++next, blockSeed = ++next;
        Random::SeedSource::UseSequence({coinSeed, pathSeed, blockSeed});
        // The log is searched further down for the fallback warning, so lines from the round
        // before must be gone before this board is built.
        tw.log().Clear();
        Load([&](LevelManager& lm) {
            lm.overrideLevel = true;
            lm.testLevel = levelNumber;
        });
        GridManager& b = board();
        const int side = level().GridCount();
        ASSERT_EQ(b.gridWidth, side);
        ASSERT_EQ(b.gridHeight, side);
        const IVec2 end(side - 1, side - 1);
        ASSERT_EQ(b.endPoint, end);

        // Restarting the source with the path seed alone makes this call draw the same path the
        // build protected. It has to come after Load, which uses up the three seeds set above.
        Random::SeedSource::UseSequence({pathSeed});
        const std::vector<IVec2> path = b.GenerateValidPath();
        ASSERT_EQ(static_cast<int>(path.size()), 2 * side - 1);
        const CellSet onPath(path.begin(), path.end());

        // Coins: the level's count, never on start or end or twice on a cell.
        ASSERT_EQ(static_cast<int>(b.coinPositions.size()), level().CoinCount());
        // A set drops duplicates, so equal sizes mean that no cell was drawn twice.
        const CellSet coinCells(b.coinPositions.begin(), b.coinPositions.end());
        EXPECT_EQ(coinCells.size(), b.coinPositions.size());
        EXPECT_EQ(coinCells.count(IVec2(0, 0)), 0u);
        EXPECT_EQ(coinCells.count(end), 0u);
        EXPECT_EQ(b.coinObjects.size(), b.coinPositions.size());
        for (const auto& [cell, coin] : b.coinObjects) {
            ASSERT_TRUE(coin);
            EXPECT_EQ(coin->transform().position(), Vec3(cell.x, 0.5f, cell.y));
        }

        // Blocks: the level's count unless the warning says otherwise; never on the path, a coin,
        // a tile, start or end.
        const bool fellBack = tw.log().Contains("block tiles due to constraints");
        if (!fellBack) {
            EXPECT_EQ(static_cast<int>(b.blockedPositions.size()), level().BlockRoadCount());
        }
        for (IVec2 cell : b.blockedPositions) {
            EXPECT_EQ(onPath.count(cell), 0u);
            EXPECT_EQ(b.coinObjects.count(cell), 0u);
            EXPECT_FALSE(b.placedRoads(cell.x, cell.y));
            EXPECT_NE(cell, IVec2(0, 0));
            EXPECT_NE(cell, end);
            // The limit of one neighbouring coin belongs to the first pass. The fallback may take
            // cells with more, so the limit is checked only when no warning was logged.
            if (!fellBack) {
                EXPECT_LE(CoinNeighbours(b, cell), 1);
            }
        }
        const auto blocks = ChildrenNamed(*b.gridManager, "BlockTile");
        ASSERT_EQ(blocks.size(), b.blockedPositions.size());
        for (Object* block : blocks) {
            // Goes from the object's world position back to its cell, which ties the visible tiles
            // to the recorded positions. The equal counts above make sure that neither side has
            // extras.
            EXPECT_EQ(b.blockedPositions.count(b.GetGridPosition(block->transform().position())), 1u);
        }

        // Only start and end hold tiles.
        int tiles = 0;
        for (int x = 0; x < side; ++x) {
            for (int y = 0; y < side; ++y) {
                tiles += b.placedRoads(x, y) ? 1 : 0;
            }
        }
        EXPECT_EQ(tiles, 2);
        // The EXPECT lines above don't stop the test or name the seeds. Ending here at the first
        // bad board reports the three seeds needed to build it again.
        if (HasFailure()) {
            FAIL() << "level " << levelNumber << " seeds " << coinSeed << ", " << pathSeed << ", "
                   << blockSeed;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, BoardInvariants, ::testing::Values(1, 51, 201));

// The child count adds up to 114: 81 cells, 2 tiles, the car, 15 coins and 15 blocks.
TEST_F(BoardBuild, Level201IsNineByNineWithFifteenCoinsAndBlocks) {
    Load([](LevelManager& lm) {
        lm.overrideLevel = true;
        lm.testLevel = 201;
    });
    EXPECT_EQ(board().gridWidth, 9);
    EXPECT_EQ(board().coinObjects.size(), 15u);
    EXPECT_EQ(board().blockedPositions.size(), 15u);
    EXPECT_EQ(board().gridManager->children().size(), 81u + 2u + 1u + 15u + 15u);
}

// A 4 x 4 board (level 0) with a path up the left edge and along the top, and coins on (1, 1) and
// (3, 1). Of the free cells only (2, 1) has two coins beside it.
class BlockPasses : public BoardBuild {
protected:
    // The null entries mark their cells as taken by coins without creating coin objects. The log
    // is cleared last, so the tests see only what PlaceBlockTiles writes.
    void SetUp() override {
        LoadEmptyBoard(0);
        ASSERT_EQ(board().gridWidth, 4);
        board().coinObjects[IVec2(1, 1)] = nullptr;
        board().coinObjects[IVec2(3, 1)] = nullptr;
        tw.log().Clear();
    }
    // The path takes 7 of the 16 cells and the coins take 2, which leaves 7 free: the six in
    // firstPass and (2, 1).
    const std::vector<IVec2> path = {IVec2(0, 0), IVec2(0, 1), IVec2(0, 2), IVec2(0, 3),
                                     IVec2(1, 3), IVec2(2, 3), IVec2(3, 3)};
    const CellSet firstPass = {IVec2(1, 0), IVec2(2, 0), IVec2(3, 0), IVec2(1, 2), IVec2(2, 2), IVec2(3, 2)};
};

TEST_F(BlockPasses, OneCoinBesideACellIsAllowedInTheFirstPass) {
    // Six is exactly the number of cells the first pass may use, so the result is the same in
    // whatever order they are tried, and the fallback has no reason to run.
    board().numberOfBlocks = 6;
    board().PlaceBlockTiles(path);
    EXPECT_EQ(board().blockedPositions, firstPass);
    EXPECT_TRUE(tw.log().Lines().empty());
}

// The seventh block fits only on (2, 1), between the coins on (1, 1) and (3, 1). The warning gives
// the count before the fallback, the info line the count after it.
TEST_F(BlockPasses, TwoCoinsBesideACellWaitForTheFallback) {
    board().numberOfBlocks = 7;
    board().PlaceBlockTiles(path);
    CellSet all = firstPass;
    all.insert(IVec2(2, 1));
    EXPECT_EQ(board().blockedPositions, all);
    EXPECT_TRUE(tw.log().Has(LogLevel::Warning, "Only placed 6/7 block tiles due to constraints."));
    EXPECT_TRUE(tw.log().Has(LogLevel::Info, "Fallback block placement complete. Final blocks placed: 7/7"));
    EXPECT_EQ(ChildrenNamed(*board().gridManager, "BlockTile").size(), 7u);
}

// Nine blocks are asked for and seven cells are free, so the fallback adds its one cell and then
// stops short of the target without failing.
TEST_F(BlockPasses, WhenCellsRunOutBothLinesReportWhatThereIs) {
    board().numberOfBlocks = 9;
    board().PlaceBlockTiles(path);
    EXPECT_EQ(board().blockedPositions.size(), 7u);
    EXPECT_TRUE(tw.log().Has(LogLevel::Warning, "Only placed 6/9 block tiles due to constraints."));
    EXPECT_TRUE(tw.log().Has(LogLevel::Info, "Fallback block placement complete. Final blocks placed: 7/9"));

    // With no cell left for the fallback, it reports the count of the first pass.
    tw.log().Clear();
    // Emptying the set frees the cells for a second run. Moving the coin from (3, 1) to (3, 0)
    // leaves (2, 1) with one coin beside it, so all seven free cells now pass in the first pass
    // and the fallback can add none.
    board().blockedPositions.clear();
    board().coinObjects.erase(IVec2(3, 1));
    board().coinObjects[IVec2(3, 0)] = nullptr;
    board().numberOfBlocks = 20;
    board().PlaceBlockTiles(path);
    // (1,0),(2,0),(2,1),(3,1),(1,2),(2,2),(3,2) all have at most one coin beside them.
    EXPECT_TRUE(tw.log().Has(LogLevel::Warning, "Only placed 7/20 block tiles due to constraints."));
    EXPECT_TRUE(tw.log().Has(LogLevel::Info, "Fallback block placement complete. Final blocks placed: 7/20"));
}

TEST_F(BoardBuild, CrowdedBoardFallsBackAndFillsEveryFreeCell) {
    // The second seed, 12, belongs to the path. It is set again on its own below to redraw that
    // path.
    Random::SeedSource::UseSequence({11, 12, 13});
    Load([](LevelManager& lm) {
        lm.baseBlock = 40;
        lm.maxBlock = 40;
    });
    GridManager& b = board();
    Random::SeedSource::UseSequence({12});
    const std::vector<IVec2> path = b.GenerateValidPath();
    const CellSet onPath(path.begin(), path.end());
    int free = 0;
    for (int x = 0; x < 5; ++x) {
        for (int y = 0; y < 5; ++y) {
            const IVec2 c(x, y);
            // Start and end need no check of their own because they lie on the path. With 40
            // blocks asked for, each cell counted here must end up blocked.
            free += onPath.count(c) == 0 && b.coinObjects.count(c) == 0 ? 1 : 0;
        }
    }
    EXPECT_EQ(static_cast<int>(b.blockedPositions.size()), free);
    EXPECT_EQ(tw.log().Count("Only placed "), 1);
    EXPECT_TRUE(tw.log().Has(LogLevel::Info, "Fallback block placement complete. Final blocks placed: " +
                                                 std::to_string(free) + "/40"));
}

// Of the 25 cells only start and end refuse a coin, which leaves 23. Coins may lie on the
// protected path, so the path takes nothing off that number.
TEST_F(BoardBuild, MoreCoinsThanFreeCellsPlacesWhatFitsWithAWarning) {
    Load([](LevelManager& lm) {
        lm.baseCoin = 40;
        lm.maxCoin = 40;
    });
    EXPECT_EQ(board().coinObjects.size(), 23u);
    EXPECT_EQ(tw.log().Count("cells can take a coin"), 1);
    EXPECT_TRUE(board().blockedPositions.empty()) << "every free cell holds a coin";
}

TEST_F(BoardBuild, FramesTheBoardCameraForTheBoardSize) {
    // The follow camera moves the scene's camera object as soon as it starts, so the framing is
    // read from a camera of the test's own that nothing else moves.
    GridMapCameraController* probe = nullptr;
    // The probe must replace the scene's camera inside this callback, which runs before the board
    // is built, so that the build frames the probe.
    Load([&](LevelManager& lm) {
        lm.overrideLevel = true;
        lm.testLevel = 201;
        probe = &tw.world().CreateObject("ProbeCamera").AddComponent<GridMapCameraController>();
        board().gridMapCameraController = probe;
    });
    ASSERT_NE(probe, nullptr);
    // 9 x 9: 13.5 units back from the centre (4, 0, 4) along the view direction.
    const Vec3 back = probe->transform().rotation() * Vec3(0, 0, -1);
    // The distance is 1.5 units for each of the 9 cells along a side.
    const Vec3 expected = Vec3(4, 0, 4) + 13.5f * back;
    EXPECT_NEAR(probe->transform().position().x, expected.x, 1e-4f);
    EXPECT_NEAR(probe->transform().position().y, expected.y, 1e-4f);
    EXPECT_NEAR(probe->transform().position().z, expected.z, 1e-4f);
    EXPECT_EQ(probe->transform().rotation(), Euler(60.0f, 45.0f, 0.0f));
}

} // namespace
