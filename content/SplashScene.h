/// @file SplashScene.h The game's first scene: the splash clip, then the home scene.
#pragma once

#include "engine/core/Ref.h"
#include "engine/video/VideoClip.h"

namespace eng {
class VideoPlayer;
class World;
} // namespace eng

class SplashScreen;

namespace content {

struct SplashSceneParts {
    eng::Ref<SplashScreen> splash;     ///< the component that times the change of scene
    eng::Ref<eng::VideoPlayer> player; ///< plays the clip into the full-screen picture
};

/// The splash clip: the game's cars, one after another, as a short picture sequence (2 s).
eng::VideoClipPtr SplashClip();

/// Builds "SplashScene" in the scene being loaded.
SplashSceneParts BuildSplashScene(eng::World& world);

} // namespace content
