#include "Scripts/UI/ScrollRectResetAtLeft.h"

#include "engine/core/Log.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiSystem.h"

void ScrollRectResetAtLeft::OnStart() {
    // Lay the content out first: the position of content that has not been sized yet would not hold.
    eng::UiSystem::Get().ForceUpdateCanvases();
    eng::ScrollView* view = scrollRect.get();
    if (view == nullptr) {
        eng::Log::Warning("ScrollRectResetAtLeft on " + object().name + " has no scroll view");
        return;
    }
    view->SetHorizontalNormalizedPosition(0.0f);
}
