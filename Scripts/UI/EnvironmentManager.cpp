/*
 * Dresses the scene in the world stored in the preferences: the saved number picks a skin, and its
 * materials go into the renderers, the tile templates and the splash. Parts that the skin or the
 * scene leaves unset are passed over one by one, so a partial skin leaves the rest with its
 * present look. The hint colour lookup stands apart and does not use the skin list.
 */
#include "Scripts/UI/EnvironmentManager.h"

#include "Scripts/GameMechanism/RoadPiece.h"
#include "Scripts/LevelManager/PrefKeys.h"
#include "Scripts/SoundManager/WaterSplash.h"
#include "engine/core/Engine.h"
#include "engine/core/Preferences.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"

void EnvironmentManager::OnCreate() {
    Instance = this;
    // Read before ApplyEnvironment, which takes the index from this field; with nothing stored,
    // world 0 is used.
    environmentIndex = eng::Engine::Current().prefs().GetInt(PrefKeys::SelectedWorld, 0);
    ApplyEnvironment();
}

namespace {

void Dress(const std::vector<eng::Ref<eng::MeshRenderer>>& renderers,
           const EnvironmentConfig::MaterialPtr& material) {
    if (!material) {
        return;
    }
    for (const eng::Ref<eng::MeshRenderer>& r : renderers) {
        if (r) {
            r->sharedMaterial = material;
        }
    }
}

} // namespace

void EnvironmentManager::ApplyEnvironment() {
    // The number comes from the preferences and may not fit the list: with three skins, 3 or -1
    // changes nothing.
    if (environmentIndex < 0 || static_cast<std::size_t>(environmentIndex) >= environments.size()) {
        return;
    }
    const EnvironmentConfigPtr& config = environments[static_cast<std::size_t>(environmentIndex)];
    if (!config) {
        return;
    }
    for (const eng::Ref<RoadPiece>& piece : roadPieces) {
        if (RoadPiece* p = piece.get()) {
            p->ApplyEnvironment(*config);
        }
    }
    if (environmentRenderer && config->environmentMaterials) {
        environmentRenderer->sharedMaterial = config->environmentMaterials;
    }
    Dress(treeRenderers, config->treeMaterials);
    Dress(pebbleRenderers, config->pebbleMaterials);
    if (cellRenderer && config->cellMaterials) {
        cellRenderer->sharedMaterial = config->cellMaterials;
    }
    // Surface and clear colour come from the same material, so they change together or not at all.
    if (config->waterMaterials) {
        if (waterRenderer) {
            waterRenderer->sharedMaterial = config->waterMaterials;
        }
        // The surface covers only the island's surroundings; the rest of the view is clear colour.
        if (waterCamera) {
            waterCamera->clearColor = config->waterMaterials->color;
        }
    }
    if (waterSplash) {
        waterSplash->ApplyEnvironment(*config);
    }
}

// Writes colour on success only: for world 4 the caller's value stays untouched.
bool EnvironmentManager::HintColorOf(int world, eng::Vec4& colour) const {
    switch (world) {
    case 0:
        colour = greenIslandHintColor;
        return true;
    case 1:
        colour = desertHintColor;
        return true;
    case 2:
        colour = frozenIslandHintColor;
        return true;
    case 3:
        colour = volcanoHintColor;
        return true;
    default:
        return false;
    }
}
