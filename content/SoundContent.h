/// @file SoundContent.h The sound service of the game with its sound list.
#pragma once

#include "Scripts/SoundManager/SoundManager.h"

#include <filesystem>
#include <vector>

namespace eng {
class World;
}

namespace content {

/// Every title the game plays, with the generated clip of the same name. Only the music loops.
class SoundContent {
public:
    /// Makes the object "SoundManager" with the full sound list in the scene being built. It
    /// survives scene loads; a later copy removes itself on creation.
    static SoundManager& Build(eng::World& world);

    /// The sound list, read once from the generated assets' manifest (clip lengths come from there).
    static const std::vector<SoundManager::SoundEntry>& SoundList();

    /// Where the generated sounds, sprites and manifest.json are.
    static std::filesystem::path AssetDirectory();
};

} // namespace content
