/// @file TutorialManager.h The first-play guide: pick a tile, then place it, with a hand over the tray.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <vector>

namespace eng {
class Animator;
class Button;
class Text;
} // namespace eng

/// Runs once per install: the first game scene that finds no stored completion shows the overlay,
/// waits for a tray pick (the hand taps the tray meanwhile) and then for a tap on the board, and
/// stores the completion. The tray and placement tell it what the player did while
/// isTutorialActive is set.
///
/// Positions of UI elements (the tray buttons, and the hand when it is on a canvas) are their
/// pivots in screen pixels, so the hand can live on another canvas than the tray; other objects
/// use their world position.
class TutorialManager : public eng::Behaviour<TutorialManager> {
public:
    /// Seconds between two looks for the tray's buttons, and how long to look.
    static constexpr float kButtonPollSeconds = 0.1f;
    static constexpr float kButtonWaitTimeout = 5.0f;
    /// Buttons the hand needs before it starts, and the most it visits.
    static constexpr int kHandButtons = 3;
    /// Moves of the hand before it gives up.
    static constexpr int kMaxHandCycles = 101;
    /// Pause before the hand's first move.
    static constexpr float kHandStartDelay = 0.5f;
    /// Closer than this the hand jumps onto its target.
    static constexpr float kHandSnapDistance = 0.1f;

    bool isTutorialActive = true;            ///< the guide runs; the tray and placement notify only while set
    int currentStep = 0;                     ///< 0 = pick a tile, 1 = place it, other values = done
    eng::Ref<eng::Object> tutorialOverlay;   ///< guide text and buttons; authored hidden
    eng::Ref<eng::Text> tutorialText;        ///< the current step's guide text
    eng::Ref<eng::Button> nextButton;        ///< bound to NextStep in the scene
    eng::Ref<eng::Button> skipButton;        ///< bound to SkipTutorial in the scene
    eng::Ref<eng::Object> handPNG;           ///< the hand image; authored hidden
    eng::Ref<eng::Object> roadPieceParent;   ///< parent of the tray's buttons
    float handMoveSpeed = 2.0f;              ///< move progress per scaled second
    float handWaitTime = 1.0f;               ///< pause after each move, seconds
    eng::Ref<eng::Animator> handAnim;        ///< triggers "Stop" while moving and "Tap" on arrival
    eng::Ref<eng::Object> DestinationObject; ///< shown when the tutorial starts, never hidden again

    // Internal state, not set in the scene.
    bool waitingForPlayerAction = false;                   ///< the current step waits for the player
    bool stepCompleted = false;                            ///< the player did what the step asks
    std::vector<eng::Ref<eng::Object>> roadPiecePositions; ///< the collected tray buttons
    eng::RoutineHandle handAnimationRoutine;               ///< the running hand cycle, if any
    int currentHandTarget = 0;                             ///< index of the next button to visit

    /// Hides the destination and, unless completed or switched off, starts the tutorial a frame later.
    void OnStart() override;

    void StartTutorial();
    void ExecuteCurrentStep();
    /// Moves on, but only when the current step does not wait for the player or was done.
    void NextStep();
    /// The player picked a tray tile.
    void OnTileSelect();
    /// The player pressed the board with a tile selected and input enabled, fitted or not.
    void OnTilePlaced();
    /// Ends the tutorial and stores its completion; saved by the store's next save.
    void CompleteTutorial();
    void SkipTutorial();

    /// Looks for the tray's buttons every 0.1 s for about 5 s, then starts the hand.
    eng::Routine WaitForRoadPiecesAndStartHand();
    /// Collects the tray's buttons: the children of roadPieceParent, else the first three in the scene.
    void FindRoadPiecePositions();
    void StartHandAnimation();
    /// Visits the first three buttons in turn until the player acts.
    eng::Routine AnimateHandCycle();
    /// One move of the hand onto a position, ending with a tap.
    eng::Routine MoveHandToPosition(eng::Vec3 targetPosition);
    /// Ends the cycle and hides the hand; a move under way runs on unseen.
    void StopHandAnimation();

    /// Authoring aids: start the hand from the editor, and log every field of the state.
    void TestHandAnimation();
    void DebugTutorialState() const;

    /// A hand cycle is running.
    bool HandCycleRunning() const { return !handAnimationRoutine.done(); }

    /// Where an object stands for the hand: a UI pivot in screen pixels, else the world position.
    static eng::Vec3 PositionOf(const eng::Object& object);
    /// Puts an object there, in the same terms.
    static void PlaceAt(eng::Object& object, const eng::Vec3& position);

private:
    eng::Routine StartAfterOneFrame();
    /// Collects the buttons again when the one the hand heads for is gone (a shuffle redrew the tray).
    bool RefreshTargets();
    void SetHandTrigger(const char* name);
};
