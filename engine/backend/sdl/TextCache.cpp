#include "engine/backend/sdl/TextCache.h"

#include "engine/backend/sdl/GlApi.h"
#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace eng {

namespace {
// Text unused for this many frames is dropped; labels that change every frame (counters) would
// otherwise pile up.
constexpr std::uint64_t kKeepFrames = 90;
} // namespace

TextCache::TextCache(std::filesystem::path fontDirectory) : fontDirectory_(std::move(fontDirectory)) {
    if (TTF_WasInit() == 0) {
        TTF_Init();
    }
}

TextCache::~TextCache() {
    for (auto& [key, e] : entries_) {
        if (e.texture.id != 0) {
            glDeleteTextures(1, &e.texture.id);
        }
    }
    for (auto& [key, f] : fonts_) {
        if (f != nullptr) {
            TTF_CloseFont(f);
        }
    }
    TTF_Quit();
}

TTF_Font* TextCache::Font(int pixelSize, bool bold) {
    const auto key = std::make_pair(pixelSize, bold);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) {
        return it->second;
    }
    const auto file = fontDirectory_ / (bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
    TTF_Font* font = TTF_OpenFont(file.string().c_str(), pixelSize);
    if (font == nullptr && !warned_) {
        warned_ = true;
        Log::Warning("Font not found: " + file.string());
    }
    fonts_.emplace(key, font);
    return font;
}

const GlTexture& TextCache::Get(const std::string& text, int pixelSize, bool bold, int wrapWidth) {
    if (text.empty() || pixelSize <= 0) {
        return empty_;
    }
    pixelSize = std::clamp(pixelSize, 4, 512);
    TTF_Font* font = Font(pixelSize, bold);
    if (font == nullptr) {
        return empty_;
    }
    // Only text that would overflow its rect, or that breaks lines itself, is wrapped.
    int w = 0;
    int h = 0;
    TTF_SizeUTF8(font, text.c_str(), &w, &h);
    const bool multiline = text.find('\n') != std::string::npos;
    const int wrap = (multiline || (wrapWidth > 0 && w > wrapWidth)) ? std::max(wrapWidth, 1) : 0;

    Key key{text, pixelSize, bold, wrap};
    auto it = entries_.find(key);
    if (it != entries_.end()) {
        it->second.lastUsed = frame_;
        return it->second.texture;
    }
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* surface =
        wrap > 0 ? TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, static_cast<Uint32>(wrap))
                 : TTF_RenderUTF8_Blended(font, text.c_str(), white);
    if (surface == nullptr) {
        return empty_;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    if (rgba == nullptr) {
        return empty_;
    }
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(rgba->w) * rgba->h * 4);
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(&pixels[static_cast<std::size_t>(y) * rgba->w * 4],
                    static_cast<const std::uint8_t*>(rgba->pixels) +
                        static_cast<std::size_t>(y) * rgba->pitch,
                    static_cast<std::size_t>(rgba->w) * 4);
    }
    const IVec2 size(rgba->w, rgba->h);
    SDL_FreeSurface(rgba);
    Entry e{GlTexture{UploadRgba(pixels.data(), size), size}, frame_};
    return entries_.emplace(std::move(key), e).first->second.texture;
}

void TextCache::EndFrame() {
    ++frame_;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            glDeleteTextures(1, &it->second.texture.id);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace eng
