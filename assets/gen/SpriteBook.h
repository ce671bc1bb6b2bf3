/// @file SpriteBook.h The game's sprites, drawn from shapes in a flat style.
#pragma once

#include "Canvas.h"

#include <string>
#include <vector>

namespace assetgen {

struct Sprite {
    std::string name;
    Canvas image;
};

class SpriteBook {
public:
    /// Every sprite, in a fixed order.
    static std::vector<Sprite> MakeAll();

    /// Road tile icon, the tile as the board camera shows it once laid: a diamond with board up toward
    /// the top left. Open sides follow the tile set (up, right, down, left).
    static Canvas Tile(int pieceIndex);
    static Canvas Coin();
    static Canvas ShuffleToken();
    static Canvas SlowDownToken();
    static Canvas FastForwardIcon();
    static Canvas PauseIcon();
    static Canvas SettingsIcon();
    static Canvas ShopIcon();
    static Canvas Car(int index);
    static Canvas World(int index);
    static Canvas Lock();
    static Canvas Checkmark();
    static Canvas HandPointer();
    /// Button faces: 0 white (for tinting), 1 green, 2 orange.
    static Canvas Button(int style);
    /// A settings switch: knob right and "ON" on green when on, knob left and "OFF" on grey when off.
    static Canvas Toggle(bool on);
    static Canvas Panel();
    static Canvas Nameplate();
    static Canvas Glow();
    static Canvas White();
    static Canvas Highlight();
};

} // namespace assetgen
