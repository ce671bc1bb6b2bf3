/// @file TileSet.h The road tiles: every shape in every orientation, with its skin index.
#pragma once

#include <array>

namespace content {

struct TileKind {
    int pieceIndex;            ///< index into a world skin's arrays
    const char* name;          ///< template name
    std::array<bool, 4> sides; ///< open sides: up, right, down, left
};

/// The tiles the tray offers, pieceIndex 0 to 10.
inline constexpr std::array<TileKind, 11> kTrayTiles = {{
    {0, "StraightUpDown", {true, false, true, false}},
    {1, "StraightLeftRight", {false, true, false, true}},
    {2, "BendUpRight", {true, true, false, false}},
    {3, "BendRightDown", {false, true, true, false}},
    {4, "BendDownLeft", {false, false, true, true}},
    {5, "BendLeftUp", {true, false, false, true}},
    {6, "TWithoutDown", {true, true, false, true}},
    {7, "TWithoutLeft", {true, true, true, false}},
    {8, "TWithoutUp", {false, true, true, true}},
    {9, "TWithoutRight", {true, false, true, true}},
    {10, "Cross", {true, true, true, true}},
}};

/// The start tile on cell (0, 0), open toward the board.
inline constexpr TileKind kStartTile = {11, "StartTile", {true, true, false, false}};
/// The end tile in the far corner, open back toward the board.
inline constexpr TileKind kEndTile = {12, "EndTile", {false, false, true, true}};

} // namespace content
