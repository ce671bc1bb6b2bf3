/*
 * Loads the game scene under different stored selections and checks which car stands on the board
 * and which skin the tiles, island, trees, pebbles, splash and marker wear. A test of the first
 * fixture stores a selection, then LoadGame builds the scene and renews the pointers its helpers
 * read through. The second fixture assembles one EnvironmentManager by hand, so that null skins,
 * null targets and partly filled skins can be tried. In both, the preference has to be stored
 * before the scene or manager is created, because the selection is applied at that moment. The
 * last test drives CarSelector directly, without a scene.
 */
#include "tests/shop/ShopFixture.h"

#include "Scripts/GameMechanism/CarMovement.h"
#include "Scripts/GameMechanism/GridManager.h"
#include "Scripts/GameMechanism/RoadPiece.h"
#include "Scripts/LevelManager/LevelManager.h"
#include "Scripts/SoundManager/WaterSplash.h"
#include "Scripts/UI/CarSelector.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/SpriteRenderer.h"

#include <set>

namespace eng::testkit {
namespace {

class GameItemsTest : public ShopFixture {
protected:
    // Every call overwrites the three pointers, so a test may load repeatedly. A reference
    // obtained through them before a reload should not be used after it. A failed ASSERT leaves
    // this helper, not the calling test.
    void LoadGame() {
        ASSERT_TRUE(tw.world().LoadSceneNow(content::kSampleGameScene));
        tw.Step();
        board = tw.world().FindObjectOfType<GridManager>();
        ASSERT_NE(board, nullptr);
        environment = EnvironmentManager::Instance.get();
        ASSERT_NE(environment, nullptr);
        selector = tw.world().FindObjectOfType<CarSelector>();
        ASSERT_NE(selector, nullptr);
    }
    /// The skin of world n as the game scene holds it.
    const EnvironmentConfig& Skin(int n) {
        // A world number outside the list, including a negative one, which the cast turns into a
        // huge index, throws from at(). A null entry is not checked for.
        return *environment->environments.at(static_cast<std::size_t>(n));
    }
    /// The colour of a frontier cell's marker once lit.
    Vec4 MarkerColour() {
        // The start tile lies at (0, 0), so (0, 1) is the cell beside it. Reading the colour has a
        // side effect: the cell stays highlighted afterwards.
        const Vec3 cell = board->CellToWorld(0, 1);
        board->HighlightCell(cell, true);
        return board->gridCells(0, 1)->Find("Highlight/Top")->GetComponent<SpriteRenderer>()->color;
    }
    /// The tiles laid on the board so far: the start and end tiles after the build.
    RoadPiece& StartTile() { return *board->placedRoads(0, 0); }
    // Returns the raw pointer so that tests compare material identity. Two materials of equal
    // colour still count as different.
    Material* IslandMaterial() {
        return tw.world().Find("Island")->GetComponent<MeshRenderer>()->sharedMaterial.get();
    }
    /// The materials the scenery's trees show on their crowns and its pebbles show, each once.
    struct SceneryLook {
        std::set<Material*> crowns, pebbles;
        int trees = 0, stones = 0;
    };
    SceneryLook Scenery() {
        SceneryLook look;
        // A prop with a "Crown" child counts as a tree and everything else as a pebble. A new kind
        // of prop without a crown would therefore be held against the pebble material.
        for (const Object* prop : tw.world().Find("Scenery")->children()) {
            if (const Object* crown = prop->Find("Crown")) {
                look.crowns.insert(crown->GetComponent<MeshRenderer>()->sharedMaterial.get());
                ++look.trees;
            } else {
                look.pebbles.insert(prop->GetComponent<MeshRenderer>()->sharedMaterial.get());
                ++look.stones;
            }
        }
        return look;
    }

