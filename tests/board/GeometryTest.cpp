/*
 * Pins the arithmetic and per-tile behaviour that the road board rests on: the direction tables,
 * the mapping between world positions and cells, a tile's open sides, its materials and punch, and
 * the outline's points. The mapping and side-index tests use bare objects, because those calls
 * need no world. The tile and outline tests run in a headless world, where creation hooks act at
 * once but start hooks wait for the first step. Values a start hook reads must therefore be set
 * before that step.
 */
#include "Scripts/GameMechanism/CubeOutline.h"
#include "Scripts/GameMechanism/GridManager.h"
#include "Scripts/GameMechanism/RoadPiece.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <vector>

using namespace eng;

namespace {

TEST(Directions, TablesRunUpRightDownLeftAndOppositesFaceEachOther) {
    const std::array<IVec2, 4> offsets = {IVec2(0, 1), IVec2(1, 0), IVec2(0, -1), IVec2(-1, 0)};
    const std::array<Vec3, 4> world = {Vec3(0, 0, 1), Vec3(1, 0, 0), Vec3(0, 0, -1), Vec3(-1, 0, 0)};
    EXPECT_EQ(GridManager::dirOffsets, offsets);
    EXPECT_EQ(GridManager::worldDirections, world);
    for (int d = 0; d < 4; ++d) {
        // Two steps round the four directions turn a side to face itself: right (1) gives left
        // (3), and left gives (3 + 2) % 4 = 1. The offsets of such a pair cancel out.
        const int opposite = (d + 2) % 4;
        EXPECT_EQ(GridManager::dirOffsets[d] + GridManager::dirOffsets[opposite], IVec2(0, 0));
        // Board y runs along world z.
        EXPECT_EQ(GridManager::worldDirections[d].x, static_cast<float>(GridManager::dirOffsets[d].x));
        EXPECT_EQ(GridManager::worldDirections[d].z, static_cast<float>(GridManager::dirOffsets[d].y));
    }
}

struct WorldToCellCase {
    float cellSize;
    Vec3 position;
    IVec2 cell;
};

TEST(CellMapping, WorldToCellRoundsHalvesToEvenAndIgnoresHeight) {
    // Positions are divided by the cell size before rounding, so at size 2 an x of 5 becomes 2.5
    // and goes to the even cell 2, while 3 becomes 1.5 and also goes to 2. Rounding halves away
    // from zero would give 3 for the first. The heights 9 and 7 must leave the result unchanged.
    const std::vector<WorldToCellCase> cases = {
        {1.0f, Vec3(2.5f, 0, 0), IVec2(2, 0)},       {1.0f, Vec3(3.5f, 0, 0), IVec2(4, 0)},
        {1.0f, Vec3(0, 0, -0.4f), IVec2(0, 0)},      {1.0f, Vec3(0.5f, 0, 1.5f), IVec2(0, 2)},
        {1.0f, Vec3(-0.5f, 0, -1.5f), IVec2(0, -2)}, {1.0f, Vec3(0.49f, 9, 0.51f), IVec2(0, 1)},
        {2.0f, Vec3(5, 7, 2.9f), IVec2(2, 1)},       {2.0f, Vec3(3, 0, 5), IVec2(2, 2)},
    };
    for (const auto& c : cases) {
        GridManager board;
        board.cellSize = c.cellSize;
        EXPECT_EQ(board.GetGridPosition(c.position), c.cell)
            << "cell size " << c.cellSize << " at " << c.position.x << ", " << c.position.z;
    }
}

TEST(CellMapping, CellToWorldAndBackIsTheSameCell) {
    GridManager board;
    board.cellSize = 2.0f;
    EXPECT_EQ(board.CellToWorld(3, 1), Vec3(6, 0, 2));
    // Sizes such as 0.7 and 1.3 have no exact float form, so the product divided back may land
    // just beside a whole number. Rounding absorbs that, where truncating could fall one cell
    // short. Negative cells are included because the mapping does not clamp to the board.
    for (float size : {1.0f, 0.7f, 1.3f, 2.0f}) {
        board.cellSize = size;
        for (int x = -3; x < 12; ++x) {
            for (int y = -3; y < 12; ++y) {
                ASSERT_EQ(board.GetGridPosition(board.CellToWorld(x, y)), IVec2(x, y)) << size;
            }
        }
    }
}

TEST(RoadPieceSides, OutOfRangeIndicesAreClosedAndTheDefaultIsStraightUpDown) {
    RoadPiece piece;
    EXPECT_EQ(piece.hasRoad, (std::array<bool, 4>{true, false, true, false}));
    piece.hasRoad = {true, true, true, true};
    EXPECT_FALSE(piece.HasRoad(-1));
    EXPECT_FALSE(piece.HasRoad(4));
    // The smallest int, spelled as a subtraction because 2147483648 itself does not fit in an int.
    // It catches a range check that negates the index or takes its absolute value.
    EXPECT_FALSE(piece.HasRoad(-2147483647 - 1));
    EXPECT_TRUE(piece.HasRoad(0));
    EXPECT_TRUE(piece.HasRoad(3));
}

class RoadPieceInWorld : public ::testing::Test {
protected:
    /// A tile made from a template, as the board and placement make them.
    RoadPiece& MakePiece() {
        Object& original = tw.world().CreateTemplate("Tile");
        auto& renderer = original.AddComponent<MeshRenderer>();
        renderer.sharedMaterial = normal;
        // This points at the template's renderer, so instantiating has to redirect the reference
        // to the copy's own. Otherwise every tile would recolour the template.
        original.AddComponent<RoadPiece>().rend = &renderer;
        return *tw.world().Instantiate(original).GetComponent<RoadPiece>();
    }
    testkit::TestWorld tw;
    std::shared_ptr<Material> normal = Material::Make("Normal");
    std::shared_ptr<Material> visited = Material::Make("Visited");
};

TEST_F(RoadPieceInWorld, SideCollidersFollowTheOpenSidesAtStart) {
    Object& o = tw.world().CreateObject("Tile");
    auto makeCollider = [&](const char* name) -> Collider& {
        return tw.world().CreateObject(name, &o).AddComponent<BoxCollider>();
    };
    Collider& top = makeCollider("Top");
    Collider& right = makeCollider("Right");
    Collider& down = makeCollider("Down");
    Collider& left = makeCollider("Left");
    // Top and down begin opposite to what their sides require, so the start has to both enable and
    // disable colliders for the test to pass.
    top.enabled = false;
    down.enabled = true;
    auto& piece = o.AddComponent<RoadPiece>();
    piece.hasRoad = {true, false, false, true};
    piece.topCollider = &top;
    piece.rightCollider = &right;
    piece.downCollider = &down;
    piece.leftCollider = &left;
    tw.Step();
    EXPECT_TRUE(top.enabled);
    EXPECT_FALSE(right.enabled);
    EXPECT_FALSE(down.enabled);
    EXPECT_TRUE(left.enabled);
}

TEST_F(RoadPieceInWorld, TakesItsOwnRenderersMaterialOnCreation) {
    RoadPiece& piece = MakePiece();
    EXPECT_EQ(piece.rend.get(), piece.GetComponent<MeshRenderer>()) << "the copy points at its own renderer";
    EXPECT_EQ(piece.defaultMat, normal);
}

TEST_F(RoadPieceInWorld, MarkVisitedWithoutVisitedMaterialKeepsTheLookAndStillPunches) {
    RoadPiece& piece = MakePiece();
    tw.Step();
    piece.MarkVisited();
    EXPECT_TRUE(piece.isVisited);
    // Three frames in, the punch is still under way, so the scale read below lies between rest and
    // the 1.03 peak.
    tw.Step(3);
    EXPECT_EQ(piece.rend->sharedMaterial, normal);
    const Vec3 mid = piece.transform().localScale;
    EXPECT_GT(mid.x, 1.0f);
    EXPECT_EQ(mid.x, mid.y);
    EXPECT_EQ(mid.y, mid.z);
    EXPECT_LE(mid.x, 1.03f + 1e-5f);
    tw.Advance(0.3f);
    EXPECT_EQ(piece.transform().localScale, Vec3(1.0f)) << "the punch settles exactly on the start scale";
}

TEST_F(RoadPieceInWorld, MarkVisitedShowsTheVisitedMaterialAndPunchesAgainEachCall) {
    RoadPiece& piece = MakePiece();
    piece.visitedMat = visited;
    tw.Step();
    piece.MarkVisited();
    EXPECT_EQ(piece.rend->sharedMaterial, visited);
    // Long enough for the first punch to settle, so a scale above 1 afterwards can come only from
    // the second call, made on a tile that is already visited.
    tw.Advance(0.4f);
    piece.MarkVisited();
    tw.Step(3);
    EXPECT_GT(piece.transform().localScale.x, 1.0f);
}

// This type is local to the file, yet ApplyEnvironment accepts it, so that method must be a
// template that finds the arrays by these member names.
struct Skin {
    std::vector<SpritePtr> roadIcons;
    std::vector<std::shared_ptr<Material>> roadMaterials;
    std::vector<std::shared_ptr<Material>> visitedMaterials;
};

TEST_F(RoadPieceInWorld, WorldSkinAppliesEachArrayLongEnoughForTheIndex) {
    RoadPiece& piece = MakePiece();
    piece.pieceIndex = 2;
    const SpritePtr oldIcon = std::make_shared<Sprite>();
    piece.roadIcon = oldIcon;
    Skin skin;
    // Two icons cover indices 0 and 1, so index 2 has none. The materials hold three entries each
    // and must still be applied, since each array's length is judged separately.
    skin.roadIcons = {std::make_shared<Sprite>(), std::make_shared<Sprite>()}; // too short for 2
    skin.roadMaterials = {Material::Make("a"), Material::Make("b"), Material::Make("c")};
    skin.visitedMaterials = {Material::Make("va"), Material::Make("vb"), Material::Make("vc")};
    piece.ApplyEnvironment(skin);
    EXPECT_EQ(piece.roadIcon, oldIcon);
    EXPECT_EQ(piece.defaultMat, skin.roadMaterials[2]);
    EXPECT_EQ(piece.rend->sharedMaterial, skin.roadMaterials[2]);
    EXPECT_EQ(piece.visitedMat, skin.visitedMaterials[2]);

    skin.roadIcons.push_back(std::make_shared<Sprite>());
    piece.ApplyEnvironment(skin);
    EXPECT_EQ(piece.roadIcon, skin.roadIcons[2]);
}

TEST_F(RoadPieceInWorld, WorldSkinKeepsAVisitedLookAndGivesNoIconToATileWithout) {
    RoadPiece& piece = MakePiece();
    piece.visitedMat = visited;
    piece.MarkVisited();
    Skin skin;
    // Long enough for the tile's index 0, so the icon stays null because the tile never had one,
    // not because the array is short.
    skin.roadIcons = {std::make_shared<Sprite>()};
    skin.roadMaterials = {Material::Make("skinned")};
    piece.ApplyEnvironment(skin);
    EXPECT_EQ(piece.rend->sharedMaterial, visited) << "only the unvisited material is replaced";
    EXPECT_EQ(piece.defaultMat, skin.roadMaterials[0]);
    EXPECT_EQ(piece.visitedMat, visited) << "an empty array leaves the visited material";
    EXPECT_EQ(piece.roadIcon, nullptr);
}

TEST(CubeOutlineLines, AClosedUnitSquareHalfAUnitUp) {
    testkit::TestWorld tw;
    Object& o = tw.world().CreateObject("Outline");
    auto& line = o.AddComponent<LineRenderer>();
    // A count other than the five needed, so the outline must resize the line itself.
    line.SetPositionCount(2);
    o.AddComponent<CubeOutline>();
    tw.Step();
    // Four corners in order around the square, then the first again to close it. Comparing whole
    // vectors checks count and order too.
    const std::vector<Vec3> expected = {Vec3(-0.5f, 0.5f, -0.5f), Vec3(0.5f, 0.5f, -0.5f),
                                        Vec3(0.5f, 0.5f, 0.5f), Vec3(-0.5f, 0.5f, 0.5f),
                                        Vec3(-0.5f, 0.5f, -0.5f)};
    EXPECT_EQ(line.points, expected);
}

} // namespace
