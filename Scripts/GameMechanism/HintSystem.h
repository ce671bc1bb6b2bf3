/// @file HintSystem.h Lights the frontier cells where the selected tile fits.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class GridManager;
class PlacementManager;
class RoadPiece;

/// Draws the hints again only when the selection changes; placement and the board clear them
/// themselves when they change the board.
class HintSystem : public eng::Behaviour<HintSystem> {
public:
    /// The hint system of the current scene; claimed on creation when empty or destroyed.
    static inline eng::Ref<HintSystem> instance;

    eng::Ref<GridManager> gridManager;           ///< found by type when the scene starts
    eng::Ref<PlacementManager> placementManager; ///< found by type when the scene starts
    eng::Ref<eng::Object> currentSelectedPrefab; ///< the template the hints were last drawn for
    eng::Ref<RoadPiece> previewRoadPiece;        ///< that template's tile

    void OnCreate() override;
    void OnStart() override;
    /// The change test.
    void OnUpdate() override;

    /// Lights the frontier cells without a block tile where currentSelectedPrefab fits.
    void UpdateHints();
    /// Switches off every frontier cell.
    void ClearHighlights();
};
