/// @file CubeOutline.h Draws the outline of one cell with the line renderer on its own object.
#pragma once

#include "engine/core/Component.h"

/// A closed unit square at height 0.5 around the object's origin: the outline of a cell of size 1.
class CubeOutline : public eng::Behaviour<CubeOutline> {
public:
    void OnStart() override;
};
