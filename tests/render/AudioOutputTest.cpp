// Sound through SDL2_mixer (dummy device): voices start, loop, stop, and follow both volumes.
#include "engine/audio/Audio.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/backend/sdl/SdlAudioOutput.h"
#include "engine/core/World.h"
#include "tests/render/SdlTestWorld.h"

#include <gtest/gtest.h>

using namespace eng;
using eng::testkit::SdlTestWorld;

namespace {

// Plays clips through AudioPlayer components in a stepped world and reads the result back from the
// mixer output. SetUp borrows that output from the backend and checks that the global Audio
// service uses the same one, so what a player does can be seen through `out`. Player() builds an
// object with a ready clip, and the tests step the world once before they call Play. Listener
// volume is set on the global Audio service, while player volume is a field of the component.
class AudioOutputTest : public ::testing::Test {
protected:
    SdlTestWorld w{IVec2(540, 960), true};
    SdlAudioOutput* out = nullptr;

    void SetUp() override {
        ASSERT_TRUE(w.ok()) << w.error();
        out = w.backend().audio();
        ASSERT_NE(out, nullptr) << "no mixer on the dummy audio driver";
        ASSERT_EQ(&Audio::Get().output(), out);
    }
    AudioPlayer& Player(const char* title, bool loop, float volume = 1.0f) {
        // The title is object name, clip name and file stem at once: "ButtonSound" loads
        // sounds/ButtonSound.wav.
        Object& o = w.world().CreateObject(title);
        auto& p = o.AddComponent<AudioPlayer>();
        p.clip = AudioClip::Make(title, 1.0f, std::string("sounds/") + title + ".wav");
        p.loop = loop;
        p.volume = volume;
        return p;
    }
};

TEST_F(AudioOutputTest, GeneratedClipsPlayOnTheMixer) {
    AudioPlayer& music = Player("BackgroundSound", true);
    AudioPlayer& click = Player("ButtonSound", false);
    w.Step();
    music.Play();
    click.Play();
    // No step lies between Play and this count, so voices must start inside the call itself.
    EXPECT_EQ(out->PlayingCount(), 2);
    EXPECT_EQ(out->loadedClips(), 2u);
    EXPECT_FALSE(w.log().Contains("Sound not found"));
    music.Stop();
    EXPECT_EQ(out->PlayingCount(), 1);
}

TEST_F(AudioOutputTest, HidingOrDestroyingThePlayerStopsItsVoice) {
    AudioPlayer& a = Player("BackgroundSound", true);
    AudioPlayer& b = Player("SuccessSound", true);
    w.Step();
    a.Play();
    b.Play();
    ASSERT_EQ(out->PlayingCount(), 2);
    // Deactivating must silence the voice at once, while the destroyed object below gets a step
    // before its voice is counted.
    a.object().SetActive(false);
    EXPECT_EQ(out->PlayingCount(), 1);
    w.world().Destroy(b.object());
    w.Step();
    EXPECT_EQ(out->PlayingCount(), 0);
}

TEST_F(AudioOutputTest, PlayerAndListenerVolumesMultiply) {
    AudioPlayer& p = Player("BackgroundSound", true, 0.5f);
    w.Step();
    p.Play();
    ASSERT_TRUE(p.isPlaying());
    struct Case {
        float player, listener;
        int mixer; // of 128
    };
    // Expected values are player x listener x 128: 0.5 x 0.5 gives 32, and so does 1.0 x 0.25.
    for (const Case c : {Case{0.5f, 1.0f, 64}, Case{0.5f, 0.5f, 32}, Case{1.0f, 0.25f, 32},
                         Case{1.0f, 0.0f, 0}, Case{1.0f, 1.0f, 128}}) {
        SCOPED_TRACE(testing::Message() << c.player << " x " << c.listener);
        p.volume = c.player;
        Audio::Get().SetListenerVolume(c.listener);
        // The clip is already playing, so this step has to carry the new volumes to the running
        // voice.
        w.Step();
        int channelVolume = -1;
        // The test does not know which voice the player got, so it takes the first one that
        // reports a volume. If none does, -1 remains and fails even the silent case, which expects
        // 0.
        for (int voice = 1; voice < 16 && channelVolume < 0; ++voice) {
            channelVolume = out->ChannelVolume(voice);
        }
        EXPECT_EQ(channelVolume, c.mixer);
    }
}

TEST_F(AudioOutputTest, AMissingFileIsAWarningNotACrash) {
    Object& o = w.world().CreateObject("Ghost");
    auto& p = o.AddComponent<AudioPlayer>();
    p.clip = AudioClip::Make("Ghost", 1.0f, "sounds/NoSuchSound.wav");
    w.Step();
    p.Play();
    EXPECT_EQ(out->PlayingCount(), 0);
    EXPECT_TRUE(w.log().Contains("Sound not found"));
}

} // namespace
