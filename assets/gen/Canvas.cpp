/*
 * Rasterises shapes into a float image with soft edges and exports it as 8-bit RGBA. Shapes and
 * paints work in units of the canvas's shorter side, so a drawing scales with the image size. Fill
 * finds each pixel's coverage from the shape's signed distance, Blend lays the paint over what is
 * there, and Rgba8 converts the result. Later fills cover earlier ones.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

// Reads 0xRRGGBB and ignores the top byte: 0xff8000 gives red 1.0, green about 0.502 and blue 0.
Color Color::Hex(uint32_t rgb, float alpha) {
    return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f, static_cast<float>((rgb >> 8) & 0xff) / 255.0f,
            static_cast<float>(rgb & 0xff) / 255.0f, alpha};
}

// t is not clamped, so a value outside 0 to 1 extrapolates beyond the two colours.
Color Color::Mix(const Color& o, float t) const {
    return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t, a + (o.a - a) * t};
}

// On a 200x100 canvas the unit is 100 pixels, so x runs from 0 to 2 and y from 0 to 1. The zeroed
// buffer starts fully transparent.
Canvas::Canvas(int width, int height)
    : width_(width), height_(height), unit_(static_cast<float>(std::min(width, height))),
      premultiplied_(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0.0f) {}

void Canvas::Fill(const Shape& shape, const Color& color, float feather) {
    Fill(
        shape, [color](V2) { return color; }, feather);
}

void Canvas::Fill(const Shape& shape, const Paint& paint, float feather) {
    // feather is the edge width in pixels and a divisor below, so it must not reach zero.
    feather = std::max(feather, 0.001f);
    Bounds box = shape.Box().Grown(feather / unit_);
    // Clipping to the canvas here is what keeps Blend's unchecked indexing in range; x1 and y1 are
    // exclusive.
    int x0 = std::max(0, static_cast<int>(std::floor(box.minX * unit_)));
    int y0 = std::max(0, static_cast<int>(std::floor(box.minY * unit_)));
    int x1 = std::min(width_, static_cast<int>(std::ceil(box.maxX * unit_)) + 1);
    int y1 = std::min(height_, static_cast<int>(std::ceil(box.maxY * unit_)) + 1);
    auto centre = [this](float x, float y) { return V2{(x + 0.5f) / unit_, (y + 0.5f) / unit_}; };

    // Distances change by at most one pixel per pixel, so one sample in the middle of a block tells
    // whether the whole block lies outside, inside, or on the edge.
    constexpr int block = 8;
    // Half the diagonal between the corner pixel centres of a full block, 3.5 * 1.414 = about 4.95
    // pixels. Blocks cut short at the border are smaller, so the bound holds for them too.
    const float reach = static_cast<float>(block - 1) * 0.5f * std::sqrt(2.0f);
    for (int by = y0; by < y1; by += block) {
        for (int bx = x0; bx < x1; bx += block) {
            int ex = std::min(bx + block, x1);
            int ey = std::min(by + block, y1);
            float mid = shape.Distance(centre(static_cast<float>(bx + ex - 1) * 0.5f,
                                              static_cast<float>(by + ey - 1) * 0.5f)) *
                        unit_;
            if (mid - reach >= feather * 0.5f) {
                continue;
            }
            bool inside = mid + reach <= -feather * 0.5f;
            for (int y = by; y < ey; ++y) {
                for (int x = bx; x < ex; ++x) {
                    V2 p = centre(static_cast<float>(x), static_cast<float>(y));
                    // The edge lies at half coverage. With a feather of 2, a pixel centre 0.5
                    // pixels outside gets 0.5 - 0.25 = 0.25, and one a full pixel outside gets 0.
                    float coverage =
                        inside ? 1.0f : std::clamp(0.5f - shape.Distance(p) * unit_ / feather, 0.0f, 1.0f);
                    if (coverage <= 0.0f) {
                        continue;
                    }
                    Blend(x, y, paint(p), coverage);
                }
            }
        }
    }
}

// Source-over on premultiplied values: the new colour is weighted by its alpha times coverage, and
// the old pixel keeps the remainder. Colour channels are not clamped until export.
void Canvas::Blend(int x, int y, const Color& c, float coverage) {
    float a = std::clamp(c.a, 0.0f, 1.0f) * coverage;
    float* px =
        &premultiplied_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4];
    float keep = 1.0f - a;
    px[0] = c.r * a + px[0] * keep;
    px[1] = c.g * a + px[1] * keep;
    px[2] = c.b * a + px[2] * keep;
    px[3] = a + px[3] * keep;
}

std::vector<uint8_t> Canvas::Rgba8() const {
    std::vector<uint8_t> out(premultiplied_.size());
    auto toByte = [](float v) {
        return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    for (size_t i = 0; i < premultiplied_.size(); i += 4) {
        float a = premultiplied_[i + 3];
        for (size_t k = 0; k < 3; ++k) {
            // Undoes the premultiplication, as the output holds straight alpha: red stored as 0.5
            // with alpha 0.5 comes out as 255 with alpha 128. An untouched pixel has alpha 0 and
            // must skip the division.
            out[i + k] = a > 0.0f ? toByte(premultiplied_[i + k] / a) : 0;
        }
        out[i + 3] = toByte(a);
    }
    return out;
}

// y0 and y1 are in canvas units; beyond them the end colours continue flat. Equal values give the
// top colour everywhere instead of dividing by zero. The colours are captured by value, so the
// paint can outlive this call.
Paint VerticalGradient(Color top, Color bottom, float y0, float y1) {
    return [=](V2 p) {
        float t = y1 != y0 ? std::clamp((p.y - y0) / (y1 - y0), 0.0f, 1.0f) : 0.0f;
        return top.Mix(bottom, t);
    };
}

} // namespace assetgen
