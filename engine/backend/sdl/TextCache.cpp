/*
 * Turns strings into white textures and keeps them for reuse under their text, size, weight, box
 * and alignment. On a miss, Get wraps the text, shrinks it until it fits the box, renders it with
 * SDL_ttf and uploads the pixels. EndFrame counts frames and deletes textures that have gone
 * unused for too long, so a reference from Get should not be held across it. Creating and deleting
 * textures needs a current GL context, and that includes the destructor.
 */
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
    // Fonts have to be closed before TTF_Quit shuts the library down.
    for (auto& [bold, f] : fonts_) {
        if (f != nullptr) {
            TTF_CloseFont(f);
        }
    }
    TTF_Quit();
}

// Each weight has one open font that is resized on every call, so the returned font keeps its size
// only until the next call for that weight.
TTF_Font* TextCache::Font(int pixelSize, bool bold) {
    auto it = fonts_.find(bold);
    if (it == fonts_.end()) {
        const auto file = fontDirectory_ / (bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
        TTF_Font* font = TTF_OpenFont(file.string().c_str(), pixelSize);
        if (font == nullptr && !warned_) {
            warned_ = true;
            Log::Warning("Font not found: " + file.string());
        }
        // Null is stored as well, so a font that failed to open is not tried again. The warning
        // flag is shared by both weights, so at most one warning is logged.
        it = fonts_.emplace(bold, font).first;
    }
    if (it->second != nullptr) {
        TTF_SetFontSize(it->second, pixelSize);
    }
    return it->second;
}

TextCache::Layout TextCache::Lay(TTF_Font* font, const std::string& text, int maxWidth) {
    Layout layout;
    auto width = [font](const std::string& s) {
        int w = 0;
        int h = 0;
        TTF_SizeUTF8(font, s.c_str(), &w, &h);
        return w;
    };
    std::size_t from = 0;
    // The comparison includes the end, so a trailing newline yields a last empty line: "a\\n"
    // gives "a" and "".
    while (from <= text.size()) {
        const std::size_t nl = std::min(text.find('\n', from), text.size());
        const std::string paragraph = text.substr(from, nl - from);
        std::string line;
        std::size_t at = 0;
        while (at <= paragraph.size()) {
            const std::size_t blank = std::min(paragraph.find(' ', at), paragraph.size());
            const std::string word = paragraph.substr(at, blank - at);
            const std::string joined = line.empty() ? word : line + " " + word;
            // Words are added greedily until the next one would pass maxWidth. A single word wider
            // than that is never split: it takes a line of its own, and Fits then sees the excess
            // width. A maxWidth of 0 or less breaks at newlines only.
            if (!line.empty() && maxWidth > 0 && width(joined) > maxWidth) {
                layout.lines.push_back(line);
                line = word;
            } else {
                line = joined;
            }
            at = blank + 1;
        }
        layout.lines.push_back(line);
        from = nl + 1;
    }
    for (const std::string& line : layout.lines) {
        layout.size.x = std::max(layout.size.x, width(line));
    }
    const int lines = static_cast<int>(layout.lines.size());
    // The first line counts its full height and each further one a line skip, so three lines take
    // one height plus two skips.
    layout.size.y = TTF_FontHeight(font) + (lines - 1) * TTF_FontLineSkip(font);
    return layout;
}

bool TextCache::Fits(const Layout& layout, IVec2 box) {
    // A box without a positive width sets no limit at all, not even on height.
    if (box.x <= 0) {
        return true;
    }
    // One line may stand taller than a tight box; more lines must stay inside it.
    return layout.size.x <= box.x && (layout.lines.size() == 1 || layout.size.y <= box.y);
}

const GlTexture& TextCache::Get(const std::string& text, int pixelSize, bool bold, IVec2 box,
                                TextLineAlign align) {
    if (text.empty() || pixelSize <= 0) {
        return empty_;
    }
    pixelSize = std::clamp(pixelSize, 4, 512);
    // The key is built after clamping, so requests for 600 and 512 share one entry.
    Key key{text, pixelSize, bold, box.x, box.y, static_cast<int>(align)};
    auto it = entries_.find(key);
    if (it != entries_.end()) {
        it->second.lastUsed = frame_;
        return it->second.texture;
    }
    TTF_Font* font = Font(pixelSize, bold);
    if (font == nullptr) {
        return empty_;
    }
    // The asked size when it fits, else the largest smaller one that does, down to a floor where
    // the text is still readable; below that it overflows rather than vanish.
    const int floor = std::max(4, pixelSize * 2 / 5);
    const int step = std::max(1, pixelSize / 40);
    int fitted = pixelSize;
    Layout layout = Lay(font, text, box.x);
    while (!Fits(layout, box) && fitted > floor) {
        // The last step is held at the floor, so the floor size itself is tried. The text is laid
        // out anew each time because a smaller font can wrap at other words.
        fitted = std::max(floor, fitted - step);
        font = Font(fitted, bold);
        layout = Lay(font, text, box.x);
    }

    SDL_Surface* surface = nullptr;
    const SDL_Color white{255, 255, 255, 255};
    if (layout.lines.size() == 1) {
        surface = TTF_RenderUTF8_Blended(font, layout.lines.front().c_str(), white);
    } else {
        std::string joined;
        for (const std::string& line : layout.lines) {
            joined += (joined.empty() ? "" : "\n") + line;
        }
        // Alignment is a setting on the shared font, so it is set before each wrapped rendering
        // instead of being left from the last one.
        TTF_SetFontWrappedAlign(font, align == TextLineAlign::Center  ? TTF_WRAPPED_ALIGN_CENTER
                                      : align == TextLineAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                      : TTF_WRAPPED_ALIGN_LEFT);
        surface = TTF_RenderUTF8_Blended_Wrapped(font, joined.c_str(), white, 0); // breaks at newlines only
    }
    // Failures are not cached, so the next Get for this text tries again.
    if (surface == nullptr) {
        return empty_;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    if (rgba == nullptr) {
        return empty_;
    }
    // Surface rows may be padded to pitch, so they are copied one by one into a buffer with
    // exactly four bytes per pixel.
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
        // An entry last used in frame 10 is still there when the counter reaches 100 and goes at
        // 101, where the difference is 91.
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            glDeleteTextures(1, &it->second.texture.id);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace eng
