/*
 * Turns image files into GL textures and keeps each result in a map under the path it was asked
 * for. A sprite lookup picks a path and goes through the file lookup, which decodes, converts to
 * RGBA, packs the rows and uploads. A failed load stores a copy of the shared white texture
 * instead, so several entries may carry the same GL name. Creating, uploading and deleting
 * textures need a current GL context.
 */
#include "engine/backend/sdl/TextureCache.h"

#include "engine/backend/sdl/GlApi.h"
#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <vector>

namespace eng {

// Leaves the new texture bound to GL_TEXTURE_2D. RGBA8 rows are a multiple of four bytes long, so
// an unpack alignment of 4 adds no padding between tightly packed rows.
unsigned UploadRgba(const void* pixels, IVec2 size) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return id;
}

TextureCache::TextureCache(std::filesystem::path assetDirectory)
    : assetDirectory_(std::move(assetDirectory)) {}

TextureCache::~TextureCache() {
    for (auto& [path, tex] : textures_) {
        // Entries of failed loads share the white texture's name, which is deleted once after the
        // loop.
        if (tex.id != 0 && tex.id != white_.id) {
            glDeleteTextures(1, &tex.id);
        }
    }
    if (white_.id != 0) {
        glDeleteTextures(1, &white_.id);
    }
}

// Made on first use, so constructing the cache makes no GL call.
const GlTexture& TextureCache::White() {
    if (white_.id == 0) {
        const std::uint32_t pixel = 0xFFFFFFFFu;
        white_ = GlTexture{UploadRgba(&pixel, IVec2(1)), IVec2(1)};
    }
    return white_;
}

std::filesystem::path TextureCache::Resolve(const std::string& path) const {
    std::filesystem::path p(path);
    return p.is_absolute() ? p : assetDirectory_ / p;
}

const GlTexture& TextureCache::Get(const Sprite* sprite) {
    if (sprite == nullptr) {
        return White();
    }
    if (!sprite->path.empty()) {
        return GetFile(sprite->path);
    }
    if (!sprite->generatedId.empty()) {
        // Pictures drawn by code come out of the asset generator under their id.
        return GetFile("sprites/" + sprite->generatedId + ".png");
    }
    return White();
}

// The key is the path as given, so a relative and an absolute spelling of one file are loaded
// separately. Returned references stay valid as the map grows, because unordered_map does not move
// its elements.
const GlTexture& TextureCache::GetFile(const std::string& path) {
    auto it = textures_.find(path);
    if (it != textures_.end()) {
        return it->second;
    }
    const std::filesystem::path file = Resolve(path);
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    if (loaded == nullptr) {
        Log::Warning("Sprite not found: " + file.string());
        // Storing the failure means later requests for this path neither touch the disk nor warn
        // again.
        return textures_.emplace(path, White()).first->second;
    }
    // RGBA32 means the bytes R, G, B, A in memory on any endianness, which is what the upload
    // expects.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (rgba == nullptr) {
        Log::Warning("Sprite unreadable: " + file.string());
        return textures_.emplace(path, White()).first->second;
    }
    // Rows may be padded; repack them tightly for the upload.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(rgba->w) * rgba->h * 4);
    for (int y = 0; y < rgba->h; ++y) {
        // With a width of 3 and a pitch of 16, row 1 is read from byte 16 and written to byte 12.
        std::memcpy(&pixels[static_cast<std::size_t>(y) * rgba->w * 4],
                    static_cast<const std::uint8_t*>(rgba->pixels) +
                        static_cast<std::size_t>(y) * rgba->pitch,
                    static_cast<std::size_t>(rgba->w) * 4);
    }
    const IVec2 size(rgba->w, rgba->h);
    SDL_FreeSurface(rgba);
    return textures_.emplace(path, GlTexture{UploadRgba(pixels.data(), size), size}).first->second;
}

} // namespace eng
