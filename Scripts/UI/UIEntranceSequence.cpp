/*
 * Drives a popup's entrance and exit with tween sequences. OnCreate must run first: it records the
 * authored places as targets, derives the raised start places from the screen height, and hides
 * the parts. Show and Close then animate between those stored positions, so neither has to measure
 * the layout again.
 */
#include "Scripts/UI/UIEntranceSequence.h"

#include "Scripts/SoundManager/SoundManager.h"
#include "engine/core/Engine.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {

// Faded up to just short of opaque so the board still shows faintly through.
constexpr float kBackgroundAlpha = 0.98f;

void PlayButtonSound() {
    if (SoundManager::Instance) {
        SoundManager::Instance->PlaySound("ButtonSound");
    }
}

// Takes null, so callers can pass an unset reference straight through.
void SetShown(eng::Component* c, bool shown) {
    if (c != nullptr) {
        c->object().SetActive(shown);
    }
}

} // namespace

void UIEntranceSequence::OnCreate() {
    if (!background) {
        background = GetComponent<eng::Image>();
    }
    if (eng::Image* bg = background.get()) {
        bg->color.w = 0.0f;
    }
    // Screen pixels, not canvas units: on a 1920-pixel screen the panel waits 1920 units up.
    const float above = static_cast<float>(eng::Engine::Current().ScreenSize().y);
    if (eng::RectTransform* panel = panelRt.get()) {
        // The authored position has to be read before the panel is moved, since it is the only
        // record of where the panel comes to rest.
        panelTargetPos = panel->anchoredPosition;
        panelStartPos = panelTargetPos + eng::Vec2(0.0f, above);
        panel->anchoredPosition = panelStartPos;
        panel->object().SetActive(false);
    }
    SetShown(background.get(), false);
    if (eng::RectTransform* plate = nameplateRt.get()) {
        nameplateTargetPos = plate->anchoredPosition;
        nameplateStartPos = nameplateTargetPos + eng::Vec2(0.0f, above);
        plate->anchoredPosition = nameplateStartPos;
        plate->object().SetActive(false);
    }
}

void UIEntranceSequence::Show() {
    PlayButtonSound();
    eng::Image* bg = background.get();
    eng::RectTransform* panel = panelRt.get();
    eng::RectTransform* plate = nameplateRt.get();
    SetShown(bg, true);
    SetShown(panel, true);
    SetShown(plate, true);

    // With the default durations the background fades from 0 to 0.5 s, the panel drops from 0 to
    // 0.6 s beside it, and the nameplate, inserted at 0.3 s, lands at 0.9 s.
    eng::Sequence seq = eng::Tweens::NewSequence();
    if (bg != nullptr) {
        bg->color.w = 0.0f;
        seq.Append(eng::Tweens::FadeImage(*bg, kBackgroundAlpha, bgDuration));
    }
    if (panel != nullptr) {
        // Set again here because an earlier showing leaves the panel at its target, and the drop
        // must start from above.
        panel->anchoredPosition = panelStartPos;
        seq.Join(eng::Tweens::AnchorMove(*panel, panelTargetPos, dropDuration).SetEase(dropEase));
    }
    if (plate != nullptr) {
        plate->anchoredPosition = nameplateStartPos;
        seq.Insert(nameplateDelay,
                   eng::Tweens::AnchorMove(*plate, nameplateTargetPos, dropDuration).SetEase(dropEase));
    }
    seq.SetTarget(this);
}

void UIEntranceSequence::Close() {
    PlayButtonSound();
    // Both steps are appended, so they run one after the other: 0.6 s for the panel, then 0.5 s
    // for the fade, and only then the hiding.
    eng::Sequence seq = eng::Tweens::NewSequence();
    if (eng::RectTransform* panel = panelRt.get()) {
        seq.Append(eng::Tweens::AnchorMove(*panel, panelStartPos, dropDuration));
    }
    if (eng::Image* bg = background.get()) {
        seq.Append(eng::Tweens::FadeImage(*bg, 0.0f, bgDuration));
    }
    // The callback runs after this method has returned, so it holds references and looks the
    // objects up again instead of keeping raw pointers.
    eng::Ref<eng::RectTransform> panelRef = panelRt;
    eng::Ref<eng::Image> bgRef = background;
    seq.SetTarget(this).OnComplete([panelRef, bgRef] {
        SetShown(panelRef.get(), false);
        SetShown(bgRef.get(), false);
    });
}
