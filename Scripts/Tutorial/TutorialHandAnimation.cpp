#include "Scripts/Tutorial/TutorialHandAnimation.h"

#include "engine/render/Animator.h"
#include "engine/tween/Tweens.h"

void TutorialHandAnimation::OnUpdate() {
    eng::Animator* anim = GetComponent<eng::Animator>();
    if (anim == nullptr) {
        return;
    }
    // "Stop" is the resting pose, which the hand has whenever it is not tapping.
    anim->ConsumeTrigger("Stop");
    if (anim->ConsumeTrigger("Tap")) {
        eng::Tweens::Kill(&object());
        transform().localScale = eng::Vec3(1.0f);
        eng::Tweens::PunchScale(object(), tapPunch, tapSeconds, 1, 0.5f);
    }
}

void TutorialHandAnimation::OnHide() {
    eng::Tweens::Kill(&object());
    transform().localScale = eng::Vec3(1.0f);
    // A tap set while hidden is not shown later.
    if (eng::Animator* anim = GetComponent<eng::Animator>()) {
        anim->ResetTrigger("Tap");
        anim->ResetTrigger("Stop");
    }
}
