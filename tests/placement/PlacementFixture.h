/// @file PlacementFixture.h The real game scene on an empty board, with presses aimed at cells.
#pragma once

#include "Scripts/GameMechanism/GridManager.h"
#include "Scripts/GameMechanism/HintSystem.h"
#include "Scripts/GameMechanism/ObjectViewer.h"
#include "Scripts/GameMechanism/PlacementManager.h"
#include "Scripts/GameMechanism/RoadPiece.h"
#include "Scripts/LevelManager/LevelManager.h"
#include "Scripts/SoundManager/SoundManager.h"
#include "content/GameScenes.h"
#include "engine/audio/Audio.h"
#include "engine/backend/null/NullAudioOutput.h"
#include "engine/core/Math.h"
#include "engine/core/Preferences.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace eng::testkit {

/// Tray tiles by their index in the tile set.
enum TileIndex {
    kUpDown = 0,
    kLeftRight = 1,
    kUpRight = 2,
    kRightDown = 3,
    kDownLeft = 4,
    kLeftUp = 5,
    kNoDown = 6,
    kNoLeft = 7,
    kNoUp = 8,
    kNoRight = 9,
    kCross = 10,
};

class PlacementFixture : public ::testing::Test {
protected:
    PlacementFixture() { content::RegisterGameScenes(tw.world()); }
    ~PlacementFixture() override { Random::SeedShared(Random::SeedSource::Next()); }

    /// Loads the game scene at level 1: a 5 x 5 board without coins or block tiles, the start
    /// tile open up and right, so the first frontier is (0, 1) and (1, 0). `tweak` runs before the
    /// scene starts. By default steps past the tray's first fill and the HUD's lookup.
    void Load(const std::function<void()>& tweak = {}, int frames = 2) {
        ASSERT_TRUE(tw.world().LoadSceneNow(content::kSampleGameScene));
        ASSERT_TRUE(LevelManager::Instance);
        LevelManager& lm = *LevelManager::Instance;
        lm.overrideLevel = true;
        lm.testLevel = 1;
        lm.maxCoin = 0;
        lm.maxBlock = 0;
        ASSERT_NE(world().FindObjectOfType<ObjectViewer>(), nullptr);
        tiles_ = tray().allRoadPrefabs;
        ASSERT_EQ(tiles_.size(), 11u);
        EnsureSounds();
        if (tweak) {
            tweak();
        }
        tw.Step(frames);
    }

    World& world() { return tw.world(); }
    GridManager& board() { return *world().FindObjectOfType<GridManager>(true); }
    PlacementManager& placement() { return *world().FindObjectOfType<PlacementManager>(); }
    ObjectViewer& tray() { return *world().FindObjectOfType<ObjectViewer>(true); }
    LevelManager& level() { return *LevelManager::Instance; }
    Preferences& prefs() { return tw.engine().prefs(); }
    /// A tile template of the scene's tile set.
    Object* Tile(int index) { return tiles_.at(static_cast<std::size_t>(index)).get(); }

    /// Where a cell's centre shows on screen, through the board camera.
    Vec2 ScreenPointOf(IVec2 cell) {
        const Vec3 p = placement().gridCamera->WorldToScreenPoint(board().CellToWorld(cell));
        return Vec2(p.x, p.y);
    }
    /// A press on a cell's screen point; the ray cast decides what it hits.
    void PressCell(IVec2 cell) { tw.Press(ScreenPointOf(cell)); }

    /// Picks a template as a tray click would.
    void Pick(int index) { tray().SelectRoad(Tile(index)); }

    std::vector<Object*> TrayButtons() {
        std::vector<Object*> out;
        for (Object* o : tray().imageParent->children()) {
            if (!o->destroyed()) {
                out.push_back(o);
            }
        }
        return out;
    }

    std::vector<Ref<Object>> TrayButtonRefs() {
        std::vector<Ref<Object>> out;
        for (Object* o : TrayButtons()) {
            out.push_back(o);
        }
        return out;
    }

    bool Lit(IVec2 cell) { return board().gridCells(cell.x, cell.y)->Find("Highlight")->activeSelf(); }
    std::vector<IVec2> LitCells() {
        std::vector<IVec2> out;
        for (int x = 0; x < board().gridWidth; ++x) {
            for (int y = 0; y < board().gridHeight; ++y) {
                if (Lit(IVec2(x, y))) {
                    out.push_back(IVec2(x, y));
                }
            }
        }
        return out;
    }

    /// Tiles under the board root other than the start and end tiles: the ones taps dropped.
    std::vector<Object*> DroppedTiles() {
        std::vector<Object*> out;
        const RoadPiece* start = board().placedRoads(0, 0).get();
        const RoadPiece* end = board().placedRoads(4, 4).get();
        for (Object* o : board().gridManager->children()) {
            const RoadPiece* piece = o->GetComponent<RoadPiece>();
            if (!o->destroyed() && piece != nullptr && piece != start && piece != end) {
                out.push_back(o);
            }
        }
        return out;
    }

    /// Registers a copy of a template on a cell straight away, as a finished drop would.
    RoadPiece& Lay(int index, IVec2 cell) {
        Object& o = world().Instantiate(*Tile(index), board().CellToWorld(cell), IdentityQuat(),
                                        board().gridManager.get());
        RoadPiece& piece = *o.GetComponent<RoadPiece>();
        board().PlaceRoad(cell.x, cell.y, piece);
        return piece;
    }

    int Plays(const char* title) {
        auto* out = dynamic_cast<NullAudioOutput*>(&Audio::Get().output());
        return out ? out->PlayCount(title) : -1;
    }

    TestWorld tw;

private:
    /// Without the scene's sound service, one that knows the two titles placement and the tray play.
    void EnsureSounds() {
        if (SoundManager::Instance) {
            return;
        }
        auto& sounds = world().CreateObject("TestSounds").AddComponent<SoundManager>();
        for (const char* title : {"TilePlacementSound", "ButtonSound"}) {
            auto sound = std::make_shared<Sound>();
            sound->clip = AudioClip::Make(title, 0.1f);
            sounds.sounds.push_back({title, sound});
        }
    }

    std::vector<Ref<Object>> tiles_;
};

} // namespace eng::testkit
