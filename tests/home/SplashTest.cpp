// The splash plays its clip once and opens the home scene one clip length after it is prepared.
#include "HomeFixture.h"

#include "Scripts/UI/SplashScreen.h"
#include "engine/core/World.h"
#include "engine/video/VideoPlayer.h"

#include <memory>

namespace hometest {
namespace {

class Splash : public HomeFixture {
protected:
    /// Loads the splash scene; its components are created and not yet started.
    eng::VideoPlayer& LoadSplash() {
        EXPECT_TRUE(tw.world().LoadSceneNow(content::kSplashScene));
        splash = tw.world().FindObjectOfType<SplashScreen>();
        EXPECT_NE(splash, nullptr);
        return *splash->videoPlayer;
    }
    std::string ActiveScene() { return tw.world().ActiveScene()->name; }

    SplashScreen* splash = nullptr;
};

TEST_F(Splash, PlaysTheClipOnceAndOpensTheHomeSceneAfterItsLength) {
    eng::VideoPlayer& player = LoadSplash();
    ASSERT_GT(player.length(), 1.0);
    player.isLooping = true; // the splash turns looping off itself
    EXPECT_EQ(splash->nextSceneName, "HomeScene");

    tw.Step();
    EXPECT_TRUE(tw.log().Has(eng::LogLevel::Info, "\u2705 Video started playing..."));
    EXPECT_FALSE(player.isLooping);

    tw.Advance(static_cast<float>(player.length()) - 0.25f);
    EXPECT_EQ(ActiveScene(), "SplashScene");
    EXPECT_FALSE(tw.log().Contains("Video finished"));

    tw.Advance(0.5f);
    EXPECT_TRUE(
        tw.log().Has(eng::LogLevel::Info, "\U0001F3AC Video finished (time-based). Loading scene..."));
    EXPECT_EQ(ActiveScene(), "HomeScene");
    EXPECT_EQ(tw.world().LoadedScenes().size(), 1u);
    EXPECT_TRUE(HomeUIManager::instance);
}

TEST_F(Splash, TheClipRunsToItsLastFrameAndStops) {
    eng::Ref<eng::VideoPlayer> player = &LoadSplash();
    player->isLooping = true;
    const int frameCount = static_cast<int>(player->clip->frames.size());
    std::vector<int> seen;
    for (int i = 0; i < 200; ++i) {
        tw.Step();
        if (!player) {
            break; // gone with the splash scene
        }
        if (player->frame() >= 0 && (seen.empty() || seen.back() != player->frame())) {
            seen.push_back(player->frame());
        }
    }
    // Every frame of the clip in order, none twice: the splash turned looping off.
    std::vector<int> expected;
    for (int f = 0; f < frameCount; ++f) {
        expected.push_back(f);
    }
    EXPECT_EQ(seen, expected);
}

TEST_F(Splash, AClipOfLengthZeroLeavesNoLaterThanTheFrameAfterItIsPrepared) {
    eng::VideoPlayer& player = LoadSplash();
    player.clip = std::make_shared<eng::VideoClip>();
    player.prepareUpdates = 3;
    splash->nextSceneName = "HomeScene";

    int frames = 0;
    while (!player.isPrepared() && frames < 50) {
        tw.Step();
        ++frames;
    }
    ASSERT_TRUE(player.isPrepared());
    EXPECT_GE(frames, 3); // the wait does cover the preparation
    tw.Step();
    EXPECT_EQ(ActiveScene(), "HomeScene");
}

TEST_F(Splash, TheWaitStartsWhenTheClipIsPreparedNotWhenPlaybackWasAsked) {
    eng::VideoPlayer& player = LoadSplash();
    player.prepareUpdates = 60; // a slow decoder: a second at 60 frames a second
    const double length = player.length();

    tw.Advance(static_cast<float>(length)); // the clip's length has passed since Play
    EXPECT_EQ(ActiveScene(), "SplashScene");
    tw.Advance(1.2f);
    EXPECT_EQ(ActiveScene(), "HomeScene");
}

TEST_F(Splash, AnotherNextSceneNameIsLoadedInstead) {
    LoadSplash();
    splash->nextSceneName = "SampleGameScene";
    tw.Advance(3.0f);
    EXPECT_EQ(ActiveScene(), "SampleGameScene");
}

} // namespace
} // namespace hometest
