/*
 * Fills a tray of buttons with randomly drawn road templates that the board can take at the
 * moment, and passes a clicked one to the placement manager. A slot number ties each button to its
 * entry in selectedRoads, so every fill discards the old buttons and resets the slots together.
 * The first fill waits for the end of a frame; RefreshSelection runs later ones, at a price in
 * shuffle tokens.
 */
#include "Scripts/GameMechanism/ObjectViewer.h"

#include "Scripts/GameMechanism/PlacementManager.h"
#include "Scripts/GameMechanism/RoadPiece.h"
#include "Scripts/LevelManager/LevelManager.h"
#include "Scripts/LevelManager/PrefKeys.h"
#include "Scripts/SoundManager/SoundManager.h"
#include "Scripts/Tutorial/TutorialManager.h"
#include "Scripts/UI/PopupController.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

#include <algorithm>

namespace {

const char* const kMissingSetup = "Assign all prefabs and UI elements in the Inspector.";
const char* const kNoPlacement = "No PlacementManager found in scene!";

void PlayButtonSound() {
    if (SoundManager::Instance) {
        SoundManager::Instance->PlaySound("ButtonSound");
    }
}

} // namespace

void ObjectViewer::OnStart() {
    StartRoutine(FirstFill());
}

eng::Routine ObjectViewer::FirstFill() {
    // By the end of the first frame every component has started and the board stands.
    co_await eng::EndOfFrame{};
    if (!HasPrefabsAndUi()) {
        eng::Log::Error(kMissingSetup);
        co_return;
    }
    UpdateSelection();
}

bool ObjectViewer::HasPrefabsAndUi() const {
    return !allRoadPrefabs.empty() && buttonPrefab && imageParent;
}

void ObjectViewer::ClearButtons() {
    if (!imageParent) {
        return;
    }
    eng::World& world = object().world();
    // Walks a copy of the child list, so the loop does not depend on what Destroy does to the
    // original.
    for (eng::Object* child : std::vector<eng::Object*>(imageParent->children())) {
        world.Destroy(*child);
    }
}

void ObjectViewer::UpdateSelection() {
    ClearButtons();
    // A negative count is clamped first, since casting it to size_t would ask for an enormous
    // array. Slots that no draw fills stay null.
    selectedRoads.assign(static_cast<std::size_t>(std::max(roadPieceCount, 0)), nullptr);

    // Nothing to draw from: say so as the first fill does, and leave the tray empty.
    if (!HasPrefabsAndUi()) {
        eng::Log::Error(kMissingSetup);
        return;
    }
    const PlacementManager* placement = object().world().FindObjectOfType<PlacementManager>();
    if (placement == nullptr) {
        eng::Log::Error(kNoPlacement);
        return;
    }
    if (roadPieceCount <= 0) {
        return;
    }

    int kept = 0;
    // Draws may repeat a template or hit one that fits nowhere, so the cap ends the loop even when
    // the board takes none. A rejected draw uses up an attempt but no slot: with three slots and
    // draws that fit, fail, fit, fit, slots 0, 1 and 2 are filled after four draws.
    for (int draw = 0; draw < kMaxDraws && kept < roadPieceCount; ++draw) {
        eng::Object* road = GetRandomRoad();
        if (road == nullptr || !placement->CanPlaceAnyRoad(road)) {
            continue;
        }
        selectedRoads[static_cast<std::size_t>(kept)] = road;
        AddButton(kept, *road);
        ++kept;
    }
    if (kept < roadPieceCount) {
        eng::Log::Warning("Not enough valid road pieces found!");
    }
}

void ObjectViewer::AddButton(int slot, const eng::Object& road) {
    eng::Object& copy = object().world().Instantiate(*buttonPrefab, imageParent.get());
    if (eng::Button* button = copy.GetComponentInChildren<eng::Button>(true)) {
        // The slot, not the template, is bound: a click picks what the slot holds when it comes.
        eng::Ref<ObjectViewer> self(this);
        // The Ref reads as none once the tray is destroyed, and the size test covers a later fill
        // with fewer slots; in both cases the click does nothing.
        button->onClick.AddListener([self, slot] {
            ObjectViewer* tray = self.get();
            if (tray != nullptr && slot < static_cast<int>(tray->selectedRoads.size())) {
                tray->SelectRoad(tray->selectedRoads[static_cast<std::size_t>(slot)].get());
            }
        });
    }
    const RoadPiece* piece = road.GetComponent<RoadPiece>();
    eng::Image* image = copy.GetComponentInChildren<eng::Image>(true);
    if (piece != nullptr && image != nullptr) {
        image->sprite = piece->roadIcon;
    }
}

eng::Object* ObjectViewer::GetRandomRoad() const {
    const int count = static_cast<int>(allRoadPrefabs.size());
    if (count == 0) {
        return nullptr;
    }
    // An unset list entry comes back as null, which UpdateSelection skips like a template that
    // does not fit.
    return allRoadPrefabs[static_cast<std::size_t>(eng::Random::SharedRange(0, count))].get();
}

void ObjectViewer::SelectRoad(eng::Object* road) {
    if (PlacementManager* placement = object().world().FindObjectOfType<PlacementManager>()) {
        placement->selectedRoad = road;
    }
    if (tutorialManager && tutorialManager->isTutorialActive) {
        tutorialManager->OnTileSelect();
    }
}

void ObjectViewer::RefreshSelection() {
    PlayButtonSound();
    LevelManager* level = LevelManager::Instance.get();
    if (level == nullptr) {
        return;
    }
    eng::Preferences& prefs = eng::Engine::Current().prefs();
    const int tokens = prefs.GetInt(PrefKeys::ShuffleTokens, 0);
    // A balance equal to the cost is enough: at a cost of 3, a balance of 2 is refused, while 3
    // pays and leaves 0. A missing key counts as 0.
    if (tokens < level->costOfTileRefresh) {
        if (insufficientPopup) {
            insufficientPopup->Show();
        } else {
            eng::Log::Warning("Insufficient balance, but no popup assigned.");
        }
        return;
    }
    // A shuffle that cannot draw at all is not charged for.
    if (!HasPrefabsAndUi() || object().world().FindObjectOfType<PlacementManager>() == nullptr) {
        // Called here for its error message and to empty the tray; it returns before drawing.
        UpdateSelection();
        return;
    }
    eng::Log::Info("Refresh Selection");
    // The new balance is stored before LoadProgress runs, so anything read from the preferences
    // there already has the cost taken off.
    prefs.SetInt(PrefKeys::ShuffleTokens, tokens - level->costOfTileRefresh);
    prefs.Save();
    UpdateSelection();
    level->LoadProgress();
}
