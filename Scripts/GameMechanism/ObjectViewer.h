/// @file ObjectViewer.h The tile tray: up to three fitting tiles on offer, and the paid shuffle.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <vector>

class PopupController;
class TutorialManager;

/// Each drawing takes tile templates at random from the tile set, keeps those that fit somewhere
/// on the board now and shows one button per kept tile with its icon. A button's click selects the
/// template held in its slot at that moment.
class ObjectViewer : public eng::Behaviour<ObjectViewer> {
public:
    /// Templates drawn per drawing at most, kept or not.
    static constexpr int kMaxDraws = 20;

    int roadPieceCount = 3;                            ///< slots in the tray
    std::vector<eng::Ref<eng::Object>> allRoadPrefabs; ///< the tile set on offer, each with a RoadPiece
    eng::Ref<eng::Object> buttonPrefab;                ///< a button with an image for the icon
    eng::Ref<eng::Object> imageParent;                 ///< the buttons are made under it, in slot order
    eng::Ref<PopupController> insufficientPopup;       ///< shown when a shuffle cannot be paid; optional
    eng::Ref<TutorialManager> tutorialManager;         ///< told of every pick; optional
    std::vector<eng::Ref<eng::Object>> selectedRoads; ///< the template of each slot; empty past the kept ones

    /// Starts the first fill, which waits for the end of the first frame.
    void OnStart() override;

    /// Draws the tray anew.
    void UpdateSelection();
    /// A template from the tile set, drawn uniformly by the shared random range.
    eng::Object* GetRandomRoad() const;
    /// Makes road the placement's selected tile.
    void SelectRoad(eng::Object* road);
    /// The shuffle: redraws the tray for the shuffle price in tokens.
    void RefreshSelection();

private:
    eng::Routine FirstFill();
    /// Tile set, button template and button parent are all there.
    bool HasPrefabsAndUi() const;
    void ClearButtons();
    void AddButton(int slot, const eng::Object& road);
};
