/// @file MeshRenderer.h Draws a mesh with a shared material at its object's transform.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <memory>

namespace eng {

/// Data only: the backend draws it while its object is shown and it is enabled.
class MeshRenderer final : public Behaviour<MeshRenderer> {
public:
    std::shared_ptr<Mesh> mesh;               ///< geometry; null draws nothing
    std::shared_ptr<Material> sharedMaterial; ///< shared with every renderer holding the same record
    bool enabled = true;                      ///< false hides the drawing, not the object
};

} // namespace eng
