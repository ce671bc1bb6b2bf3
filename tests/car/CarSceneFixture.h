/// @file CarSceneFixture.h The real game scene in a headless world, with a scripted player and the
/// car's observable state.
#pragma once

#include "Scripts/GameMechanism/CarMovement.h"
#include "Scripts/GameMechanism/GridManager.h"
#include "Scripts/GameMechanism/PlacementManager.h"
#include "Scripts/GameMechanism/RoadPiece.h"
#include "Scripts/LevelManager/LevelManager.h"
#include "Scripts/LevelManager/PrefKeys.h"
#include "Scripts/SoundManager/SoundManager.h"
#include "content/GameScenes.h"
#include "engine/audio/Audio.h"
#include "engine/backend/null/NullAudioOutput.h"
#include "engine/core/Preferences.h"
#include "engine/core/Random.h"
#include "engine/ui/Button.h"
#include "tests/car/ScriptedPlayer.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace eng::testkit {

// Open sides in direction order: up, right, down, left.
inline constexpr Sides kUpDown{true, false, true, false};
inline constexpr Sides kLeftRight{false, true, false, true};
inline constexpr Sides kRightDown{false, true, true, false}; ///< a bend entered from below turns right
inline constexpr Sides kLeftUp{true, false, false, true};    ///< a bend entered from the left turns up
inline constexpr Sides kDownOnly{false, false, true, false}; ///< a dead end entered from below

class CarSceneFixture : public ::testing::Test {
protected:
    CarSceneFixture() {
        content::RegisterGameScenes(tw.world());
        // The tutorial would take the first taps for itself.
        prefs().SetInt(PrefKeys::TutorialCompleted, 1);
    }
    ~CarSceneFixture() override { Random::SeedSource::UseEntropy(); }

    /// Loads "SampleGameScene"; tweak runs after the creation hooks and before the build. Steps the
    /// first frame, which builds the board and fills the tray at its end.
    void Load(const std::function<void(LevelManager&)>& tweak = {}) {
        ASSERT_TRUE(tw.world().LoadSceneNow(content::kSampleGameScene));
        ASSERT_TRUE(LevelManager::Instance);
        if (tweak) {
            tweak(*LevelManager::Instance);
        }
        tw.Step(2);
        ASSERT_TRUE(CarMovement::instance);
    }
    /// A 5 x 5 board with no coins and no block tiles whose car drives at this speed.
    void LoadEmptyBoard(float speed) {
        Load([speed](LevelManager& lm) {
            lm.overrideLevel = true;
            lm.testLevel = 1;
            lm.maxCoin = 0;
            lm.maxBlock = 0;
            lm.baseSpeed = speed;
        });
    }

    GridManager& board() { return player.board(); }
    LevelManager& level() { return *LevelManager::Instance; }
    CarMovement& car() { return *CarMovement::instance; }
    Preferences& prefs() { return tw.engine().prefs(); }
    double Now() { return tw.time().time; }

    /// Lays a tray tile through a tap; a shape the tray lacks (a dead end) is made on the spot and
    /// registered directly.
    void Lay(IVec2 cell, const Sides& sides) {
        if (player.TileWithSides(sides) != nullptr) {
            ASSERT_TRUE(player.Lay(cell, sides)) << "tile at " << cell.x << "," << cell.y;
            return;
        }
        Object& o = tw.world().CreateObject("TestTile", board().gridManager.get());
        o.transform().SetPosition(board().CellToWorld(cell));
        auto& piece = o.AddComponent<RoadPiece>();
        piece.hasRoad = sides;
        board().PlaceRoad(cell.x, cell.y, piece);
    }
    /// Steps until the car has reached the centre of a cell's tile.
    bool StepUntilReached(IVec2 cell, int maxFrames = 2000) {
        const Vec3 centre = board().CellToWorld(cell);
        return tw.StepUntil([&] { return car().visitedPositions.count(centre) != 0; }, maxFrames);
    }
    /// A sound service whose every title plays a silent clip of the same name, so the audio
    /// output's record tells which titles played.
    void InstallSounds() {
        Object& o = tw.world().CreateObject("SoundManager");
        auto& sound = o.AddComponent<SoundManager>();
        for (const char* title : {"ButtonSound", "ClickSound", "TilePlacementSound", "CoinCollectSound",
                                  "SuccessSound", "FailSound", "WaterSplash"}) {
            auto record = std::make_shared<Sound>();
            record->title = title;
            record->clip = AudioClip::Make(title, 0.5f);
            sound.sounds.push_back({title, record});
        }
    }
    NullAudioOutput& audio() { return static_cast<NullAudioOutput&>(Audio::Get().output()); }
    int Played(const char* title) { return audio().PlayCount(title); }
    /// Index of a title's first play among all plays, or -1.
    int FirstPlay(const char* title) {
        const auto plays = audio().Plays();
        for (std::size_t i = 0; i < plays.size(); ++i) {
            if (plays[i].clip == title) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    bool Shown(const Ref<Object>& o) { return o && o->activeInHierarchy(); }
    bool FailPopupShown() { return level().failPopup && level().failPopup->activeSelf(); }
    bool WinPopupShown() { return level().winPopup && level().winPopup->activeSelf(); }
    void Click(const Ref<Object>& buttonObject) {
        ASSERT_TRUE(buttonObject);
        ASSERT_TRUE(buttonObject->GetComponent<Button>()->Click());
    }

    TestWorld tw;
    ScriptedPlayer player{tw};
};

} // namespace eng::testkit
