/// @file ShopScene.h "Shop": coin balance, car and world sale cards, token packs and their popups.
#pragma once

namespace eng {
class World;
struct Scene;
} // namespace eng

class ShopManager;

namespace content {

/// Builds the shop into the scene being loaded (it is loaded on top of the home or game scene).
ShopManager& BuildShopScene(eng::World& world);

} // namespace content
