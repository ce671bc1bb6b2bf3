#include "Scripts/UI/UIGlow.h"

#include "engine/tween/Ease.h"
#include "engine/tween/TweenTypes.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Outline.h"

void UIGlow::OnCreate() {
    // A clone must not hold on to its template's pulse.
    pulseSequence = eng::Sequence();
    eng::Outline* effect = GetComponent<eng::Outline>();
    if (effect == nullptr) {
        effect = &object().AddComponent<eng::Outline>();
    }
    outline = effect;
    SetAlpha(baseAlpha);
}

void UIGlow::OnShow() {
    // Only one pulse ever runs: a show after a hide starts over rather than adding a second.
    KillPulse();
    eng::Ref<UIGlow> self(this);
    const auto set = [self](float a) {
        if (UIGlow* glow = self.get()) {
            glow->SetAlpha(a);
        }
    };
    // The inner tweens keep the default ease; the in-out-sine shapes the whole pulse.
    pulseSequence = eng::Tweens::NewSequence()
                        .Append(eng::Tweens::Value(baseAlpha, glowAlpha, pulseDuration, set))
                        .Append(eng::Tweens::Value(glowAlpha, baseAlpha, pulseDuration, set))
                        .SetLoops(eng::kEndlessLoops, eng::LoopType::Restart)
                        .SetEase(eng::Ease::InOutSine)
                        .SetAlive(eng::Tweens::AliveWhile(*this));
}

void UIGlow::OnHide() {
    // The alpha stays where the pulse left it.
    KillPulse();
}

void UIGlow::SetAlpha(float a) {
    if (eng::Outline* effect = outline.get()) {
        effect->effectColor.w = a;
    }
}

void UIGlow::KillPulse() {
    if (pulseSequence.IsActive()) {
        pulseSequence.Kill(false);
    }
    pulseSequence = eng::Sequence();
}
