/*
 * Plays the toast as one tween sequence on the opacity group that OnCreate finds or adds; without
 * a group, Show does nothing.
 */
#include "Scripts/UI/PopupController.h"

#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/OpacityGroup.h"

void PopupController::OnCreate() {
    eng::OpacityGroup* group = GetComponent<eng::OpacityGroup>();
    if (group == nullptr) {
        group = &object().AddComponent<eng::OpacityGroup>();
    }
    cg = group;
    group->alpha = 0.0f;
}

void PopupController::Show() {
    eng::OpacityGroup* group = cg.get();
    if (group == nullptr) {
        return;
    }
    // A toast still running is cut off where it stands, not finished.
    eng::Tweens::Kill(group);
    // Restarts from invisible after a cut-off; with the default times a full run lasts 0.25 + 1 +
    // 0.25 = 1.5 seconds.
    group->alpha = 0.0f;
    eng::Tweens::NewSequence()
        .Append(eng::Tweens::Fade(*group, 1.0f, fadeDuration).SetEase(eng::Ease::InQuad))
        .AppendInterval(holdDuration)
        .Append(eng::Tweens::Fade(*group, 0.0f, fadeDuration).SetEase(eng::Ease::OutQuad))
        .SetTarget(group);
}
