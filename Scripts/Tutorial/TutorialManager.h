/// @file TutorialManager.h The first-play guide, as far as the tray and placement talk to it.
#pragma once

#include "engine/core/Component.h"

/// The tray and placement tell it what the player did while isTutorialActive is set. The guide's
/// steps, texts and hand pointer are not here yet; until then the notices change nothing.
class TutorialManager : public eng::Behaviour<TutorialManager> {
public:
    bool isTutorialActive = true; ///< the guide runs; the tray and placement notify only while set
    int currentStep = 0;          ///< 0 = pick a tile, 1 = place it, other values = done

    /// The player picked a tray tile.
    void OnTileSelect() {}
    /// The player pressed the board with a tile selected and input enabled, fitted or not.
    void OnTilePlaced() {}
};
