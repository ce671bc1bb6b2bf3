/// @file CarSelector.h Hands the board the template of the selected car.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <vector>

namespace eng {
class Object;
}

class GridManager;

/// Acts on creation, before the board builds the level at its start. A selection outside the list
/// leaves the board the car its scene gave it.
class CarSelector : public eng::Behaviour<CarSelector> {
public:
    /// The key of the selection.
    static constexpr const char* CarKey = "SelectedCar";

    std::vector<eng::Ref<eng::Object>> carPrefabs; ///< car templates by car number, 0 the default car
    int selectedCarIndex = 0;                      ///< the car number in use
    eng::Ref<GridManager> gridManager;             ///< the board whose carPrefab is set

    void OnCreate() override;

    /// Gives the board the template of selectedCarIndex, when there is one.
    void UpdateCarPrefab();
    /// Switches to car `index` when the list has it.
    void SetCarIndex(int index);

private:
    /// Stores the selection; the item cards are the ones that write it in play.
    void SaveSelection();
};
