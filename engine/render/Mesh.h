/// @file Mesh.h Triangle geometry: one of the built-in shapes or custom vertex and index data.
#pragma once

#include "engine/core/Bounds.h"
#include "engine/core/MathTypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

/// A shared record held by std::shared_ptr. Vertices, normals and uvs run in parallel; every three
/// indices make a triangle, wound so that cross(b - a, c - a) points out of the surface. In our
/// left-handed frame a front face therefore shows clockwise on screen (glFrontFace(GL_CW)).
/// The built-in shapes are centred on the origin and fit the unit cube.
class Mesh {
public:
    std::string name;                   ///< "cube", "quad", "cylinder", "sphere" or a custom name
    std::vector<Vec3> vertices;         ///< local space
    std::vector<Vec3> normals;          ///< unit, one per vertex
    std::vector<Vec2> uvs;              ///< texture coordinates, one per vertex
    std::vector<std::uint32_t> indices; ///< triangle list into vertices

    /// Side 1, 24 vertices so each face has its own normals.
    static std::shared_ptr<Mesh> Cube();
    /// Side 1 in the x-y plane, facing -z (towards a camera that looks along +z).
    static std::shared_ptr<Mesh> Quad();
    /// Radius 0.5 around the y axis, height 1, capped.
    static std::shared_ptr<Mesh> Cylinder(int segments = 24);
    /// Radius 0.5.
    static std::shared_ptr<Mesh> Sphere(int segments = 24, int rings = 16);
    /// The built-in shape of that name, or null.
    static std::shared_ptr<Mesh> Builtin(std::string_view name);

    /// Box around the vertices in local space (empty at the origin when there are none).
    Bounds LocalBounds() const;
    std::size_t TriangleCount() const { return indices.size() / 3; }
};

} // namespace eng
