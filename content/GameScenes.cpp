#include "content/GameScenes.h"

#include "content/GameAssets.h"
#include "content/SampleGameScene.h"
#include "content/ShopScene.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <memory>
#include <string>

namespace content {

namespace {

/// Stands in for a scene whose content is not written yet, keeping the indices of those after it.
eng::SceneBuilder Placeholder(std::string name) {
    return
        [name](eng::World&, const eng::Scene&) { eng::Log::Info("Scene " + name + " has no content yet."); };
}

} // namespace

void RegisterGameScenes(eng::World& world) {
    // The builders share one set of templates, made on the first load of the game scene.
    auto assets = std::make_shared<std::unique_ptr<GameAssets>>();
    world.RegisterScene(kSplashScene, Placeholder(kSplashScene));
    world.RegisterScene(kHomeScene, Placeholder(kHomeScene));
    world.RegisterScene(kSampleGameScene, [assets](eng::World& w, const eng::Scene&) {
        if (!*assets) {
            *assets = std::make_unique<GameAssets>(w);
        }
        BuildSampleGameScene(w, **assets);
    });
    world.RegisterScene(kShopScene, [](eng::World& w, const eng::Scene&) { BuildShopScene(w); });
}

} // namespace content
