/*
 * Builds regions as closures that return a signed distance, each paired with a box that encloses
 * the region. The factories make basic forms; the combining methods copy their operands' closures
 * into a new one, so a result doesn't depend on the shapes it came from. Drawing visits pixels
 * inside the box alone, so a change to a distance formula needs a matching change to its box.
 */
#include "Shape.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

float Dot(V2 a, V2 b) {
    return a.x * b.x + a.y * b.y;
}
float Length(V2 a) {
    return std::sqrt(Dot(a, a));
}

// Projects p onto the segment and clamps to its ends. For a = (0,0), b = (1,0), p = (2,0), h goes
// from 2 to 1 and the distance is 1. A zero-length segment counts as the point a.
float SegmentDistance(V2 p, V2 a, V2 b) {
    V2 pa = p - a;
    V2 ba = b - a;
    float len2 = Dot(ba, ba);
    float h = len2 > 0.0f ? std::clamp(Dot(pa, ba) / len2, 0.0f, 1.0f) : 0.0f;
    return Length(pa - ba * h);
}

// Starts from the first point, so the list must not be empty.
Bounds PointBounds(const std::vector<V2>& points) {
    Bounds b{points.front().x, points.front().y, points.front().x, points.front().y};
    for (const V2& p : points) {
        b.minX = std::min(b.minX, p.x);
        b.minY = std::min(b.minY, p.y);
        b.maxX = std::max(b.maxX, p.x);
        b.maxY = std::max(b.maxY, p.y);
    }
    return b;
}

} // namespace

Bounds Bounds::United(const Bounds& o) const {
    return {std::min(minX, o.minX), std::min(minY, o.minY), std::max(maxX, o.maxX), std::max(maxY, o.maxY)};
}

Shape Shape::Circle(V2 centre, float radius) {
    return Shape([=](V2 p) { return Length(p - centre) - radius; },
                 {centre.x - radius, centre.y - radius, centre.x + radius, centre.y + radius});
}

Shape Shape::Ring(V2 centre, float radius, float width) {
    float outer = radius + width * 0.5f;
    return Shape([=](V2 p) { return std::fabs(Length(p - centre) - radius) - width * 0.5f; },
                 {centre.x - outer, centre.y - outer, centre.x + outer, centre.y + outer});
}

Shape Shape::RoundRect(V2 centre, V2 half, float radius) {
    // A radius beyond the smaller half extent would make the inner rectangle negative; at the
    // limit the short sides become full half circles.
    radius = std::min({radius, half.x, half.y});
    return Shape(
        [=](V2 p) {
            // qx and qy measure from the inner rectangle whose corners are the arc centres.
            // Outside it the straight-line length counts; inside, the larger (negative) one gives
            // the depth.
            float qx = std::fabs(p.x - centre.x) - (half.x - radius);
            float qy = std::fabs(p.y - centre.y) - (half.y - radius);
            float outside = Length({std::max(qx, 0.0f), std::max(qy, 0.0f)});
            return outside + std::min(std::max(qx, qy), 0.0f) - radius;
        },
        {centre.x - half.x, centre.y - half.y, centre.x + half.x, centre.y + half.y});
}

Shape Shape::Line(V2 a, V2 b, float width) {
    return Polyline({a, b}, width);
}

Shape Shape::Polyline(const std::vector<V2>& points, float width) {
    float r = width * 0.5f;
    return Shape(
        [points, r](V2 p) {
            float d = Length(p - points.front());
            for (size_t i = 1; i < points.size(); ++i) {
                d = std::min(d, SegmentDistance(p, points[i - 1], points[i]));
            }
            return d - r;
        },
        PointBounds(points).Grown(r));
}

