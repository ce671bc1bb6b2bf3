/*
 * Keeps a tile's colliders and material in step with its state. The renderer's first material is
 * stored as the unvisited look, a skin may replace the stored looks, and a visit switches the
 * renderer to the visited one.
 */
#include "Scripts/GameMechanism/RoadPiece.h"

#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"

namespace {

void EnableIfSet(const eng::Ref<eng::Collider>& collider, bool on) {
    if (collider) {
        collider->enabled = on;
    }
}

// With index 3, a list of three entries is not enough and ApplySkin leaves that part of the look
// as it was.
template <class T> bool Covers(const std::vector<T>& items, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < items.size();
}

} // namespace

void RoadPiece::OnCreate() {
    if (rend) {
        defaultMat = rend->sharedMaterial;
    }
}

void RoadPiece::UpdateColliders() {
    EnableIfSet(topCollider, HasRoad(0));
    EnableIfSet(rightCollider, HasRoad(1));
    EnableIfSet(downCollider, HasRoad(2));
    EnableIfSet(leftCollider, HasRoad(3));
}

void RoadPiece::MarkVisited() {
    isVisited = true;
    // Without a visited material the tile keeps its look, but still counts as visited.
    if (visitedMat && rend) {
        rend->sharedMaterial = visitedMat;
    }
    eng::Tweens::PunchScale(object(), eng::Vec3(0.03f), 0.3f, 1, 0.9f).SetEase(eng::Ease::OutQuad);
}

void RoadPiece::ApplySkin(const std::vector<eng::SpritePtr>& roadIcons,
                          const std::vector<MaterialPtr>& roadMaterials,
                          const std::vector<MaterialPtr>& visitedMaterials) {
    const int i = pieceIndex;
    // A template without an icon keeps none.
    if (Covers(roadIcons, i) && roadIcon) {
        roadIcon = roadIcons[static_cast<std::size_t>(i)];
    }
    if (Covers(roadMaterials, i) && rend) {
        defaultMat = roadMaterials[static_cast<std::size_t>(i)];
        // A tile already visited keeps the material it shows; only the stored default changes.
        if (!isVisited) {
            rend->sharedMaterial = defaultMat;
        }
    }
    if (Covers(visitedMaterials, i)) {
        visitedMat = visitedMaterials[static_cast<std::size_t>(i)];
    }
}
