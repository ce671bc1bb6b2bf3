/// @file ScrollRectResetAtLeft.h Puts a scroll view at its left end when the scene starts.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class ScrollView;
}

/// Acts once, at its start; the scroll view may sit on any object.
class ScrollRectResetAtLeft : public eng::Behaviour<ScrollRectResetAtLeft> {
public:
    eng::Ref<eng::ScrollView> scrollRect; ///< the scroll view to reset, set in the scene

    void OnStart() override;
};
