/*
 * Tests the sound service on a small made-up list, so that lengths, volumes and broken entries are
 * known exactly. The fixture loads a scene that creates the service, and each test then calls it
 * by title and reads the result from the null audio output, the player components on the service's
 * object, the activeSounds map and the log. Time moves only when a test steps the world, which
 * makes the moments at which players disappear exact to the frame. Loading the same scene again
 * creates a second service, which the last tests use to check which copy survives.
 */
#include "Scripts/SoundManager/SoundManager.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/backend/null/NullAudioOutput.h"
#include "engine/core/Preferences.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace eng;
using eng::testkit::TestWorld;

namespace {

// 0.0125 s a frame, so 8 steps are 0.1 s and 80 are one second.
constexpr double kFrame = 1.0 / 80.0;

// The clip name also becomes the record's own title, which differs from the title of the list
// entry, such as "click" under "ButtonSound". Tests call the service by entry title and ask the
// output by clip name, so a mix-up of the two shows.
SoundPtr MakeSound(const std::string& clip, float length, float volume = 1.0f, bool loop = false) {
    auto s = std::make_shared<Sound>();
    s->title = clip;
    s->clip = AudioClip::Make(clip, length);
    s->volume = volume;
    s->loop = loop;
    return s;
}

// A small list with the shapes that matter: a one-shot, the music loop, an entry without a
// record, a record without a clip and a title listed twice.
std::vector<SoundManager::SoundEntry> TestList() {
    return {
        {"ButtonSound", MakeSound("click", 0.5f, 0.8f)},
        {"BackgroundSound", MakeSound("music", 12.0f, 0.4f, true)},
        {"Empty", nullptr},
        {"NoClip", std::make_shared<Sound>()},
        {"Twice", MakeSound("first", 0.3f)},
        {"Twice", MakeSound("second", 0.3f)},
    };
}

class SoundManagerTest : public testing::Test {
protected:
    void SetUp() override {
        SoundManager::Instance = nullptr;
        // This builder runs at each load of "Game", so every load brings a new service and a new
        // "Board". The board is a plain object that shows whether the old scene really went.
        tw.world().RegisterScene("Game", [](World& w, const Scene&) {
            w.CreateObject("Sounds").AddComponent<SoundManager>().sounds = TestList();
            w.CreateObject("Board");
        });
        ASSERT_TRUE(tw.world().LoadSceneNow("Game"));
        tw.Step();
        ASSERT_TRUE(SoundManager::Instance);
        service = SoundManager::Instance.get();
    }

    NullAudioOutput& out() { return static_cast<NullAudioOutput&>(Audio::Get().output()); }
    int Players() const { return static_cast<int>(service->object().GetComponents<AudioPlayer>().size()); }

