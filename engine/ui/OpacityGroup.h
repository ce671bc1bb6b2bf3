/// @file OpacityGroup.h An opacity that applies to a whole UI subtree.
#pragma once

#include "engine/core/Component.h"

namespace eng {

class Object;

/// Multiplies the alpha of everything drawn on its object and below. The alpha only affects
/// drawing: a group at alpha 0 is invisible but still takes presses, so an element that must not
/// catch presses while faded out sets blocksClicks to false.
class OpacityGroup final : public Behaviour<OpacityGroup> {
public:
    float alpha = 1.0f;       ///< 0 invisible .. 1 opaque
    bool blocksClicks = true; ///< false: presses pass through the whole subtree as if it were absent

    /// The product of the alphas of every group on the object and its ancestors.
    static float EffectiveAlpha(const Object& object);
};

} // namespace eng
