/// @file SettingsContent.h The game scene's settings panel, frame-rate label and button glow.
#pragma once

namespace eng {
class Button;
class World;
} // namespace eng

class FPSDisplay;
class SettingsPopup;
class UIGlow;

namespace content {

struct GameSceneParts;

/// The settings panel on a canvas of its own above the popups, opened by the HUD's
/// "SettingsButton"; the frame-rate label at the foot of the panel; a glow on the fast-forward
/// button, so the player notices it when the road reaches the end.
class SettingsContent {
public:
    struct Parts {
        SettingsPopup* settings = nullptr; ///< on the canvas "SettingsCanvas"
        FPSDisplay* fps = nullptr;         ///< beside it, writing into the panel's "FpsLabel"
        UIGlow* fastForwardGlow = nullptr; ///< null when the scene has no fast-forward button
    };

    /// Call after the HUD and the in-game buttons are made.
    static Parts Build(eng::World& world, GameSceneParts& scene);
    /// The same panel for the home screen, opened by `open`; it has no exit home.
    static Parts BuildHomePanel(eng::World& world, eng::Button& open);
};

} // namespace content