    TestWorld tw{kFrame};
    // A plain pointer to the service made in SetUp. It is valid while that object lives; a test
    // that destroys the object must go through Instance afterwards.
    SoundManager* service = nullptr;
};

// The calls come at 0, 0.1 and 0.2 s, so the 0.5 s players end at 0.5, 0.6 and 0.7 s. Each look is
// 0.05 s, or four frames, away from the nearest end, so a frame of rounding cannot change the
// count.
TEST_F(SoundManagerTest, OneShotsOverlapAndEachPlayerGoesAfterItsClipLength) {
    service->PlaySound("ButtonSound");
    tw.Step(8); // 0.1 s
    service->PlaySound("ButtonSound");
    tw.Step(8);
    service->PlaySound("ButtonSound");

    EXPECT_EQ(out().PlayCount("click"), 3);
    EXPECT_EQ(out().Sounding(), (std::vector<std::string>{"click", "click", "click"}));
    EXPECT_EQ(Players(), 3);

    // Each player lasts its clip's 0.5 s from its own call: look half-way between the ends.
    tw.Step(20); // 0.45 s after the first call
    EXPECT_EQ(Players(), 3);
    tw.Step(8); // 0.55 s
    EXPECT_EQ(Players(), 2);
    tw.Step(8); // 0.65 s
    EXPECT_EQ(Players(), 1);
    tw.Step(8); // 0.75 s
    EXPECT_EQ(Players(), 0);
    EXPECT_TRUE(SoundManager::Instance) << "only the players go; the service stays";
}

TEST_F(SoundManagerTest, OneShotTakesVolumeFromItsRecordAndNeverLoops) {
    service->PlaySound("ButtonSound");
    const auto plays = out().Plays();
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_FLOAT_EQ(plays[0].volume, 0.8f);
    EXPECT_FALSE(plays[0].loop);
    // One-shots are not tracked here, which is why they may overlap and why StopSound does not
    // reach them.
    EXPECT_TRUE(service->activeSounds.empty());
}

TEST_F(SoundManagerTest, TheLoopPlaysOnceUntilStopped) {
    service->PlaySound("BackgroundSound");
    tw.Step(80);
    service->PlaySound("BackgroundSound");
    EXPECT_EQ(out().PlayCount("music"), 1) << "a loop that plays is not restarted";
    EXPECT_EQ(Players(), 1);
    ASSERT_EQ(service->activeSounds.size(), 1u);
    EXPECT_TRUE(out().Plays()[0].loop);
    EXPECT_FLOAT_EQ(out().Plays()[0].volume, 0.4f);

    // 1600 frames are 20 s, against a clip of 12 s.
    tw.Step(80 * 20); // longer than the clip: a loop is not destroyed by time
    EXPECT_EQ(out().Sounding(), std::vector<std::string>{"music"});

    service->StopSound("BackgroundSound");
    EXPECT_EQ(out().StopCount("music"), 1);
    // The map entry goes within the StopSound call, while the player component is checked after a
    // further step. With the entry gone, the next PlaySound may start the loop again.
    EXPECT_TRUE(service->activeSounds.empty());
    tw.Step();
    EXPECT_EQ(Players(), 0);

    service->PlaySound("BackgroundSound");
    EXPECT_EQ(out().PlayCount("music"), 2) << "a stopped loop starts again";
}

// Covers three titles with nothing to stop: a one-shot that is sounding, a listed loop that is not
// playing and a title that is not listed. None of them may log, unlike a failed PlaySound.
TEST_F(SoundManagerTest, StopLeavesOneShotsAndSilentTitlesAlone) {
    tw.log().Clear();
    service->PlaySound("ButtonSound");
    service->StopSound("ButtonSound");
    service->StopSound("BackgroundSound");
    service->StopSound("Nowhere");
    EXPECT_EQ(out().StopCount("click"), 0);
    EXPECT_EQ(out().Sounding(), std::vector<std::string>{"click"});
    EXPECT_TRUE(tw.log().Lines().empty());
}

TEST_F(SoundManagerTest, LookupFailuresLogAndPlayNothing) {
    struct Case {
        const char* title;
        bool warns;
    };
    const Case cases[] = {
        {"Nowhere", true},
        {"buttonsound", true}, // titles keep their letter case
        {"ButtonSound ", true},
        {"Empty", false}, // listed, but without a record
    };
    // The log is cleared for each case so the line count is exact: a warning plus "Sound null" for
    // an unknown title, and "Sound null" alone for "Empty", whose entry is found but holds no
    // record.
    for (const Case& c : cases) {
        tw.log().Clear();
        service->PlaySound(c.title);
        const std::string warning = std::string("Sound with title '") + c.title + "' not found!";
        EXPECT_EQ(tw.log().Has(LogLevel::Warning, warning), c.warns) << c.title;
        EXPECT_TRUE(tw.log().Has(LogLevel::Info, "Sound null")) << c.title;
        EXPECT_EQ(tw.log().Lines().size(), c.warns ? 2u : 1u) << c.title;
        if (c.warns) {
            EXPECT_EQ(tw.log().Lines()[0].text, warning) << "the warning comes first";
        }
    }
    EXPECT_TRUE(out().Plays().empty());
    EXPECT_EQ(Players(), 0);
}

TEST_F(SoundManagerTest, ARecordWithoutAClipIsSilentAndLeavesNoPlayerBehind) {
    tw.log().Clear();
    service->PlaySound("NoClip");
    tw.Step();
    EXPECT_TRUE(out().Sounding().empty());
    EXPECT_EQ(Players(), 0);
    EXPECT_TRUE(tw.log().Lines().empty()) << "the record is found, so nothing is logged";
}

TEST_F(SoundManagerTest, TheFirstOfTwoEntriesWithOneTitleWins) {
    service->PlaySound("Twice");
    EXPECT_EQ(out().PlayCount("first"), 1);
    EXPECT_EQ(out().PlayCount("second"), 0);
    EXPECT_EQ(service->GetSoundByTitle("Twice")->clip->name, "first");
}

TEST_F(SoundManagerTest, MusicFollowsTheStoredSettingOnlyAtExactlyOne) {
    struct Case {
        bool stored;
        int music;
        bool plays;
    };
    // The case without a stored value must stay first, since the later ones write the key and it
    // remains in the preferences. It shows that a missing setting counts as 1; 2 and -1 both mean
    // off.
    const Case cases[] = {
        {false, 0, true}, {true, 1, true}, {true, 0, false}, {true, 2, false}, {true, -1, false}};
    for (const Case& c : cases) {
        // Start each case with the music on, so "off" has something to stop.
        service->PlaySound("BackgroundSound");
        Preferences& prefs = tw.engine().prefs();
        if (c.stored) {
            prefs.SetInt("Music", c.music);
        }
        service->UpdateMusicState();
        const bool sounding = !out().Sounding().empty() && out().Sounding().back() == "music";
        EXPECT_EQ(sounding, c.plays) << "stored " << c.stored << " value " << c.music;
        EXPECT_EQ(service->activeSounds.count("BackgroundSound"), c.plays ? 1u : 0u);
        // Clears the loop so that the next case starts it afresh.
        service->StopSound("BackgroundSound");
    }
}

TEST_F(SoundManagerTest, MusicOnAgainDoesNotRestartIt) {
    tw.engine().prefs().SetInt("Music", 1);
    service->UpdateMusicState();
    service->UpdateMusicState();
    EXPECT_EQ(out().PlayCount("music"), 1);
    tw.engine().prefs().SetInt("Music", 0);
    service->UpdateMusicState();
    service->UpdateMusicState();
    // The second call with the music off finds no tracked loop, so the count stays at one.
    EXPECT_EQ(out().StopCount("music"), 1);
}

TEST_F(SoundManagerTest, TheServiceAndItsMusicOutliveSceneLoadsAndLaterCopiesRemoveThemselves) {
    service->PlaySound("BackgroundSound");
    // A Ref turns false once its object is destroyed, so it can be tested after the load, where a
    // plain pointer could not.
    Ref<Object> board(tw.world().Find("Board"));

    tw.world().LoadScene("Game");
    tw.Step(2);

    EXPECT_FALSE(board) << "the scene itself was replaced";
    EXPECT_EQ(SoundManager::Instance.get(), service);
    EXPECT_EQ(tw.world().FindObjectsOfType<SoundManager>(true).size(), 1u);
    EXPECT_EQ(out().PlayCount("music"), 1);
    EXPECT_EQ(out().StopCount("music"), 0);
    EXPECT_EQ(out().Sounding(), std::vector<std::string>{"music"});

    // One-shots sit on the surviving object too, so a load does not cut them off.
    service->PlaySound("ButtonSound");
    tw.world().LoadScene("Game");
    tw.Step();
    EXPECT_EQ(out().StopCount("click"), 0);
    // The music and the click. One frame has passed since the click began, far less than its 0.5
    // s, so its player would be missing only if the load had removed it.
    EXPECT_EQ(Players(), 2);
}

// The order matters: the first service must be gone, and Instance empty, before the scene loads,
// or the new copy would remove itself as in the test above.
TEST_F(SoundManagerTest, ALaterCopyTakesOverOnceTheFirstServiceIsGone) {
    tw.world().Destroy(service->object());
    tw.Step();
    EXPECT_FALSE(SoundManager::Instance);
    tw.world().LoadScene("Game");
    tw.Step();
    ASSERT_TRUE(SoundManager::Instance) << "the new scene's copy took the field";
    SoundManager::Instance->PlaySound("ButtonSound");
    EXPECT_EQ(out().PlayCount("click"), 1);
}

} // namespace
