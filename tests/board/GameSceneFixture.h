/// @file GameSceneFixture.h Loads the real game scene into a headless world, with knobs for tests.
#pragma once

#include "Scripts/GameMechanism/GridManager.h"
#include "Scripts/GameMechanism/RoadPiece.h"
#include "Scripts/LevelManager/LevelManager.h"
#include "Scripts/SoundManager/SoundManager.h"
#include "content/GameScenes.h"
#include "engine/audio/Audio.h"
#include "engine/backend/null/NullAudioOutput.h"
#include "engine/core/Preferences.h"
#include "engine/core/Random.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>

namespace eng::testkit {

// Open sides in direction order: up, right, down, left.
inline constexpr std::array<bool, 4> kUpDown{true, false, true, false};
inline constexpr std::array<bool, 4> kLeftRight{false, true, false, true};
inline constexpr std::array<bool, 4> kUpOnly{true, false, false, false};
inline constexpr std::array<bool, 4> kRightOnly{false, true, false, false};
inline constexpr std::array<bool, 4> kDownOnly{false, false, true, false};
inline constexpr std::array<bool, 4> kLeftOnly{false, false, false, true};
inline constexpr std::array<bool, 4> kUpRight{true, true, false, false};
inline constexpr std::array<bool, 4> kLeftUp{true, false, false, true};
inline constexpr std::array<bool, 4> kNoLeft{true, true, true, false};
inline constexpr std::array<bool, 4> kCross{true, true, true, true};

class GameSceneFixture : public ::testing::Test {
protected:
    GameSceneFixture() { content::RegisterGameScenes(tw.world()); }
    ~GameSceneFixture() override { Random::SeedSource::UseEntropy(); }

    /// Loads "SampleGameScene"; `tweak` runs after every creation hook and before the starts (the
    /// build), so it can change the controller's tuning. Steps the first frame, which builds the board.
    void Load(const std::function<void(LevelManager&)>& tweak = {}) {
        ASSERT_TRUE(tw.world().LoadSceneNow(content::kSampleGameScene));
        ASSERT_TRUE(LevelManager::Instance);
        if (tweak) {
            tweak(*LevelManager::Instance);
        }
        tw.Step();
    }
    /// A board of the level's size with no coins and no block tiles.
    void LoadEmptyBoard(int level = 1) {
        Load([level](LevelManager& lm) {
            lm.overrideLevel = true;
            lm.testLevel = level;
            lm.maxCoin = 0;
            lm.maxBlock = 0;
        });
    }

    GridManager& board() { return *tw.world().FindObjectOfType<GridManager>(); }
    LevelManager& level() { return *LevelManager::Instance; }
    Preferences& prefs() { return tw.engine().prefs(); }

    /// A tile with these open sides (up, right, down, left) standing on a cell under the board root;
    /// not registered.
    RoadPiece& MakeTile(int x, int y, std::array<bool, 4> sides) {
        Object& o = tw.world().CreateObject("TestTile", board().gridManager.get());
        o.transform().SetPosition(board().CellToWorld(x, y));
        auto& piece = o.AddComponent<RoadPiece>();
        piece.hasRoad = sides;
        return piece;
    }
    /// Makes a tile and registers it on its cell.
    RoadPiece& PlaceTile(int x, int y, std::array<bool, 4> sides) {
        RoadPiece& piece = MakeTile(x, y, sides);
        board().PlaceRoad(x, y, piece);
        return piece;
    }
    /// A sound service in the scene whose "CoinCollectSound" plays a silent clip of that name.
    void InstallCoinSound() {
        auto& sound = tw.world().CreateObject("SoundManager").AddComponent<SoundManager>();
        auto record = std::make_shared<Sound>();
        record->title = "CoinCollectSound";
        record->clip = AudioClip::Make("CoinCollectSound", 0.5f);
        sound.sounds.push_back({"CoinCollectSound", record});
    }
    int CoinSoundsPlayed() {
        return static_cast<NullAudioOutput&>(Audio::Get().output()).PlayCount("CoinCollectSound");
    }
    Object& CellObject(int x, int y) { return *board().gridCells(x, y); }
    Object& Marker(int x, int y) { return *CellObject(x, y).Find("Highlight"); }

    TestWorld tw;
};

} // namespace eng::testkit
