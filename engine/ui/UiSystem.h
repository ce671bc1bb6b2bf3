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
class ScrollView;

/// The engine's UI facility, made by the first canvas or grid. Each frame, before the updates, it
/// follows the primary pointer; the press stays readable by gameplay either way:
/// - a press holds the button under it, if any (its pressed look); releasing it over that same
///   button clicks it, so a tap inside one frame clicks in that frame;
/// - a press in no scroll view that has something to scroll stays a press however far it slides
///   while the pointer stays over its button; leaving the button lets it go for good;
/// - a press in such a scroll view (the nearest one on the pressed element or above it) becomes a
///   drag once the pointer is more than 20 canvas units from where it went down: the button is let
///   go without a click, and the view follows the pointer along its enabled axes, stopping at its
///   ends;
/// - the wheel scrolls the scroll view under the pointer (one that scrolls only sideways takes
///   the up-and-down turn as a sideways one).
/// Which element a press reaches:
/// - only shown elements on shown canvases; canvases from the top (sortOrder, then creation);
///   within a canvas later siblings lie over earlier ones and children over their parents;
/// - the topmost button or raycast-target image whose screen rect holds the point (and which no
///   scroll view above it clips away) takes the press; the press goes to the button on that
///   element or its nearest ancestor, and never to anything below it;
/// - a non-interactable button takes the press and does nothing; an opacity group with
///   blocksClicks false hides its subtree from presses; a scroll view's own rect takes presses too.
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
    /// The element a press at this screen point would reach, or null.
    Object* HitAt(Vec2 screenPoint);
    /// The button a press at this screen point would reach (interactable or not); null when the
    /// press would hit nothing or an element without a button.
    Button* ButtonAt(Vec2 screenPoint);
    /// Clicks the button a press here reaches, if it is interactable; returns whether one was clicked.
    bool ClickAt(Vec2 screenPoint);
    /// Lays out every shown grid now.
    void ForceUpdateCanvases();

private:
    /// One press of the primary pointer, from down to up.
    struct Gesture {
        bool active = false;
        bool dragging = false;
        Vec2 start{0.0f};     ///< where it went down, screen pixels
        Vec2 last{0.0f};      ///< where the last move ended
        bool scrolls = false; ///< it began in a scroll view, so it may become a drag
        Ref<Button> button;
        Ref<ScrollView> view;
    };

    void OnBeforeUpdate();
    void BeginPress(Vec2 at);
    void Drag(Vec2 at);
    void EndPress(Vec2 at);
    void ReleaseButton();
    void Wheel(Vec2 at, Vec2 notches);
    Object* HitIn(Canvas& canvas, Vec2 screenPoint);

    Engine* engine_;
    std::vector<Ref<Canvas>> canvases_;
    std::vector<Ref<GridLayout>> grids_;
    std::vector<Ref<GridLayout>> gridWalk_; ///< the copy walked each frame, kept for its storage
    bool walkingGrids_ = false;
    Gesture gesture_;
};

} // namespace eng
