/*
 * Turns a press on the board into a laid tile in two stages. The press is cast to a point, snapped
 * to a cell and tested against the frontier, the blocked cells and the tile's connections; if it
 * passes, a copy starts to drop at once. A routine then waits for the drop to end and registers
 * the copy with the board. In between, tilePlacedPosition holds the tile but the board does not,
 * and the pending routine keeps further tiles out. The routine ends by clearing the selection and
 * redrawing the tray.
 */
#include "Scripts/GameMechanism/PlacementManager.h"

#include "Scripts/GameMechanism/HintSystem.h"
#include "Scripts/GameMechanism/ObjectViewer.h"
#include "Scripts/GameMechanism/RoadPiece.h"
#include "Scripts/LevelManager/LevelManager.h"
#include "Scripts/SoundManager/SoundManager.h"
#include "Scripts/Tutorial/TutorialManager.h"
#include "engine/core/Input.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"

#include <algorithm>

using eng::IVec2;
using eng::Vec3;

void PlacementManager::OnCreate() {
    if (!instance) {
        instance = this;
    }
}

void PlacementManager::OnStart() {
    // LevelManager sets its Instance in OnCreate, so it is read here and not in this class's own
    // OnCreate. Without a level manager the root already set stays in use.
    if (LevelManager::Instance) {
        gridManagerTransform = LevelManager::Instance->gridManager;
    }
}

void PlacementManager::OnUpdate() {
    const eng::Input& input = eng::Input::Get();
    if (!input.PointerPressedThisFrame() || !gridCamera) {
        return;
    }
    // No test against the interface: a press on a button over the board is cast like any other.
    const eng::Ray ray = gridCamera->ScreenPointToRay(input.PointerPosition());
    if (auto hit = eng::Physics::Get().Raycast(ray, kRayLength, gridLayerMask)) {
        PlaceObject(hit->point);
    }
}

void PlacementManager::PlaceObject(const Vec3& worldPosition) {
    const LevelManager* level = LevelManager::Instance.get();
    if (!selectedRoad || !gridManager || (level != nullptr && level->isPlayerInputDisabled)) {
        return;
    }
    const Vec3 snapped = SnapToGrid(worldPosition);
    // The pending test is needed because the cell stays in the frontier, and the template stays
    // selected, until the drop is registered. Without it a quick second tap could lay a second
    // tile on the same cell.
    if (!IsPlacementPending() && CanPlaceObject(snapped)) {
        DropSelectedRoad(snapped);
    }
    // Reached also by a tap that laid nothing, but not by one that returned early above.
    if (tutorialManager && tutorialManager->isTutorialActive) {
        tutorialManager->OnTilePlaced();
    }
}

void PlacementManager::DropSelectedRoad(const Vec3& snapped) {
    if (HintSystem::instance) {
        HintSystem::instance->ClearHighlights();
    }
    if (SoundManager::Instance) {
        SoundManager::Instance->PlaySound("TilePlacementSound");
    }
    const IVec2 cell = gridManager->GetGridPosition(snapped);
    // This point is both the start of the drop and the key kept in tilePlacedPosition.
    // FinalizePlacementAfterDelay builds it again from the snapped position to erase it, so the
    // offset must be the same in both places.
    const Vec3 above = snapped + Vec3(0.0f, 1.0f, 0.0f);
    eng::Object& copy =
        object().world().Instantiate(*selectedRoad, above, eng::IdentityQuat(), gridManagerTransform.get());
    // The car's crash test must see the tile from the tap on, before the board knows it.
    tilePlacedPosition.insert(above);

    eng::Tweens::Move(copy, snapped, kDropSeconds).SetEase(eng::Ease::OutBack);
    // The target scale comes from the template, since the copy's own is set to zero on the next
    // line.
    const Vec3 scale = selectedRoad->transform().localScale;
    copy.transform().localScale = Vec3(0.0f);
    eng::Tweens::Scale(copy, scale, kGrowSeconds).SetEase(eng::Ease::OutBack);

    // From here on IsPlacementPending is true until the routine has finished.
    _pendingPlacement =
        StartRoutine(FinalizePlacementAfterDelay(&copy, snapped, cell.x, cell.y, kDropSeconds));
}

Vec3 PlacementManager::SnapToGrid(const Vec3& position) const {
    const float size = gridManager ? gridManager->cellSize : 1.0f;
    // Rounds to the nearest cell index, with halves going to the even one. With a cell size of 2,
    // x = 3.2 gives 1.6, index 2 and centre 4; x = 5 gives 2.5, index 2 and again centre 4.
    const float x = static_cast<float>(eng::RoundHalfEven(position.x / size));
    const float z = static_cast<float>(eng::RoundHalfEven(position.z / size));
    return Vec3(x * size, 0.0f, z * size);
}

