// The real sound service in play: made by an earlier scene, as the home scene makes it, and heard
// through the game scene's reloads.

#include "Scripts/LevelManager/LevelManager.h"
#include "Scripts/LevelManager/PrefKeys.h"
#include "Scripts/SoundManager/SoundManager.h"
#include "Scripts/UI/PopupController.h"
#include "content/GameScenes.h"
#include "content/SoundContent.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/backend/null/NullAudioOutput.h"
#include "engine/core/Preferences.h"
#include "engine/ui/OpacityGroup.h"
#include "tests/support/TestWorld.h"

#include "AssetPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

using namespace eng;
using eng::testkit::TestWorld;

namespace {

constexpr const char* kBootScene = "SoundBoot";

class GameSceneSoundTest : public testing::Test {
protected:
    // The final zero keeps a PAVER_ASSET_DIR that the environment already holds; the compiled-in
    // path fills in when there is none.
    static void SetUpTestSuite() { setenv("PAVER_ASSET_DIR", PAVER_ASSET_DIR, 0); }

    void SetUp() override {
        // Both fields are static and outlive a test's world, so they are cleared before this
        // test's scenes can fill them.
        SoundManager::Instance = nullptr;
        LevelManager::Instance = nullptr;
        content::RegisterGameScenes(tw.world());
        // Stands in for the home scene: it holds the service, and its controller's start switches
        // the music by the stored setting.
        tw.world().RegisterScene(kBootScene, [](World& w, const Scene&) { content::SoundContent::Build(w); });
        prefs().SetInt(PrefKeys::TutorialCompleted, 1);
    }

    // The boot scene is loaded and stepped first, so the service exists before the game scene
    // does. The music setting is read here, in UpdateMusicState, so a test that wants a stored
    // value must write it before calling this.
    void Launch() {
        ASSERT_TRUE(tw.world().LoadSceneNow(kBootScene));
        tw.Step();
        ASSERT_TRUE(SoundManager::Instance);
        SoundManager::Instance->UpdateMusicState();
        tw.world().LoadScene(content::kSampleGameScene);
        tw.Step(3);
        ASSERT_TRUE(LevelManager::Instance);
    }
    /// Retry's and next level's reload, as the popups' buttons call it.
    void Reload() {
        LevelManager::Instance->ReloadLevel();
        tw.Step(3);
        ASSERT_TRUE(LevelManager::Instance);
    }

    Preferences& prefs() { return tw.engine().prefs(); }
    NullAudioOutput& out() { return static_cast<NullAudioOutput&>(Audio::Get().output()); }
    // Counts what sounds at this moment, so overlapping plays of one clip add up. PlayCount
    // differs: it still includes plays that have ended or been stopped.
    int Sounding(const std::string& clip) {
        const auto now = out().Sounding();
        return static_cast<int>(std::count(now.begin(), now.end(), clip));
    }
    // Playing sounds are AudioPlayer components on the service's own object, so this count
    // includes the music's player while the music is on.
    int Players() {
        return static_cast<int>(SoundManager::Instance->object().GetComponents<AudioPlayer>().size());
    }

    // A step is 1/80 s, so the three steps after a scene load take 0.0375 s.
    TestWorld tw{1.0 / 80.0};
};

TEST_F(GameSceneSoundTest, MusicStartedOnceAtLaunchPlaysOnThroughEveryReload) {
    Launch();
    // Kept to compare after the reloads: the same address and a single SoundManager in the world
    // show that the first service survived.
    SoundManager* service = SoundManager::Instance.get();
    EXPECT_EQ(out().PlayCount("BackgroundSound"), 1) << "no stored setting means music on";
    for (int i = 0; i < 3; ++i) {
        Reload();
    }
    EXPECT_EQ(SoundManager::Instance.get(), service);
    EXPECT_EQ(tw.world().FindObjectsOfType<SoundManager>(true).size(), 1u);
    EXPECT_EQ(out().PlayCount("BackgroundSound"), 1);
    EXPECT_EQ(out().StopCount("BackgroundSound"), 0);
    EXPECT_EQ(Sounding("BackgroundSound"), 1);
    EXPECT_EQ(out().PlayCount("ButtonSound"), 3) << "each reload clicks";

    // The settings toggle turning music on again does not restart it; off stops it for good.
    prefs().SetInt(PrefKeys::Music, 1);
    service->UpdateMusicState();
    EXPECT_EQ(out().PlayCount("BackgroundSound"), 1);
    prefs().SetInt(PrefKeys::Music, 0);
    service->UpdateMusicState();
    // The reload comes after the music is switched off, to show that loading the level does not
    // start it again.
    Reload();
    EXPECT_EQ(Sounding("BackgroundSound"), 0);
    EXPECT_EQ(out().PlayCount("BackgroundSound"), 1);
    EXPECT_FALSE(tw.log().Contains("not found"));
    EXPECT_FALSE(tw.log().Contains("Sound null"));
}

TEST_F(GameSceneSoundTest, MusicStoredOffStaysSilentFromLaunch) {
    prefs().SetInt(PrefKeys::Music, 0);
    Launch();
    Reload();
    EXPECT_EQ(out().PlayCount("BackgroundSound"), 0);
    // This map tracks loops, so it is empty although the reload has just clicked.
    EXPECT_TRUE(SoundManager::Instance->activeSounds.empty());
}

TEST_F(GameSceneSoundTest, RefusedSlowDownsClickOnTopOfEachOtherAndShowTheToast) {
    Launch();
    LevelManager& level = *LevelManager::Instance;
    ASSERT_TRUE(level.insufficientPopup) << "the game scene gives the controller its toast";
    // The music already has a player here, so the clicks are measured as a difference from this
    // baseline.
    const int playersBefore = Players();
    for (int i = 0; i < 3; ++i) {
        level.CarController(); // no tokens held
        tw.Step();
    }
    EXPECT_EQ(Sounding("ButtonSound"), 3) << "one-shots overlap";
    EXPECT_EQ(Players(), playersBefore + 3);
    EXPECT_GT(level.insufficientPopup->cg->alpha, 0.0f);
    EXPECT_EQ(prefs().GetInt(PrefKeys::SlowdownTokens, 0), 0);

    // Each player goes once its clip has run.
    const float clip = content::SoundContent::SoundList().front().sound->clip->length;
    ASSERT_EQ(content::SoundContent::SoundList().front().title, "ButtonSound");
    // The three clicks started one frame apart, the last one a frame ago. Waiting a full clip
    // length plus 0.05 s, which is four frames, therefore outlasts all three.
    tw.Advance(clip + 0.05f);
    EXPECT_EQ(Players(), playersBefore);
}

} // namespace
