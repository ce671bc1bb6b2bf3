/// @file TextureCache.h GL textures of sprite files, loaded once through SDL_image.
#pragma once

#include "engine/core/MathTypes.h"
#include "engine/render/Sprite.h"

#include <filesystem>
#include <string>
#include <unordered_map>

namespace eng {

struct GlTexture {
    unsigned id = 0; ///< GL name; 0 = none
    IVec2 size{0};   ///< pixels
};

class TextureCache {
public:
    explicit TextureCache(std::filesystem::path assetDirectory);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    /// The sprite's picture; a 1x1 white texture (tinted by the caller) when it cannot be loaded.
    const GlTexture& Get(const Sprite* sprite);
    /// A file relative to the asset directory, or absolute.
    const GlTexture& GetFile(const std::string& path);
    const GlTexture& White();

    std::size_t size() const { return textures_.size(); }

private:
    std::filesystem::path Resolve(const std::string& path) const;

    std::filesystem::path assetDirectory_;
    std::unordered_map<std::string, GlTexture> textures_; ///< by path; failures stored as White
    GlTexture white_;
};

/// Uploads RGBA8 rows (top row first) as a linear-filtered, edge-clamped texture.
unsigned UploadRgba(const void* pixels, IVec2 size);

} // namespace eng
