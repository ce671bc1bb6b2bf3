/*
 * Multiplies group alphas from the object up to its root: 0.5 under 0.5 gives 0.25, no group gives
 * 1.
 */
#include "engine/ui/OpacityGroup.h"

#include "engine/core/Object.h"

namespace eng {

float OpacityGroup::EffectiveAlpha(const Object& object) {
    float a = 1.0f;
    for (const Object* o = &object; o != nullptr; o = o->parent()) {
        for (const OpacityGroup* g : o->GetComponents<OpacityGroup>()) {
            a *= g->alpha;
        }
    }
    return a;
}

} // namespace eng
