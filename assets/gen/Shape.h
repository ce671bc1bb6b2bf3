/// @file Shape.h Signed-distance shapes in unit coordinates, combined for anti-aliased drawing.
#pragma once

#include <functional>
#include <vector>

namespace assetgen {

struct V2 {
    float x = 0.0f;
    float y = 0.0f;
};

inline V2 operator+(V2 a, V2 b) {
    return {a.x + b.x, a.y + b.y};
}
inline V2 operator-(V2 a, V2 b) {
    return {a.x - b.x, a.y - b.y};
}
inline V2 operator*(V2 a, float s) {
    return {a.x * s, a.y * s};
}

/// Axis-aligned bounds; drawing only visits pixels inside them.
struct Bounds {
    float minX = 0.0f;
    float minY = 0.0f;
    float maxX = 0.0f;
    float maxY = 0.0f;

    Bounds Grown(float by) const { return {minX - by, minY - by, maxX + by, maxY + by}; }
    Bounds United(const Bounds& o) const;
};

/// A region given by its signed distance (negative inside). Unit coordinates: y grows downward.
class Shape {
public:
    using Field = std::function<float(V2)>;

    Shape(Field field, Bounds bounds) : field_(std::move(field)), bounds_(bounds) {}

    float Distance(V2 p) const { return field_(p); }
    const Bounds& Box() const { return bounds_; }

    static Shape Circle(V2 centre, float radius);
    static Shape Ring(V2 centre, float radius, float width);
    /// Rectangle from its centre and half extents, corners rounded by `radius`.
    static Shape RoundRect(V2 centre, V2 half, float radius);
    /// A segment with round ends, `width` across.
    static Shape Line(V2 a, V2 b, float width);
    /// Joined round-capped segments through the points.
    static Shape Polyline(const std::vector<V2>& points, float width);
    static Shape Polygon(std::vector<V2> points);

    Shape Plus(const Shape& other) const;
    Shape Minus(const Shape& other) const;
    Shape Within(const Shape& other) const;
    /// The same region grown outward by `by` (shrunk when negative).
    Shape Grown(float by) const;
    Shape Moved(V2 by) const;
    /// The shape carried by the affine map p -> origin + p.x * axisX + p.y * axisY (the axes must not
    /// be parallel). Distances are scaled by the map's least stretch, so they never overstate.
    Shape Mapped(V2 origin, V2 axisX, V2 axisY) const;

private:
    Field field_;
    Bounds bounds_;
};

} // namespace assetgen
