/// @file TextCache.h Text rendered by SDL2_ttf with the DejaVu faces into GL textures, kept while in use.
#pragma once

#include "engine/backend/sdl/TextureCache.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace eng {

/// How the lines of a wrapped text line up with each other.
enum class TextLineAlign { Left, Center, Right };

class TextCache {
public:
    explicit TextCache(std::filesystem::path fontDirectory);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    /// White text on clear pixels (tinted when drawn), fitted to a box of `box` pixels: at the asked
    /// size when it fits, else wrapped at blanks (and at line breaks of its own) into as many lines
    /// as the box holds, else at the largest smaller size that fits on one line or on those lines.
    /// A box of zero width fits anything. An empty texture for empty text or a missing font.
    const GlTexture& Get(const std::string& text, int pixelSize, bool bold, IVec2 box,
                         TextLineAlign align = TextLineAlign::Left);
    /// Frees the texts that no frame has asked for lately; call once a frame.
    void EndFrame();

    std::size_t size() const { return entries_.size(); }

private:
    /// Lines of a text at one size, broken greedily at blanks to stay within a width.
    struct Layout {
        std::vector<std::string> lines;
        IVec2 size{0};
    };

    TTF_Font* Font(int pixelSize, bool bold);
    static Layout Lay(TTF_Font* font, const std::string& text, int maxWidth);
    static bool Fits(const Layout& layout, IVec2 box);

    struct Entry {
        GlTexture texture;
        std::uint64_t lastUsed = 0;
    };
    using Key = std::tuple<std::string, int, bool, int, int, int>;

    std::filesystem::path fontDirectory_;
    std::map<bool, TTF_Font*> fonts_; ///< one face each, resized per use
    std::map<Key, Entry> entries_;
    std::uint64_t frame_ = 0;
    bool warned_ = false;
    GlTexture empty_;
};

} // namespace eng
