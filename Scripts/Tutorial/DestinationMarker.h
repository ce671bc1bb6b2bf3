/// @file DestinationMarker.h The tutorial's marker that hovers over the board's end cell.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Ref.h"

class GridManager;

/// Shows the player where the road has to go. The board is built only when the scene starts, so
/// the marker finds the end cell whenever it is shown, and bobs above it while shown. It is drawn
/// only while the board is: a pause or the end of the level hides the board and so the marker.
class DestinationMarker : public eng::Behaviour<DestinationMarker> {
public:
    float height = 1.1f;    ///< above the end cell, world units
    float bobHeight = 0.2f; ///< up and down around that height
    float bobSpeed = 3.0f;  ///< radians of the bob per scaled second

    void OnShow() override;
    void OnUpdate() override;

    /// The point the marker bobs around; the origin until a board was found.
    const eng::Vec3& anchor() const { return _anchor; }

private:
    void FindEndCell();

    eng::Ref<GridManager> _board;
    eng::Vec3 _anchor{0.0f};
    float _phase = 0.0f;
};
