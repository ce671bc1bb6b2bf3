/*
 * Reads the stored car number on creation and passes the matching template to the board; later
 * switches take the same path through UpdateCarPrefab.
 */
#include "Scripts/UI/CarSelector.h"

#include "Scripts/GameMechanism/GridManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Preferences.h"

void CarSelector::OnCreate() {
    // The stored number is kept unchecked: with three templates a stored 7 stays in
    // selectedCarIndex, and UpdateCarPrefab then leaves the board alone.
    selectedCarIndex = eng::Engine::Current().prefs().GetInt(CarKey, 0);
    UpdateCarPrefab();
}

void CarSelector::UpdateCarPrefab() {
    GridManager* board = gridManager.get();
    if (board == nullptr || carPrefabs.empty() || selectedCarIndex < 0 ||
        static_cast<std::size_t>(selectedCarIndex) >= carPrefabs.size()) {
        return;
    }
    board->carPrefab = carPrefabs[static_cast<std::size_t>(selectedCarIndex)];
}

void CarSelector::SetCarIndex(int index) {
    if (index >= 0 && static_cast<std::size_t>(index) < carPrefabs.size()) {
        selectedCarIndex = index;
        UpdateCarPrefab();
    }
}

void CarSelector::SaveSelection() {
    eng::Preferences& prefs = eng::Engine::Current().prefs();
    prefs.SetInt(CarKey, selectedCarIndex);
    prefs.Save();
}
