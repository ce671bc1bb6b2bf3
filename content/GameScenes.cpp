/*
 * Ties each scene name to the function that fills it, ignoring the scene argument, so that loading
 * by name rebuilds the content.
 */
#include "content/GameScenes.h"

#include "content/GameAssets.h"
#include "content/HomeScene.h"
#include "content/SampleGameScene.h"
#include "content/ShopScene.h"
#include "content/SplashScene.h"
#include "engine/core/World.h"

#include <memory>
#include <string>

namespace content {

void RegisterGameScenes(eng::World& world) {
    // The builders share one set of templates, made on the first load of the game scene.
    auto assets = std::make_shared<std::unique_ptr<GameAssets>>();
    world.RegisterScene(kSplashScene, [](eng::World& w, const eng::Scene&) { BuildSplashScene(w); });
    world.RegisterScene(kHomeScene, [](eng::World& w, const eng::Scene&) { BuildHomeScene(w); });
    world.RegisterScene(kSampleGameScene, [assets](eng::World& w, const eng::Scene&) {
        // The captured shared pointer keeps this holder alive after registration has returned, so
        // a second load finds the set filled and skips straight to building.
        if (!*assets) {
            *assets = std::make_unique<GameAssets>(w);
        }
        BuildSampleGameScene(w, **assets);
    });
    world.RegisterScene(kShopScene, [](eng::World& w, const eng::Scene&) { BuildShopScene(w); });
}

} // namespace content
