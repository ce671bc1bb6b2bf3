/// @file TextMirror.h Shows another label's text, so one figure can stand in two places.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Text;
}

/// Copies the source label's text into the label on its own object after each frame's updates,
/// while its object is shown. The win popup uses it for the token totals the HUD labels hold.
class TextMirror : public eng::Behaviour<TextMirror> {
public:
    eng::Ref<eng::Text> source; ///< the label whose text is shown here

    void OnShow() override;
    void OnLateUpdate() override;

private:
    void Copy();
};
