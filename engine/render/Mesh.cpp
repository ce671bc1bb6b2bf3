/*
 * Generates the built-in shapes as parallel vertex, normal and uv lists plus triangle indices, and
 * measures a mesh's box. Each builder appends its vertices in a fixed order and then computes
 * indices from that order, so the two loops have to change together. Vertices are duplicated
 * wherever two surfaces meet at an edge or the texture wraps, because one vertex holds a single
 * normal and a single uv.
 */
#include "engine/render/Mesh.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

std::uint32_t Index(std::size_t i) {
    return static_cast<std::uint32_t>(i);
}

} // namespace

std::shared_ptr<Mesh> Mesh::Cube() {
    auto m = std::make_shared<Mesh>();
    m->name = "cube";
    // Each face as (normal, u, v) with cross(u, v) == normal, so the corners below wind outwards.
    const Vec3 faces[6][3] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
    };
    const Vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const auto& f : faces) {
        const std::size_t base = m->vertices.size();
        for (const Vec2& c : corners) {
            // The normal picks the face and the corner signs move along u and v, so each
            // coordinate ends up at -0.5 or 0.5.
            m->vertices.push_back(0.5f * (f[0] + c.x * f[1] + c.y * f[2]));
            m->normals.push_back(f[0]);
            m->uvs.push_back((c + 1.0f) * 0.5f);
        }
        // Two triangles share the diagonal from corner 0 to corner 2; base skips the vertices of
        // earlier faces, 4 per face.
        for (std::size_t k : {0u, 1u, 2u, 0u, 2u, 3u}) {
            m->indices.push_back(Index(base + k));
        }
    }
    return m;
}

std::shared_ptr<Mesh> Mesh::Quad() {
    auto m = std::make_shared<Mesh>();
    m->name = "quad";
    m->vertices = {{-0.5f, -0.5f, 0.0f}, {0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}, {-0.5f, 0.5f, 0.0f}};
    m->normals.assign(4, Vec3(0.0f, 0.0f, -1.0f));
    m->uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // The order 0, 2, 1 makes cross(b - a, c - a) point to -z, matching the normals; 0, 1, 2 would
    // face the other way.
    m->indices = {0, 2, 1, 0, 3, 2};
    return m;
}

std::shared_ptr<Mesh> Mesh::Cylinder(int segments) {
    // Fewer than three segments would enclose no volume.
    segments = std::max(segments, 3);
    auto m = std::make_shared<Mesh>();
    m->name = "cylinder";
    const float step = glm::two_pi<float>() / static_cast<float>(segments);
    // Side: a seam column is repeated so the texture wraps once.
    for (int i = 0; i <= segments; ++i) {
        const float a = step * static_cast<float>(i);
        const Vec3 n(std::cos(a), 0.0f, std::sin(a));
        const float u = static_cast<float>(i) / static_cast<float>(segments);
        for (float y : {-0.5f, 0.5f}) {
            m->vertices.push_back(Vec3(0.5f * n.x, y, 0.5f * n.z));
            m->normals.push_back(n);
            m->uvs.push_back(Vec2(u, y + 0.5f));
        }
    }
    for (int i = 0; i < segments; ++i) {
        // Each column stored its bottom vertex and then its top one, so column i starts at 2 * i
        // and the next at 2 * i + 2. The repeated last column lets the final segment do without a
        // wrap-around.
        const std::uint32_t b0 = Index(2 * i), t0 = b0 + 1, b1 = b0 + 2, t1 = b0 + 3;
        m->indices.insert(m->indices.end(), {b0, t0, b1, t0, t1, b1});
    }
    // Caps: a centre and a ring each, with the cap's own normal.
    for (float y : {-0.5f, 0.5f}) {
        const Vec3 n(0.0f, y > 0.0f ? 1.0f : -1.0f, 0.0f);
        const std::size_t centre = m->vertices.size();
        m->vertices.push_back(Vec3(0.0f, y, 0.0f));
        m->normals.push_back(n);
        m->uvs.push_back(Vec2(0.5f));
        for (int i = 0; i < segments; ++i) {
            const float a = step * static_cast<float>(i);
            m->vertices.push_back(Vec3(0.5f * std::cos(a), y, 0.5f * std::sin(a)));
            m->normals.push_back(n);
            m->uvs.push_back(Vec2(0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)));
        }
        for (int i = 0; i < segments; ++i) {
            const std::uint32_t c = Index(centre);
            const std::uint32_t p0 = c + 1 + Index(i);
            // The cap ring has no repeated vertex, so the modulo closes it: with 24 segments, the
            // last triangle joins ring points 23 and 0.
            const std::uint32_t p1 = c + 1 + Index((i + 1) % segments);
            // Seen from outside, the two caps run round in opposite directions, so the top one
            // swaps its ring points to keep facing outwards.
            if (y > 0.0f) {
                m->indices.insert(m->indices.end(), {c, p1, p0});
            } else {
                m->indices.insert(m->indices.end(), {c, p0, p1});
            }
        }
    }
    return m;
}

std::shared_ptr<Mesh> Mesh::Sphere(int segments, int rings) {
    segments = std::max(segments, 3);
    // With a single ring both pole conditions below would drop every triangle, so two is the
    // minimum.
    rings = std::max(rings, 2);
    auto m = std::make_shared<Mesh>();
    m->name = "sphere";
    const int columns = segments + 1;
    for (int r = 0; r <= rings; ++r) {
        const float v = static_cast<float>(r) / static_cast<float>(rings);
        // Rows run from the south pole at -pi/2 to the north pole at +pi/2, so v grows upwards.
        const float lat = (v - 0.5f) * glm::pi<float>();
        for (int s = 0; s <= segments; ++s) {
            const float u = static_cast<float>(s) / static_cast<float>(segments);
            const float lon = u * glm::two_pi<float>();
            const Vec3 n(std::cos(lat) * std::cos(lon), std::sin(lat), std::cos(lat) * std::sin(lon));
            m->vertices.push_back(0.5f * n);
            m->normals.push_back(n);
            m->uvs.push_back(Vec2(u, v));
        }
    }
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            // a and b are neighbours in row r, c and d the ones above them in row r + 1. A row
            // holds segments + 1 vertices because the seam is repeated, which is why the stride is
            // columns and not segments.
            const std::uint32_t a = Index(r * columns + s), b = a + 1;
            const std::uint32_t c = a + Index(columns), d = c + 1;
            // The pole rows collapse to a point; their collapsed triangles are left out.
            if (r > 0) {
                m->indices.insert(m->indices.end(), {a, c, b});
            }
            // With the defaults of 24 segments and 16 rings, the two conditions leave 2 * 24 * 15
            // = 720 triangles.
            if (r < rings - 1) {
                m->indices.insert(m->indices.end(), {c, d, b});
            }
        }
    }
    return m;
}

// Names match exactly, including case. Each call builds a new mesh, so callers who want to share
// one must keep the pointer.
std::shared_ptr<Mesh> Mesh::Builtin(std::string_view name) {
    if (name == "cube") {
        return Cube();
    }
    if (name == "quad") {
        return Quad();
    }
    if (name == "cylinder") {
        return Cylinder();
    }
    if (name == "sphere") {
        return Sphere();
    }
    return nullptr;
}

Bounds Mesh::LocalBounds() const {
    if (vertices.empty()) {
        return {};
    }
    // Starting from the first vertex keeps the origin out of the box when the geometry lies away
    // from it.
    Bounds b{vertices.front(), vertices.front()};
    for (const Vec3& v : vertices) {
        b.Encapsulate(v);
    }
    return b;
}

} // namespace eng
