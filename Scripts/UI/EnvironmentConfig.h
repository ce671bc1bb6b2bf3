/// @file EnvironmentConfig.h A world skin: the look of the tiles, the scenery and the splash.
#pragma once

#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"

#include <memory>
#include <vector>

namespace eng {
class Object;
}

/// Authored once per world. The three arrays are indexed by a tile's pieceIndex, so each needs an
/// entry for every tile kind (13: the eleven tray tiles, the start and the end tile).
struct EnvironmentConfig {
    using MaterialPtr = std::shared_ptr<eng::Material>;

    std::vector<eng::SpritePtr> roadIcons;     ///< tray icon of each tile kind
    std::vector<MaterialPtr> visitedMaterials; ///< each tile kind once the car has driven over it
    std::vector<MaterialPtr> roadMaterials;    ///< each tile kind before that
    MaterialPtr environmentMaterials;          ///< the scenery around the board; may be unset
    MaterialPtr cellMaterials;                 ///< the board's cell slabs; may be unset
    MaterialPtr waterMaterials;                ///< the water around the island; may be unset
    MaterialPtr treeMaterials;                 ///< the crowns of the island's trees; may be unset
    MaterialPtr pebbleMaterials;               ///< the island's pebbles; may be unset
    eng::Ref<eng::Object> splashPrefabs;       ///< the splash template; may be unset
};

using EnvironmentConfigPtr = std::shared_ptr<const EnvironmentConfig>;