// Leaves the board check and the frontier test to the caller: CanPlaceAnyRoad makes sure of
// gridManager and passes in frontier positions only.
bool PlacementManager::Fits(const RoadPiece& road, const Vec3& position) const {
    const IVec2 cell = gridManager->GetGridPosition(position);
    return !gridManager->IsBlockedPosition(cell.x, cell.y) &&
           gridManager->CheckValidConnection(cell.x, cell.y, road);
}

bool PlacementManager::CanPlaceObject(const Vec3& position) const {
    if (!gridManager) {
        return false;
    }
    const auto& frontier = gridManager->validPlacementPositions;
    // Positions are compared with ==, so the argument must come from SnapToGrid; a raw hit point
    // would hardly ever match.
    if (std::find(frontier.begin(), frontier.end(), position) == frontier.end()) {
        return false;
    }
    const IVec2 cell = gridManager->GetGridPosition(position);
    if (gridManager->IsBlockedPosition(cell.x, cell.y)) {
        return false;
    }
    const RoadPiece* road = selectedRoad ? selectedRoad->GetComponent<RoadPiece>() : nullptr;
    return road != nullptr && gridManager->CheckValidConnection(cell.x, cell.y, *road);
}

bool PlacementManager::CanPlaceAnyRoad(const eng::Object* roadPrefab) const {
    const RoadPiece* road = roadPrefab ? roadPrefab->GetComponent<RoadPiece>() : nullptr;
    if (road == nullptr || !gridManager) {
        return false;
    }
    const auto& frontier = gridManager->validPlacementPositions;
    // Stops at the first cell that fits. An empty frontier gives false, so no template fits then.
    return std::any_of(frontier.begin(), frontier.end(), [&](const Vec3& p) { return Fits(*road, p); });
}

// The arguments are taken by value because the routine outlives the call that starts it. The Ref
// lets it notice a copy destroyed during the wait.
eng::Routine PlacementManager::FinalizePlacementAfterDelay(eng::Ref<eng::Object> newRoad,
                                                           Vec3 snappedPosition, int x, int y, float delay) {
    co_await eng::WaitSeconds{delay};

    if (GridManager* grid = gridManager.get()) {
        RoadPiece* road = newRoad ? newRoad->GetComponent<RoadPiece>() : nullptr;
        bool registered = false;
        if (road != nullptr) {
            grid->PlaceRoad(x, y, *road);
            // Asks the board what now stands on the cell, rather than taking it for granted that
            // PlaceRoad accepted the tile.
            registered = grid->GetNextRoad(IVec2(x, y)) == road;
        }
        auto& frontier = grid->validPlacementPositions;
        // The cell leaves the frontier whether or not the tile was registered, and before
        // UpdateValidPositions works on the list.
        frontier.erase(std::remove(frontier.begin(), frontier.end(), snappedPosition), frontier.end());
        grid->UpdateValidPositions(x, y);

        if (!registered) {
            // Leave no tile on the board that the board does not know; the crash test keeps the
            // position only while a registered tile stands there.
            if (eng::Object* copy = newRoad.get()) {
                object().world().Destroy(*copy);
            }
            if (grid->GetNextRoad(IVec2(x, y)) == nullptr) {
                tilePlacedPosition.erase(snappedPosition + Vec3(0.0f, 1.0f, 0.0f));
            }
        }
        if (grid->HasConnectedToEnd(IVec2(x, y))) {
            GameOver();
        }
    }

    // Runs even when the board is gone. A pick made during the drop is cleared as well, as the
    // tray is about to be redrawn.
    selectedRoad = nullptr;
    // A tray whose canvas a pause hid in the meantime is drawn all the same, so it shows the board
    // as it is when it comes back.
    if (ObjectViewer* tray = object().world().FindObjectOfType<ObjectViewer>(true)) {
        tray->UpdateSelection();
    }
}

void PlacementManager::GameOver() {
    LevelManager* level = LevelManager::Instance.get();
    if (level == nullptr) {
        return;
    }
    // LevelManager::AssignUITextReferences sets these three buttons back when a scene is loaded.
    if (level->carFastForwardBtn) {
        level->carFastForwardBtn->SetActive(true);
    }
    if (level->carControllerButton) {
        level->carControllerButton->object().SetActive(false);
    }
    if (level->tileRefreshButton) {
        level->tileRefreshButton->object().SetActive(false);
    }
}
