/// @file EnvironmentManager.h Applies the selected world to the game scene and holds the hint colours.
#pragma once

#include "Scripts/UI/EnvironmentConfig.h"
#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Ref.h"

#include <vector>

namespace eng {
class Camera;
class MeshRenderer;
} // namespace eng

class RoadPiece;
class WaterSplash;

/// Acts on creation, before any start, so the board builds from templates that already wear the
/// world. The skin is written into the templates themselves and stays there for later loads.
class EnvironmentManager : public eng::Behaviour<EnvironmentManager> {
public:
    /// The most recently created manager; never cleared.
    static inline eng::Ref<EnvironmentManager> Instance;

    int environmentIndex = 0;                        ///< the world number in use
    std::vector<EnvironmentConfigPtr> environments;  ///< skins by world number; entries may be absent
    std::vector<eng::Ref<RoadPiece>> roadPieces;     ///< the tile templates to skin
    eng::Ref<eng::MeshRenderer> environmentRenderer; ///< the scenery around the board
    eng::Ref<eng::MeshRenderer> cellRenderer;        ///< the slab of the cell template
    eng::Ref<eng::MeshRenderer> waterRenderer;       ///< the water surface
    eng::Ref<eng::Camera> waterCamera;               ///< clears to the water's colour beyond the surface
    eng::Ref<WaterSplash> waterSplash;               ///< the water trigger
    eng::Vec4 greenIslandHintColor{0.0f};            ///< hint colour of world 0
    eng::Vec4 desertHintColor{0.0f};                 ///< hint colour of world 1
    eng::Vec4 frozenIslandHintColor{0.0f};           ///< hint colour of world 2
    eng::Vec4 volcanoHintColor{0.0f};                ///< hint colour of world 3
    /// The scenery on the island: the crowns of its trees and its pebbles.
    std::vector<eng::Ref<eng::MeshRenderer>> treeRenderers;
    std::vector<eng::Ref<eng::MeshRenderer>> pebbleRenderers;

    /// Takes Instance, reads "SelectedWorld" and applies it.
    void OnCreate() override;

    /// Skins the tiles, the scenery with its trees and pebbles, the cells, the water and the splash with
    /// environments[environmentIndex]; nothing is applied when the index is outside the list or its
    /// entry is absent.
    void ApplyEnvironment();

    /// The hint colour of world 0..3; false for any other number.
    bool HintColorOf(int world, eng::Vec4& colour) const;
};
