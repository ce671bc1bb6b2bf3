/// @file Look.h Colours and layers of the game scene's default world (the green island).
#pragma once

#include "engine/core/MathTypes.h"

namespace content::look {

/// Layer of the board cells: the tap ray is cast against this layer only.
inline constexpr int kBoardLayer = 8;

// Board.
inline const eng::Vec4 kGround{0.36f, 0.66f, 0.29f, 1.0f};   ///< grass green island
inline const eng::Vec4 kCell{0.62f, 0.85f, 0.48f, 1.0f};     ///< light green slabs
inline const eng::Vec4 kCellLine{0.30f, 0.55f, 0.25f, 1.0f}; ///< thin outline of a cell
inline const eng::Vec4 kWater{0.20f, 0.50f, 0.85f, 1.0f};    ///< blue water around and below
inline const eng::Vec4 kHint{1.00f, 0.86f, 0.20f, 1.0f};     ///< yellow placement hint

// Scenery on the island around the board.
inline const eng::Vec4 kTrunk{0.45f, 0.30f, 0.18f, 1.0f};
inline const eng::Vec4 kLeaves{0.18f, 0.48f, 0.22f, 1.0f};
inline const eng::Vec4 kPebble{0.60f, 0.58f, 0.54f, 1.0f};

// Tiles.
inline const eng::Vec4 kAsphalt{0.27f, 0.28f, 0.31f, 1.0f};
inline const eng::Vec4 kAsphaltVisited{0.15f, 0.16f, 0.18f, 1.0f}; ///< driven-over tiles darken
inline const eng::Vec4 kLane{0.95f, 0.95f, 0.88f, 1.0f};
inline const eng::Vec4 kChequerDark{0.08f, 0.08f, 0.08f, 1.0f}; ///< start line
inline const eng::Vec4 kFlag{0.90f, 0.15f, 0.15f, 1.0f};        ///< end flag
inline const eng::Vec4 kFlagPole{0.85f, 0.85f, 0.85f, 1.0f};

// Pieces on the board.
inline const eng::Vec4 kCoin{1.00f, 0.78f, 0.15f, 1.0f};    ///< gold disc
inline const eng::Vec4 kBoulder{0.50f, 0.47f, 0.44f, 1.0f}; ///< block tile

// The default car.
inline const eng::Vec4 kCarBody{0.90f, 0.20f, 0.20f, 1.0f};
inline const eng::Vec4 kCarCabin{0.80f, 0.90f, 0.97f, 1.0f};
inline const eng::Vec4 kWheel{0.10f, 0.10f, 0.10f, 1.0f};

// Interface.
inline const eng::Vec4 kDim{0.0f, 0.0f, 0.0f, 0.6f}; ///< behind popups
inline const eng::Vec4 kHudText{1.0f, 1.0f, 1.0f, 1.0f};
inline const eng::Vec4 kPanelText{0.25f, 0.18f, 0.10f, 1.0f};

} // namespace content::look
