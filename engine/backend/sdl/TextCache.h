/// @file TextCache.h Text rendered by SDL2_ttf with the DejaVu faces into GL textures, kept while in use.
#pragma once

#include "engine/backend/sdl/TextureCache.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>

typedef struct _TTF_Font TTF_Font;

namespace eng {

class TextCache {
public:
    explicit TextCache(std::filesystem::path fontDirectory);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    /// White text on clear pixels (tinted when drawn), wrapped at wrapWidth pixels when it is over
    /// that wide. An empty texture for empty text or when the font is missing.
    const GlTexture& Get(const std::string& text, int pixelSize, bool bold, int wrapWidth);
    /// Frees the texts that no frame has asked for lately; call once a frame.
    void EndFrame();

    std::size_t size() const { return entries_.size(); }

private:
    TTF_Font* Font(int pixelSize, bool bold);

    struct Entry {
        GlTexture texture;
        std::uint64_t lastUsed = 0;
    };
    using Key = std::tuple<std::string, int, bool, int>;

    std::filesystem::path fontDirectory_;
    std::map<std::pair<int, bool>, TTF_Font*> fonts_;
    std::map<Key, Entry> entries_;
    std::uint64_t frame_ = 0;
    bool warned_ = false;
    GlTexture empty_;
};

} // namespace eng
