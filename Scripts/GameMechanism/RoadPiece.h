/// @file RoadPiece.h The road tile: open sides, side colliders, visited mark and world skin.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"

#include <array>
#include <memory>
#include <vector>

namespace eng {
class Collider;
class Material;
class MeshRenderer;
} // namespace eng

/// On every tile template. Tiles never turn: each shape in each orientation is a template of its
/// own, so the open sides never change.
class RoadPiece : public eng::Behaviour<RoadPiece> {
public:
    using MaterialPtr = std::shared_ptr<eng::Material>;

    std::array<bool, 4> hasRoad{true, false, true, false}; ///< open sides: up, right, down, left
    eng::Ref<eng::Collider> topCollider;                   ///< enabled when side 0 is open
    eng::Ref<eng::Collider> downCollider;                  ///< enabled when side 2 is open
    eng::Ref<eng::Collider> leftCollider;                  ///< enabled when side 3 is open
    eng::Ref<eng::Collider> rightCollider;                 ///< enabled when side 1 is open
    int pieceIndex = 0;                                    ///< index into a world skin's arrays
    eng::SpritePtr roadIcon;                               ///< stands for the tile on its tray button
    eng::Ref<eng::MeshRenderer> rend;                      ///< the tile's renderer
    MaterialPtr defaultMat;                                ///< look while not visited
    MaterialPtr visitedMat;                                ///< look once the car has left it; may be empty
    bool isVisited = false;                                ///< set once the car has left the tile

    void OnCreate() override;
    void OnStart() override { UpdateColliders(); }

    /// Switches each side collider that is set on exactly when its side is open.
    void UpdateColliders();
    /// Whether side dirIndex is open; false for any index outside 0..3.
    bool HasRoad(int dirIndex) const { return dirIndex >= 0 && dirIndex < 4 && hasRoad[dirIndex]; }
    /// Marks the tile as driven over and punches its scale.
    void MarkVisited();

    /// Takes this tile's icon and materials from a world skin: any record with the arrays
    /// roadIcons, roadMaterials and visitedMaterials, indexed by pieceIndex.
    template <class Config> void ApplyEnvironment(const Config& config) {
        ApplySkin(config.roadIcons, config.roadMaterials, config.visitedMaterials);
    }
    /// Each array applies only when it is long enough for pieceIndex.
    void ApplySkin(const std::vector<eng::SpritePtr>& roadIcons,
                   const std::vector<MaterialPtr>& roadMaterials,
                   const std::vector<MaterialPtr>& visitedMaterials);
};
