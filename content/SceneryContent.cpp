/*
 * Dresses the island with trees and pebbles in two steps that share only the name of a root
 * object. Build makes that root and hangs one template instance under it for each row of a fixed
 * table. AddTo finds the root again by name and sorts its children into the environment's two
 * renderer lists, telling trees from pebbles by their parts and not by the table. Build has to run
 * first on the same world, as AddTo adds nothing when it finds no root.
 */
#include "content/SceneryContent.h"

#include "Scripts/UI/EnvironmentManager.h"
#include "content/GameAssets.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"

#include <array>

namespace content {

namespace {

struct Prop {
    bool tree;        ///< a tree, else a pebble
    eng::Vec2 ground; ///< world x and z
    float scale;
    float turn; ///< degrees about the vertical
};

// The largest board covers x and z from -0.5 to 8.5; the island reaches 1 unit further each way.
// Hand-placed, so every level shows the same island.
constexpr std::array<Prop, 22> kProps = {{
    {true, {-1.05f, -0.95f}, 1.0f, 0.0f}, {true, {-1.1f, 1.3f}, 0.85f, 40.0f},
    {false, {-0.95f, 2.4f}, 1.0f, 10.0f}, {true, {-1.0f, 3.6f}, 1.1f, 75.0f},
    {true, {-1.1f, 5.9f}, 0.9f, 20.0f},   {false, {-1.0f, 7.1f}, 0.8f, 60.0f},
    {true, {-1.05f, 8.6f}, 1.0f, 5.0f},   {true, {1.2f, -1.1f}, 0.9f, 30.0f},
    {false, {2.5f, -0.95f}, 0.9f, 80.0f}, {true, {3.7f, -1.05f}, 1.05f, 15.0f},
    {true, {6.0f, -1.1f}, 0.85f, 50.0f},  {false, {7.2f, -1.0f}, 1.1f, 25.0f},
    {true, {8.7f, -1.05f}, 1.0f, 65.0f},  {true, {9.1f, 1.0f}, 0.9f, 35.0f},
    {true, {9.05f, 3.4f}, 1.1f, 0.0f},    {false, {9.0f, 4.6f}, 0.9f, 45.0f},
    {true, {9.1f, 6.3f}, 0.95f, 70.0f},   {true, {9.0f, 9.0f}, 1.0f, 10.0f},
    {true, {0.4f, 9.1f}, 1.0f, 55.0f},    {false, {2.2f, 9.0f}, 1.0f, 5.0f},
    {true, {3.9f, 9.05f}, 0.9f, 30.0f},   {true, {6.8f, 9.1f}, 1.05f, 85.0f},
}};

constexpr const char* kRootName = "Scenery";
constexpr const char* kCrownName = "Crown"; ///< the tree template's leafy part

} // namespace

void SceneryContent::Build(eng::World& world, const GameAssets& assets) {
    // With either template missing no root is made, so AddTo later leaves the lists as they were.
    if (!assets.tree || !assets.pebble) {
        return;
    }
    eng::Object& root = world.CreateObject(kRootName);
    for (const Prop& prop : kProps) {
        // The second ground number is world z: the row {1.2, -1.1} lands at x 1.2, y -0.2, z -1.1.
        eng::Object& o = world.Instantiate(prop.tree ? *assets.tree : *assets.pebble,
                                           eng::Vec3(prop.ground.x, -0.2f, prop.ground.y),
                                           eng::Euler(0.0f, prop.turn, 0.0f), &root);
        o.transform().localScale = eng::Vec3(prop.scale);
    }
}

void SceneryContent::AddTo(EnvironmentManager& environment, const eng::World& world) {
    const eng::Object* root = world.Find(kRootName);
    if (root == nullptr) {
        return;
    }
    for (const eng::Object* prop : root->children()) {
        // A tree hands over its crown's renderer, not its own; a tree template without a child of
        // this name would be listed as a pebble.
        if (const eng::Object* crown = prop->Find(kCrownName)) {
            environment.treeRenderers.push_back(crown->GetComponent<eng::MeshRenderer>());
        } else {
            environment.pebbleRenderers.push_back(prop->GetComponent<eng::MeshRenderer>());
        }
    }
}

} // namespace content