Shape Shape::Polygon(std::vector<V2> points) {
    // Taken before the points are moved into the closure, which leaves `points` unusable.
    Bounds box = PointBounds(points);
    return Shape(
        [points = std::move(points)](V2 p) {
            // Distance to the nearest edge; the sign flips for every edge a horizontal ray crosses.
            float best = Dot(p - points[0], p - points[0]);
            float sign = 1.0f;
            size_t n = points.size();
            // j trails i and starts at the last point, so the closing edge is included.
            for (size_t i = 0, j = n - 1; i < n; j = i++) {
                V2 e = points[j] - points[i];
                V2 w = p - points[i];
                float len2 = Dot(e, e);
                float h = len2 > 0.0f ? std::clamp(Dot(w, e) / len2, 0.0f, 1.0f) : 0.0f;
                V2 b = w - e * h;
                best = std::min(best, Dot(b, b));
                // One end is tested with >= and the other with <, so a vertex level with p isn't
                // counted for both of its edges.
                bool above = p.y >= points[i].y;
                bool below = p.y < points[j].y;
                bool left = e.x * w.y > e.y * w.x;
                if ((above && below && left) || (!above && !below && !left)) {
                    sign = -sign;
                }
            }
            return sign * std::sqrt(best);
        },
        box);
}

Shape Shape::Plus(const Shape& other) const {
    return Shape([a = field_, b = other.field_](V2 p) { return std::min(a(p), b(p)); },
                 bounds_.United(other.bounds_));
}

Shape Shape::Minus(const Shape& other) const {
    // Negating the other distance turns that shape inside out. Cutting can't enlarge a region, so
    // the old box still holds.
    return Shape([a = field_, b = other.field_](V2 p) { return std::max(a(p), -b(p)); }, bounds_);
}

Shape Shape::Within(const Shape& other) const {
    const Bounds& o = other.bounds_;
    Bounds box{std::max(bounds_.minX, o.minX), std::max(bounds_.minY, o.minY), std::min(bounds_.maxX, o.maxX),
               std::min(bounds_.maxY, o.maxY)};
    return Shape([a = field_, b = other.field_](V2 p) { return std::max(a(p), b(p)); }, box);
}

Shape Shape::Grown(float by) const {
    // A negative `by` leaves the box as it was: larger than needed, but still enclosing.
    return Shape([a = field_, by](V2 p) { return a(p) - by; }, bounds_.Grown(std::max(by, 0.0f)));
}

Shape Shape::Moved(V2 by) const {
    return Shape([a = field_, by](V2 p) { return a(p - by); },
                 {bounds_.minX + by.x, bounds_.minY + by.y, bounds_.maxX + by.x, bounds_.maxY + by.y});
}

// Evaluates the original field at the point carried back through the inverse map, hence the
// division by `det`. With axes (0.917, 0) and (0, 1) the distances are multiplied by 0.917.
Shape Shape::Mapped(V2 origin, V2 axisX, V2 axisY) const {
    const float det = axisX.x * axisY.y - axisY.x * axisX.y;
    // The smaller singular value of the map's matrix.
    const float sum = Dot(axisX, axisX) + Dot(axisY, axisY);
    // For an even scaling the inner difference is zero, and rounding could push it below; the
    // clamps keep the square roots valid.
    const float least =
        std::sqrt(std::max(0.0f, (sum - std::sqrt(std::max(0.0f, sum * sum - 4.0f * det * det))) * 0.5f));
    auto back = [=](V2 p) {
        V2 d = p - origin;
        return V2{(d.x * axisY.y - d.y * axisY.x) / det, (axisX.x * d.y - axisX.y * d.x) / det};
    };
    auto to = [=](V2 p) { return origin + axisX * p.x + axisY * p.y; };
    // An affine map turns the box into a parallelogram, so its four corners are enough to bound
    // it.
    std::vector<V2> corners = {to({bounds_.minX, bounds_.minY}), to({bounds_.maxX, bounds_.minY}),
                               to({bounds_.minX, bounds_.maxY}), to({bounds_.maxX, bounds_.maxY})};
    return Shape([a = field_, back, least](V2 p) { return a(back(p)) * least; }, PointBounds(corners));
}

} // namespace assetgen