    // These pointers own nothing. They are valid from a LoadGame until the next one, or until the
    // test destroys the object.
    GridManager* board = nullptr;
    EnvironmentManager* environment = nullptr;
    CarSelector* selector = nullptr;
};

TEST_F(GameItemsTest, FreshInstallDrivesTheDefaultCarInTheDefaultWorld) {
    LoadGame();
    // The list sizes are asserted first because the checks below index into the car list without a
    // bounds check.
    ASSERT_EQ(selector->carPrefabs.size(), 7u);
    ASSERT_EQ(environment->environments.size(), 4u);
    EXPECT_EQ(selector->selectedCarIndex, 0);
    EXPECT_EQ(environment->environmentIndex, 0);
    EXPECT_EQ(board->carPrefab.get(), selector->carPrefabs[0].get());
    EXPECT_EQ(board->carInstance->name, selector->carPrefabs[0]->name);
    // Slot 11 of a skin's material lists dresses the start tile, and slot 12 the end tile.
    EXPECT_EQ(StartTile().defaultMat, Skin(0).roadMaterials[11]);
    EXPECT_EQ(IslandMaterial(), Skin(0).environmentMaterials.get());
    EXPECT_EQ(MarkerColour(), content::ItemsContent::kHintColors[0]);
}

TEST_F(GameItemsTest, TheSelectedCarIsTheOneOnTheBoard) {
    // With seven cars the valid indexes run from 0 to 6. So 6 tests the last entry, 7 the first
    // value past it and -1 the first below it; the last two must both end on car 0.
    struct Case {
        int stored;
        int used;
    };
    // Outside the list the scene's own car stays.
    for (const Case& c : {Case{6, 6}, Case{3, 3}, Case{7, 0}, Case{-1, 0}}) {
        SCOPED_TRACE(c.stored);
        prefs().SetInt("SelectedCar", c.stored);
        LoadGame();
        ASSERT_TRUE(board->carInstance);
        // The template is compared by pointer. The instance on the board is an object of its own,
        // so it is matched to the template by name.
        EXPECT_EQ(board->carPrefab.get(), selector->carPrefabs[static_cast<std::size_t>(c.used)].get());
        EXPECT_EQ(board->carInstance->name, selector->carPrefabs[static_cast<std::size_t>(c.used)]->name);
        // Every car can drive and fall into the water.
        EXPECT_NE(board->carMovement.get(), nullptr);
        EXPECT_EQ(board->carInstance->tag, "Car");
    }
}

TEST_F(GameItemsTest, EachWorldSkinsTilesScenerySplashAndHints) {
    for (int world = 0; world < 4; ++world) {
        SCOPED_TRACE(world);
        // All four worlds run in one test world, and tile templates keep their skin across loads.
        // Each pass therefore also shows that a new skin replaces the previous one.
        prefs().SetInt("SelectedWorld", world);
        LoadGame();
        const EnvironmentConfig& skin = Skin(world);
        // Slots 11 and 12 are read below without a bounds check, so a short list has to stop the
        // test here.
        ASSERT_EQ(skin.roadMaterials.size(), 13u);
        ASSERT_EQ(skin.visitedMaterials.size(), 13u);
        ASSERT_EQ(skin.roadIcons.size(), 13u);
        // The board's tiles were made from skinned templates.
        EXPECT_EQ(StartTile().defaultMat, skin.roadMaterials[11]);
        // A tile carries both materials, while its renderer starts out with the road material, as
        // the next check shows.
        EXPECT_EQ(StartTile().visitedMat, skin.visitedMaterials[11]);
        EXPECT_EQ(StartTile().rend->sharedMaterial, skin.roadMaterials[11]);
        const RoadPiece& end = *board->placedRoads(board->endPoint.x, board->endPoint.y);
        EXPECT_EQ(end.defaultMat, skin.roadMaterials[12]);
        // The template's own pieceIndex picks the material, not its position in this list.
        for (const Ref<RoadPiece>& piece : environment->roadPieces) {
            ASSERT_TRUE(piece);
            EXPECT_EQ(piece->rend->sharedMaterial,
                      skin.roadMaterials[static_cast<std::size_t>(piece->pieceIndex)]);
        }
        EXPECT_EQ(IslandMaterial(), skin.environmentMaterials.get());
        // Every tree and pebble on the island wears the world.
        const SceneryLook scenery = Scenery();
        EXPECT_GT(scenery.trees, 0);
        EXPECT_GT(scenery.stones, 0);
        // Comparing with a one-element set fails as soon as a single crown wears another material.
        // The counts above make an island without trees or pebbles fail with a clear message.
        EXPECT_EQ(scenery.crowns, std::set<Material*>{skin.treeMaterials.get()});
        EXPECT_EQ(scenery.pebbles, std::set<Material*>{skin.pebbleMaterials.get()});
        EXPECT_EQ(environment->waterSplash->splashPrefab.get(), skin.splashPrefabs.get());
        EXPECT_EQ(MarkerColour(), content::ItemsContent::kHintColors[static_cast<std::size_t>(world)]);
    }
    // The worlds really differ: no other world keeps the green island's trees or pebbles.
    EXPECT_NE(Skin(0).roadMaterials[0]->color, Skin(3).roadMaterials[0]->color);
    // The environment of the last load lists all four worlds, so they can be compared without
    // loading again.
    EXPECT_NE(Skin(1).environmentMaterials->color, Skin(2).environmentMaterials->color);
    for (int world = 1; world < 4; ++world) {
        SCOPED_TRACE(world);
        EXPECT_NE(Skin(world).treeMaterials->color, Skin(0).treeMaterials->color);
        EXPECT_NE(Skin(world).pebbleMaterials->color, Skin(0).pebbleMaterials->color);
    }
}

TEST_F(GameItemsTest, AWorldOutsideTheListAppliesNothingAndLeavesTheHintBlack) {
    // World 2 is applied first so that a fallback to the default world would show. If 7 were
    // treated as 0, the start tile would carry a material of Skin(0).
    prefs().SetInt("SelectedWorld", 2);
    LoadGame();
    prefs().SetInt("SelectedWorld", 7);
    LoadGame();
    // The templates keep the skin they last received.
    EXPECT_EQ(StartTile().defaultMat, Skin(2).roadMaterials[11]);
    EXPECT_EQ(MarkerColour(), Vec4(0, 0, 0, 1));
}

TEST_F(GameItemsTest, WithoutAWorldApplicationTheHintStaysBlack) {
    LoadGame();
    // The tiles are skinned by now, but the marker asks for its colour when it is lit, so removing
    // the manager still affects it. From here on Skin() must not be called, as it reads through
    // the destroyed manager.
    tw.world().Destroy(*environment);
    EXPECT_EQ(MarkerColour(), Vec4(0, 0, 0, 1));
}

/// The world application on its own, with skins and templates made here.
class EnvironmentManagerTest : public ::testing::Test {
protected:
    // The static Instance outlives a test, so it is cleared before anything here can look at it.
    // Each renderer starts with the same original material, which lets a test recognise an
    // untouched target by pointer.
    EnvironmentManagerTest() {
        EnvironmentManager::Instance = nullptr;
        Object& tile = tw.world().CreateTemplate("Tile");
        auto& renderer = tile.AddComponent<MeshRenderer>();
        renderer.sharedMaterial = original;
        piece = &tile.AddComponent<RoadPiece>();
        // Index 1 selects the second material of each list in Skin, "b" and "d". A larger index
        // would need longer lists there.
        piece->pieceIndex = 1;
        piece->rend = &renderer;
        scenery = &tw.world().CreateObject("Scenery").AddComponent<MeshRenderer>();
        scenery->sharedMaterial = original;
        tree = &tw.world().CreateObject("Tree").AddComponent<MeshRenderer>();
        tree->sharedMaterial = original;
        Object& water = tw.world().CreateObject("Water");
        splash = &water.AddComponent<WaterSplash>();
        splash->splashPrefab = &tw.world().CreateTemplate("SceneSplash");
    }
    // Without scenery the ground and tree materials stay null, and the pebble material is null in
    // either case. Each call makes a new splash template, so skins can be told apart by it.
    std::shared_ptr<EnvironmentConfig> Skin(bool withScenery) {
        auto skin = std::make_shared<EnvironmentConfig>();
        skin->roadMaterials = {Material::Make("a"), Material::Make("b")};
        skin->visitedMaterials = {Material::Make("c"), Material::Make("d")};
        if (withScenery) {
            skin->environmentMaterials = Material::Make("ground");
            skin->treeMaterials = Material::Make("leaves");
        }
        skin->splashPrefabs = &tw.world().CreateTemplate("Splash");
        return skin;
    }
    /// A manager made hidden, filled, then shown: its creation runs with the fields set.
    EnvironmentManager& Make(std::vector<EnvironmentConfigPtr> skins, bool withTargets = true) {
        Object& o = tw.world().CreateObject("Environment");
        // The object must be hidden before the component is added. On an active object the
        // creation would run with empty fields and apply nothing.
        o.SetActive(false);
        auto& m = o.AddComponent<EnvironmentManager>();
        m.environments = std::move(skins);
        if (withTargets) {
            // The null in front of each real entry checks that the manager skips it and goes on,
            // rather than stopping at the first gap.
            m.roadPieces = {nullptr, piece};
            m.environmentRenderer = scenery;
            m.treeRenderers = {nullptr, tree};
            m.waterSplash = splash;
        }
        o.SetActive(true);
        return m;
    }

