/*
 * Polls the placement manager's selected template each frame and, when it differs from the one
 * last drawn for, repaints the board's highlights. A repaint switches the whole frontier off, then
 * lights the cells that pass the grid's block and connection tests. The grid owns both the
 * frontier and the highlighting; the state kept here is the last template and its tile.
 */
#include "Scripts/GameMechanism/HintSystem.h"

#include "Scripts/GameMechanism/GridManager.h"
#include "Scripts/GameMechanism/PlacementManager.h"
#include "Scripts/GameMechanism/RoadPiece.h"
#include "engine/core/World.h"

#include <vector>

void HintSystem::OnCreate() {
    if (!instance) {
        instance = this;
    }
}

void HintSystem::OnStart() {
    eng::World& world = object().world();
    gridManager = world.FindObjectOfType<GridManager>();
    placementManager = world.FindObjectOfType<PlacementManager>();
}

void HintSystem::OnUpdate() {
    if (!placementManager) {
        return;
    }
    // Ref reads a destroyed template as none, so a vanished selection also counts as a change.
    if (placementManager->selectedRoad.get() != currentSelectedPrefab.get()) {
        // Stored before the redraw because UpdateHints reads this field, and so the next frame
        // finds no change.
        currentSelectedPrefab = placementManager->selectedRoad;
        UpdateHints();
    }
}

void HintSystem::UpdateHints() {
    // Runs ahead of the early returns, so dropping the selection leaves the frontier unlit.
    ClearHighlights();
    if (!currentSelectedPrefab || !gridManager) {
        return;
    }
    previewRoadPiece = currentSelectedPrefab->GetComponent<RoadPiece>();
    if (!previewRoadPiece) {
        return;
    }
    GridManager& grid = *gridManager;
    // Highlighting never changes the frontier, but walk a copy all the same.
    const std::vector<eng::Vec3> frontier = grid.validPlacementPositions;
    for (const eng::Vec3& p : frontier) {
        const eng::IVec2 cell = grid.GetGridPosition(p);
        if (!grid.IsBlockedPosition(cell.x, cell.y) &&
            grid.CheckValidConnection(cell.x, cell.y, *previewRoadPiece)) {
            grid.HighlightCell(p, true);
        }
    }
}

void HintSystem::ClearHighlights() {
    if (!gridManager) {
        return;
    }
    const std::vector<eng::Vec3> frontier = gridManager->validPlacementPositions;
    for (const eng::Vec3& p : frontier) {
        gridManager->HighlightCell(p, false);
    }
}
