#include "Scripts/UI/TextMirror.h"

#include "engine/ui/Text.h"

void TextMirror::OnShow() {
    // Right from the frame it appears, not one frame late.
    Copy();
}

void TextMirror::OnLateUpdate() {
    Copy();
}

void TextMirror::Copy() {
    eng::Text* from = source.get();
    eng::Text* to = GetComponent<eng::Text>();
    if (from != nullptr && to != nullptr && to->text != from->text) {
        to->text = from->text;
    }
}
