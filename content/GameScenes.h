/// @file GameScenes.h Registers the game's scenes with a world, in the order of their indices.
#pragma once

namespace eng {
class World;
}

namespace content {

inline constexpr const char* kSplashScene = "SplashScene";         ///< index 0
inline constexpr const char* kHomeScene = "HomeScene";             ///< index 1
inline constexpr const char* kSampleGameScene = "SampleGameScene"; ///< index 2
inline constexpr const char* kShopScene = "Shop";                  ///< index 3

/// Adds the four scenes; their indices are the order above. The templates of the game scene are
/// made once for the world, on its first load, and kept for every later load.
void RegisterGameScenes(eng::World& world);

} // namespace content
