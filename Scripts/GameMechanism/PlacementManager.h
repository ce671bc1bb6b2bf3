/// @file PlacementManager.h Tap-to-place: a press on the board drops the selected tile onto its cell.
#pragma once

#include "Scripts/GameMechanism/GridManager.h"
#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/physics/Physics.h"

#include <cstdint>

namespace eng {
class Camera;
}

class TutorialManager;

/// Casts every press through the board camera, snaps the hit to a cell and, when the selected tile
/// fits there, drops a copy in and registers it with the board 0.2 s later. One tap's tile at a
/// time: while a drop is pending, further taps lay nothing.
class PlacementManager : public eng::Behaviour<PlacementManager> {
public:
    /// The placement of the current scene; claimed on creation when empty or destroyed.
    static inline eng::Ref<PlacementManager> instance;

    eng::Ref<eng::Object> selectedRoad;                     ///< the picked tile template, or none
    eng::Ref<GridManager> gridManager;                      ///< the board
    eng::Ref<eng::Camera> gridCamera;                       ///< presses are cast through it
    std::uint32_t gridLayerMask = eng::Physics::kAllLayers; ///< layers of the board's cell colliders
    GridManager::PositionSet
        tilePlacedPosition;                     ///< cell + one unit up of every tile dropped, from its tap on
    eng::Ref<TutorialManager> tutorialManager;  ///< told of every handled tap; may be absent
    eng::Ref<eng::Object> gridManagerTransform; ///< the board root; laid tiles hang under it

    /// Longest ray a press is cast along, world units.
    static constexpr float kRayLength = 100.0f;
    /// Seconds of the drop, which is also the wait before registration.
    static constexpr float kDropSeconds = 0.2f;
    /// Seconds of the grow from zero to the template's scale.
    static constexpr float kGrowSeconds = 0.12f;

    void OnCreate() override;
    void OnStart() override;
    /// The press check.
    void OnUpdate() override;

    /// A placement attempt at a world point.
    void PlaceObject(const eng::Vec3& worldPosition);
    /// The centre of the cell under a world point, at height 0.
    eng::Vec3 SnapToGrid(const eng::Vec3& position) const;
    /// Whether the selected tile may be laid on a snapped cell position.
    bool CanPlaceObject(const eng::Vec3& position) const;
    /// Whether a tile template fits at least one frontier cell; the tray's fit test.
    bool CanPlaceAnyRoad(const eng::Object* roadPrefab) const;
    /// Registers one dropped tile once its drop is over.
    eng::Routine FinalizePlacementAfterDelay(eng::Ref<eng::Object> newRoad, eng::Vec3 snappedPosition, int x,
                                             int y, float delay);
    /// Swaps the slow-down and shuffle buttons for fast-forward once the road reaches the end.
    void GameOver();

    void SelectObject(eng::Object* roadObject) { selectedRoad = roadObject; }
    eng::Object* GetSelectedRoadPrefab() const { return selectedRoad.get(); }

    /// A tapped tile is still dropping and not yet registered.
    bool IsPlacementPending() const { return !_pendingPlacement.done(); }

private:
    void DropSelectedRoad(const eng::Vec3& snappedPosition);
    bool Fits(const RoadPiece& road, const eng::Vec3& position) const;

    eng::RoutineHandle _pendingPlacement; ///< the registration of the tile now dropping
};