    TestWorld tw;
    std::shared_ptr<Material> original = Material::Make("original");
    RoadPiece* piece = nullptr;
    MeshRenderer* scenery = nullptr;
    MeshRenderer* tree = nullptr;
    WaterSplash* splash = nullptr;
};

TEST_F(EnvironmentManagerTest, ASkinWithoutSceneryStillSkinsTilesAndSplash) {
    auto skin = Skin(false);
    EnvironmentManager& m = Make({skin});
    EXPECT_EQ(EnvironmentManager::Instance.get(), &m);
    EXPECT_EQ(piece->rend->sharedMaterial, skin->roadMaterials[1]);
    EXPECT_EQ(piece->visitedMat, skin->visitedMaterials[1]);
    // A null material in the skin means that the target keeps what it had; it is not cleared.
    EXPECT_EQ(scenery->sharedMaterial, original);
    EXPECT_EQ(tree->sharedMaterial, original);
    EXPECT_EQ(splash->splashPrefab, skin->splashPrefabs);
}

TEST_F(EnvironmentManagerTest, AMissingSkinAppliesNothing) {
    const Ref<Object> sceneSplash = splash->splashPrefab;
    // Index 3 lies past a list of three, and index 1 hits a null entry. Both managers are made
    // before the checks, since neither may have touched a target.
    tw.engine().prefs().SetInt("SelectedWorld", 3);
    Make({Skin(true), Skin(true), Skin(true)}); // world 3 not authored
    tw.engine().prefs().SetInt("SelectedWorld", 1);
    Make({Skin(true), nullptr}); // world 1 authored as absent
    EXPECT_EQ(piece->rend->sharedMaterial, original);
    EXPECT_EQ(scenery->sharedMaterial, original);
    EXPECT_EQ(tree->sharedMaterial, original);
    EXPECT_EQ(splash->splashPrefab, sceneSplash);
}

TEST_F(EnvironmentManagerTest, AbsentTargetsAreSkippedAndTheNewestManagerHoldsTheInstance) {
    // This manager has a valid skin but empty lists and null targets, so its creation shows that
    // absent targets are tolerated.
    EnvironmentManager& first = Make({Skin(true)}, false);
    EXPECT_EQ(EnvironmentManager::Instance.get(), &first);
    auto skin = Skin(true);
    EnvironmentManager& second = Make({skin});
    EXPECT_EQ(EnvironmentManager::Instance.get(), &second);
    EXPECT_EQ(tree->sharedMaterial, skin->treeMaterials) << "an absent tree is skipped, the next dressed";
    Vec4 colour;
    // An unusual colour proves that world 3 reads this field and not a constant. Valid numbers run
    // from 0 to 3, hence the refusals of 4 and -1.
    second.volcanoHintColor = Vec4(0.1f, 0.2f, 0.3f, 1.0f);
    ASSERT_TRUE(second.HintColorOf(3, colour));
    EXPECT_EQ(colour, second.volcanoHintColor);
    EXPECT_FALSE(second.HintColorOf(4, colour));
    EXPECT_FALSE(second.HintColorOf(-1, colour));
}

/// The car selection against a board that never builds (its object stays hidden).
TEST(CarSelectorTest, TheBoardKeepsItsCarWhenNoTemplateCanBeChosen) {
    TestWorld tw;
    Object& boardObject = tw.world().CreateObject("Board");
    boardObject.SetActive(false);
    auto& board = boardObject.AddComponent<GridManager>();
    Object& sceneCar = tw.world().CreateTemplate("SceneCar");
    Object& other = tw.world().CreateTemplate("Other");
    board.carPrefab = &sceneCar;

    // The selector is a plain local outside the world, so the test calls its methods itself.
    CarSelector selector;
    selector.gridManager = &board;
    selector.selectedCarIndex = 0;
    selector.UpdateCarPrefab(); // no car list
    EXPECT_EQ(board.carPrefab.get(), &sceneCar);

    selector.carPrefabs = {&sceneCar, &other};
    selector.SetCarIndex(2); // outside the list: nothing changes
    EXPECT_EQ(selector.selectedCarIndex, 0);
    // A valid index is stored and the template handed to the board in the same call, with no
    // separate UpdateCarPrefab.
    selector.SetCarIndex(1);
    EXPECT_EQ(selector.selectedCarIndex, 1);
    EXPECT_EQ(board.carPrefab.get(), &other);

    board.carPrefab = &sceneCar;
    // Writing the field directly goes around the range check of SetCarIndex, so UpdateCarPrefab
    // has to reject -1 itself. The board's car was put back first to make a wrong change visible.
    selector.selectedCarIndex = -1;
    selector.UpdateCarPrefab();
    EXPECT_EQ(board.carPrefab.get(), &sceneCar);

    // Index 1 is valid again, so the destroyed board is the sole reason left for doing nothing.
    selector.selectedCarIndex = 1;
    tw.world().Destroy(boardObject);
    selector.UpdateCarPrefab(); // no live board: nothing to set, nothing breaks
    EXPECT_FALSE(selector.gridManager);
    EXPECT_FALSE(tw.engine().prefs().HasKey("SelectedCar")) << "only the item cards store a selection";
}

} // namespace
} // namespace eng::testkit
