/// @file Canvas.h An RGBA image that shapes are painted onto with anti-aliased edges.
#pragma once

#include "Shape.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace assetgen {

/// Straight (not premultiplied) colour, components 0..1.
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    static Color Hex(uint32_t rgb, float alpha = 1.0f);
    Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    /// Mixed toward `other` by t (0 keeps this colour).
    Color Mix(const Color& other, float t) const;
};

/// Colour of a point in unit coordinates.
using Paint = std::function<Color(V2)>;

class Canvas {
public:
    /// One unit of shape coordinates spans the shorter side of the image.
    Canvas(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }
    float Unit() const { return unit_; }

    /// Paints the shape "over" what is there. `feather` is the edge's width in pixels: 1 gives a crisp
    /// anti-aliased edge, more gives a soft one.
    void Fill(const Shape& shape, const Color& color, float feather = 1.0f);
    void Fill(const Shape& shape, const Paint& paint, float feather = 1.0f);

    /// Straight 8-bit RGBA rows, top row first.
    std::vector<uint8_t> Rgba8() const;

private:
    void Blend(int x, int y, const Color& c, float coverage);

    int width_;
    int height_;
    float unit_;
    std::vector<float> premultiplied_; ///< r,g,b,a per pixel, colour premultiplied by alpha
};

/// A vertical blend from `top` at y0 to `bottom` at y1 (unit coordinates).
Paint VerticalGradient(Color top, Color bottom, float y0, float y1);

} // namespace assetgen
