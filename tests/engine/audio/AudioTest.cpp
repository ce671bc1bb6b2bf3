/*
 * Plays clips through audio players in a stepped test world and compares each player's own state
 * with what reached the null output. The output keeps a log of play, stop, volume and listener
 * events, plus the clips still sounding. Sound time moves with the world's steps, so a clip's end
 * can be worked out by counting frames. The tests share a fixture that puts its players on one
 * object, which lets voices overlap and lets hiding that object silence them together.
 */
#include "engine/audio/Audio.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/backend/null/NullAudioOutput.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace eng;
using Kind = NullAudioOutput::EventKind;

namespace {

// Members are initialised in the order they are declared: out needs audio, and service needs tw.
class AudioTest : public ::testing::Test {
protected:
    // Frames of 0.1 s keep the arithmetic readable.
    testkit::TestWorld tw{0.1};
    Audio& audio = Audio::Get();
    // A cast to a reference throws if another output is in use, so the test fails here and not on
    // a wrong record.
    NullAudioOutput& out = dynamic_cast<NullAudioOutput&>(audio.output());
    Object& service = tw.world().CreateObject("Sounds");
    // 0.35 s falls between two frames: the clip still sounds after three steps (0.3 s) and has
    // ended after the fourth (0.4 s).
    AudioClipPtr click = AudioClip::Make("Click", 0.35f);
    AudioClipPtr music = AudioClip::Make("Music", 12.0f);

    // Adds a new player at each call, so earlier ones keep sounding. The settings are assigned
    // before Play so that the play event carries them.
    AudioPlayer& Play(AudioClipPtr clip, float volume = 1.0f, bool loop = false) {
        AudioPlayer& p = service.AddComponent<AudioPlayer>();
        p.clip = std::move(clip);
        p.volume = volume;
        p.loop = loop;
        p.Play();
        return p;
    }
};

TEST_F(AudioTest, PlaysAreRecordedWithClipVolumeLoopAndTime) {
    tw.Step(3);
    AudioPlayer& one = Play(click, 0.5f);
    tw.Step(2);
    Play(music, 0.8f, true);
    tw.Step(2);

    const auto plays = out.Plays();
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[0].clip, "Click");
    EXPECT_FLOAT_EQ(plays[0].volume, 0.5f);
    EXPECT_FALSE(plays[0].loop);
    // Three steps came before this play and two more before the next, which gives 0.3 s and 0.5 s.
    EXPECT_NEAR(plays[0].realTime, 0.3, 1e-9);
    EXPECT_EQ(plays[1].clip, "Music");
    EXPECT_TRUE(plays[1].loop);
    EXPECT_NEAR(plays[1].realTime, 0.5, 1e-9);
    EXPECT_NE(plays[0].voice, plays[1].voice);
    // The one-shot ran out after its 0.35 s; nothing stopped it.
    EXPECT_FALSE(one.isPlaying());
    EXPECT_EQ(out.StopCount("Click"), 0);
    EXPECT_EQ(out.Sounding(), (std::vector<std::string>{"Music"}));
}

TEST_F(AudioTest, OneShotsEndOnRealTimeAndOverlap) {
    AudioPlayer& a = Play(click);
    AudioPlayer& b = Play(click);
    AudioPlayer& c = Play(click);
    EXPECT_EQ(out.Sounding(), (std::vector<std::string>{"Click", "Click", "Click"}));
    tw.time().timeScale = 0.0f; // paused game: sounds go on
    tw.Step(3);
    // Real time is at 0.3 s although scaled time stands still; one more step passes 0.35 s and
    // ends all three.
    EXPECT_TRUE(a.isPlaying());
    EXPECT_NEAR(a.time(), 0.3f, 1e-5f);
    tw.Step();
    EXPECT_FALSE(a.isPlaying());
    EXPECT_FALSE(b.isPlaying());
    EXPECT_FALSE(c.isPlaying());
    EXPECT_TRUE(audio.PlayingPlayers().empty());
    EXPECT_TRUE(out.Sounding().empty());
}

TEST_F(AudioTest, StopDestroyAndHideEndAVoiceOnce) {
    AudioPlayer& loop = Play(music, 1.0f, true);
    // 200 steps make 20 s against a clip of 12 s.
    tw.Step(200); // far beyond the clip length: a loop plays on
    EXPECT_TRUE(loop.isPlaying());
    loop.Stop();
    // The second Stop finds no voice to end and must not add an event.
    loop.Stop();
    EXPECT_FALSE(loop.isPlaying());
    EXPECT_EQ(out.StopCount("Music"), 1);

    AudioPlayer& destroyed = Play(music, 1.0f, true);
    tw.world().Destroy(destroyed); // the player only; its object stays
    // The stop is logged at the Destroy call, before the next frame.
    EXPECT_EQ(out.StopCount("Music"), 2);
    EXPECT_TRUE(service.activeInHierarchy());
    tw.Step();
    // Two players were added so far; after the step only the stopped one is left on the object.
    EXPECT_EQ(service.GetComponents<AudioPlayer>().size(), 1u);

    Play(music, 1.0f, true);
    service.SetActive(false);
    EXPECT_EQ(out.StopCount("Music"), 3) << "hiding the object silences its players";
    EXPECT_TRUE(out.Sounding().empty());

    // A one-shot destroyed after it ran out sends no stop.
    service.SetActive(true);
    AudioPlayer& shot = Play(click);
    // 0.5 s, so the voice is already gone when the player is destroyed.
    tw.Step(5);
    tw.world().Destroy(shot);
    EXPECT_EQ(out.StopCount("Click"), 0);
}

