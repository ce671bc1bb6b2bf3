#include "Scripts/UI/SplashScreen.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/video/VideoPlayer.h"

void SplashScreen::OnStart() {
    if (!videoPlayer) {
        // Without a player there is nothing to wait for; do not leave the player on a dead screen.
        eng::Log::Error("SplashScreen: no video player, going straight to " + nextSceneName);
        object().world().LoadScene(nextSceneName);
        return;
    }
    videoPlayer->isLooping = false;
    videoPlayer->Play();
    eng::Log::Info("\u2705 Video started playing...");
    StartRoutine(WaitAndLoadScene());
}

eng::Routine SplashScreen::WaitAndLoadScene() {
    while (videoPlayer && !videoPlayer->isPrepared()) {
        co_await eng::NextFrame{};
    }
    if (videoPlayer) {
        co_await eng::WaitSeconds{static_cast<float>(videoPlayer->length())};
    }
    eng::Log::Info("\U0001F3AC Video finished (time-based). Loading scene...");
    object().world().LoadScene(nextSceneName);
}
