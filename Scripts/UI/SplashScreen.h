/// @file SplashScreen.h The first scene's component: plays the splash clip, then opens the home scene.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <string>

namespace eng {
class VideoPlayer;
}

/// The change of scene is timed by the clip's length from the moment it is prepared; the end of
/// playback itself is not watched.
class SplashScreen : public eng::Behaviour<SplashScreen> {
public:
    eng::Ref<eng::VideoPlayer> videoPlayer;  ///< the player of the splash clip, set in the scene
    std::string nextSceneName = "HomeScene"; ///< loaded afterwards in place of every scene

    void OnStart() override;

private:
    eng::Routine WaitAndLoadScene();
};
