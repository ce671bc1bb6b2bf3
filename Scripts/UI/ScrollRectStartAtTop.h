/// @file ScrollRectStartAtTop.h Puts the scroll view of its own object at its top when the scene starts.
#pragma once

#include "engine/core/Component.h"

/// Acts once, at its start, on the scroll view beside it.
class ScrollRectStartAtTop : public eng::Behaviour<ScrollRectStartAtTop> {
public:
    void OnStart() override;
};
