/// @file UiSystem.h Dispatches pointer presses to UI buttons and keeps layouts up to date.
#pragma once

#include "engine/core/MathTypes.h"
#include "engine/core/Ref.h"

#include <vector>

namespace eng {

class Button;
class Canvas;
class Engine;
class GridLayout;
class Object;

/// The engine's UI facility, made by the first canvas or grid. Each frame, before the updates, a
/// press of the primary pointer clicks the button under it, if any; the press stays readable by
/// gameplay either way. Which element a press reaches:
/// - only shown elements on shown canvases; canvases from the top (sortOrder, then creation);
///   within a canvas later siblings lie over earlier ones and children over their parents;
/// - the topmost button or raycast-target image whose screen rect holds the point (and which no
///   scroll view above it clips away) takes the press; the press goes to the button on that
///   element or its nearest ancestor, and never to anything below it;
/// - a non-interactable button takes the press and does nothing; an opacity group with
///   blocksClicks false hides its subtree from presses.
class UiSystem {
public:
    explicit UiSystem(Engine& engine);
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    /// The running engine's instance.
    static UiSystem& Get();

    void Register(Canvas& canvas);
    void Register(GridLayout& grid);

    /// Shown canvases in drawing order, bottom first.
    std::vector<Canvas*> Canvases();
    /// The button a press at this screen point would reach (interactable or not); null when the
    /// press would hit nothing or an element without a button.
    Button* ButtonAt(Vec2 screenPoint);
    /// Clicks the button a press here reaches, if it is interactable; returns whether one was clicked.
    bool ClickAt(Vec2 screenPoint);
    /// Lays out every shown grid now.
    void ForceUpdateCanvases();

private:
    void OnBeforeUpdate();
    Object* HitIn(Canvas& canvas, Vec2 screenPoint);

    Engine* engine_;
    std::vector<Ref<Canvas>> canvases_;
    std::vector<Ref<GridLayout>> grids_;
    std::vector<Ref<GridLayout>> gridWalk_; ///< the copy walked each frame, kept for its storage
    bool walkingGrids_ = false;
};

} // namespace eng
