/// @file UIEntranceSequence.h Drop-in and close animation of the win and fail popups.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"

namespace eng {
class Image;
class RectTransform;
} // namespace eng

/// Sits on a popup's object. On creation it parks the panel and the nameplate one screen height
/// above their authored places and hides them with the background; Show drops them in while the
/// background dims the screen, Close sends the panel back up and clears the background.
class UIEntranceSequence : public eng::Behaviour<UIEntranceSequence> {
public:
    eng::Ref<eng::Image> background;           ///< dimming backdrop; the own object's image when unset
    float bgDuration = 0.5f;                   ///< seconds of each background fade
    float dropDuration = 0.6f;                 ///< seconds of each panel or nameplate move
    eng::Ref<eng::RectTransform> panelRt;      ///< the popup's panel
    eng::Ref<eng::RectTransform> nameplateRt;  ///< the popup's nameplate
    float nameplateDelay = 0.3f;               ///< when the nameplate starts moving within the drop-in
    eng::Ease dropEase = eng::Ease::OutBounce; ///< ease of both drop-in moves
    eng::Vec2 panelStartPos{0.0f};             ///< panel's anchored position off screen
    eng::Vec2 panelTargetPos{0.0f};            ///< panel's anchored position at rest
    eng::Vec2 nameplateStartPos{0.0f};         ///< nameplate's anchored position off screen
    eng::Vec2 nameplateTargetPos{0.0f};        ///< nameplate's anchored position at rest

    void OnCreate() override;

    /// Drops the panel and the nameplate in and fades the background up.
    void Show();
    /// Moves the panel back up, fades the background out, then hides both.
    void Close();
};
