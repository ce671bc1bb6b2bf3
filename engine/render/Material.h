/// @file Material.h How a surface looks: colour, optional texture and shading flags.
#pragma once

#include "engine/core/MathTypes.h"

#include <memory>
#include <string>

namespace eng {

/// A shared record: renderers hold it by std::shared_ptr, so a change shows on every renderer that
/// shares it (cloned objects share their template's materials).
class Material {
public:
    std::string name;                   ///< for logs and lookups
    Vec4 color{1.0f, 1.0f, 1.0f, 1.0f}; ///< base colour, multiplied with the texture
    std::string texture;                ///< image or sprite name; empty = plain colour
    bool lit = true;                    ///< shaded by the scene light; false = flat colour
    bool transparent = false;           ///< blended by colour alpha, drawn after opaque surfaces
    bool doubleSided = false;           ///< back faces drawn too

    static std::shared_ptr<Material> Make(std::string name, Vec4 color = Vec4(1.0f)) {
        auto m = std::make_shared<Material>();
        m->name = std::move(name);
        m->color = color;
        return m;
    }
    /// A separate record with the same values, for a renderer that must look different alone.
    std::shared_ptr<Material> Copy() const { return std::make_shared<Material>(*this); }
};

} // namespace eng