TEST_F(AudioTest, PlayAgainRestartsOnANewVoice) {
    AudioPlayer& p = Play(music, 1.0f, true);
    tw.Step(2);
    // Playing again first stops the old voice, then starts another. The order matters: the reverse
    // would leave two voices sounding for a moment.
    p.Play();
    const auto& ev = out.events();
    ASSERT_EQ(ev.size(), 3u);
    EXPECT_EQ(ev[0].kind, Kind::Play);
    EXPECT_EQ(ev[1].kind, Kind::Stop);
    EXPECT_EQ(ev[1].voice, ev[0].voice);
    EXPECT_EQ(ev[2].kind, Kind::Play);
    EXPECT_NE(ev[2].voice, ev[0].voice);
    EXPECT_NEAR(p.time(), 0.0f, 1e-6f);
}

TEST_F(AudioTest, ListenerVolumeGovernsEveryPlayer) {
    EXPECT_FLOAT_EQ(audio.listenerVolume(), 1.0f);
    Play(music, 0.7f, true);
    // The change lands between the two plays, so each play records the listener volume of its own
    // moment: 1 for the music, 0 for the click.
    audio.SetListenerVolume(0.0f);
    Play(click, 0.5f);
    audio.SetListenerVolume(3.0f);
    EXPECT_FLOAT_EQ(audio.listenerVolume(), 1.0f) << "clamped";

    const auto plays = out.Plays();
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_FLOAT_EQ(plays[0].listenerVolume, 1.0f);
    EXPECT_FLOAT_EQ(plays[1].listenerVolume, 0.0f);
    EXPECT_FLOAT_EQ(plays[1].volume, 0.5f) << "the player's own volume is kept apart";
    EXPECT_FLOAT_EQ(out.listenerVolume(), 1.0f);
    int listenerEvents = 0;
    for (const auto& e : out.events()) {
        listenerEvents += e.kind == Kind::Listener;
    }
    // One event for the change to 0 and one for the change back to 1; playing a clip adds none.
    EXPECT_EQ(listenerEvents, 2);
}

TEST_F(AudioTest, VolumeChangesReachAPlayingVoice) {
    AudioPlayer& p = Play(music, 1.0f, true);
    tw.Step();
    // A plain field write, which the player passes on during a later step. Three steps follow but
    // one event is expected, so an unchanged volume isn't sent again.
    p.volume = 0.25f;
    tw.Step(3);
    int changes = 0;
    for (const auto& e : out.events()) {
        if (e.kind == Kind::Volume) {
            ++changes;
            EXPECT_FLOAT_EQ(e.volume, 0.25f);
            EXPECT_EQ(e.clip, "Music");
        }
    }
    EXPECT_EQ(changes, 1);
}

TEST_F(AudioTest, NothingPlaysWithoutAClipOrOnAHiddenObject) {
    AudioPlayer& empty = service.AddComponent<AudioPlayer>();
    empty.Play();
    EXPECT_FALSE(empty.isPlaying());

    Object& hidden = tw.world().CreateObject("Hidden");
    hidden.SetActive(false);
    AudioPlayer& p = hidden.AddComponent<AudioPlayer>();
    p.clip = click;
    p.Play();
    EXPECT_FALSE(p.isPlaying());
    // Covers both players: neither the missing clip nor the hidden object may reach the output.
    EXPECT_TRUE(out.events().empty());
    EXPECT_EQ(tw.log().Count("cannot play while hidden"), 1);
}

TEST_F(AudioTest, ACloneOfAPlayingPlayerStartsSilent) {
    AudioPlayer& p = Play(music, 0.6f, true);
    // The clone takes over the volume and the same clip, but not the voice, so the output still
    // has a single play.
    Object& copy = tw.world().Instantiate(service);
    AudioPlayer* cp = copy.GetComponent<AudioPlayer>();
    ASSERT_NE(cp, nullptr);
    EXPECT_TRUE(p.isPlaying());
    EXPECT_FALSE(cp->isPlaying());
    EXPECT_FLOAT_EQ(cp->volume, 0.6f);
    EXPECT_EQ(cp->clip, music);
    EXPECT_EQ(out.Plays().size(), 1u);
}

} // namespace
