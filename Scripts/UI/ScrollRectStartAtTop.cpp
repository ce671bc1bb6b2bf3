#include "Scripts/UI/ScrollRectStartAtTop.h"

#include "engine/core/Log.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiSystem.h"

void ScrollRectStartAtTop::OnStart() {
    // Lay the content out first: the position of content that has not been sized yet would not hold.
    eng::UiSystem::Get().ForceUpdateCanvases();
    eng::ScrollView* view = GetComponent<eng::ScrollView>();
    if (view == nullptr) {
        eng::Log::Warning("ScrollRectStartAtTop on " + object().name + " has no scroll view");
        return;
    }
    view->SetVerticalNormalizedPosition(1.0f);
}
