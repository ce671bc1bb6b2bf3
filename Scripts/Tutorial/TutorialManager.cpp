/*
 * Drives the guide as a small state machine: ExecuteCurrentStep sets up the step held in
 * currentStep, and the player callbacks mark it done and advance through NextStep. During step 0 a
 * polling routine collects the tray buttons, then starts a second routine that leads the hand from
 * button to button. Both routines watch the step state that the callbacks change, and the hand
 * cycle is also stopped through its handle. PositionOf and PlaceAt are inverses for UI elements,
 * so a move is computed in screen pixels whichever canvas the hand is on.
 */
#include "Scripts/Tutorial/TutorialManager.h"

#include "Scripts/LevelManager/PrefKeys.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace {

const char* const kSelectText = "SELECT ROAD TILES TO BUILD YOUR PATH.";
const char* const kPlaceText = "TAP A HIGHLIGHTED AREA TO PLACE IT.";
/// Every copy of the tray's button template carries this in its name.
constexpr std::string_view kButtonNameFragment = "RoadPieceButton";

// The name fragment may stand anywhere, so copies with a prefix or suffix match too. The
// destroyed() test keeps buttons of an old tray out when RefreshTargets collects again after a
// shuffle.
bool IsTrayButton(const eng::Object& o) {
    return !o.destroyed() && o.name.find(kButtonNameFragment) != std::string::npos;
}

// Canvas units times this factor give screen pixels. Without a canvas the factor is 1, so units
// and pixels count as the same.
float CanvasScale(const eng::RectTransform& rect) {
    const eng::Canvas* canvas = rect.canvas();
    return canvas != nullptr ? canvas->ScaleFactor() : 1.0f;
}

const char* YesNo(bool value) {
    return value ? "true" : "false";
}

} // namespace

// --- steps ------------------------------------------------------------------------------------------

void TutorialManager::OnStart() {
    if (DestinationObject) {
        DestinationObject->SetActive(false);
    }
    // Returning here leaves the destination hidden, and the cleared flag keeps the tray and
    // placement from notifying.
    if (eng::Engine::Current().prefs().GetInt(PrefKeys::TutorialCompleted, 0) == 1) {
        isTutorialActive = false;
        return;
    }
    if (isTutorialActive) {
        // The tray fills itself at the end of the first frame; its buttons exist a frame later.
        StartRoutine(StartAfterOneFrame());
    }
}

eng::Routine TutorialManager::StartAfterOneFrame() {
    co_await eng::NextFrame{};
    StartTutorial();
}

void TutorialManager::StartTutorial() {
    if (DestinationObject) {
        DestinationObject->SetActive(true);
    }
    if (tutorialOverlay) {
        tutorialOverlay->SetActive(true);
    }
    ExecuteCurrentStep();
}

void TutorialManager::ExecuteCurrentStep() {
    eng::Log::Info("Executing tutorial step: " + std::to_string(currentStep));
    waitingForPlayerAction = false;
    stepCompleted = false;
    switch (currentStep) {
    case 0:
        if (tutorialText) {
            tutorialText->text = kSelectText;
        }
        // Set before the routine starts, because the routine ends as soon as it finds this flag
        // false.
        waitingForPlayerAction = true;
        StartRoutine(WaitForRoadPiecesAndStartHand());
        break;
    case 1:
        if (tutorialText) {
            tutorialText->text = kPlaceText;
        }
        waitingForPlayerAction = true;
        if (handPNG) {
            handPNG->SetActive(false);
        }
        break;
    // Placing the tile in step 1 moves currentStep to 2, which lands here and ends the guide.
    default:
        CompleteTutorial();
        break;
    }
}

void TutorialManager::NextStep() {
    // Steps 0 and 1 both wait for the player, so the next button alone does not get past them. The
    // callbacks set stepCompleted before calling NextStep for this reason.
    if (!stepCompleted && waitingForPlayerAction) {
        return;
    }
    StopHandAnimation();
    currentStep += 1;
    ExecuteCurrentStep();
}

void TutorialManager::OnTileSelect() {
    // Picks made after the first one, while step 1 waits for the placement, change nothing in the
    // guide.
    if (currentStep != 0) {
        return;
    }
    stepCompleted = true;
    StopHandAnimation();
    NextStep();
}

void TutorialManager::OnTilePlaced() {
    if (currentStep != 1) {
        return;
    }
    stepCompleted = true;
    NextStep();
}

void TutorialManager::CompleteTutorial() {
    StopHandAnimation();
    if (tutorialOverlay) {
        tutorialOverlay->SetActive(false);
    }
    // A skip leaves currentStep and waitingForPlayerAction as they were, so in step 0 this flag
    // alone tells the polling routine to end.
    isTutorialActive = false;
    // No save of its own: the next save by anyone makes it durable.
    eng::Engine::Current().prefs().SetInt(PrefKeys::TutorialCompleted, 1);
}

void TutorialManager::SkipTutorial() {
    StopHandAnimation();
    CompleteTutorial();
}

// --- hand pointer -----------------------------------------------------------------------------------

eng::Routine TutorialManager::WaitForRoadPiecesAndStartHand() {
    eng::Log::Info("Waiting for road pieces to be ready...");
    const float timeout = kButtonWaitTimeout;
    float timer = 0.0f;
    while (true) {
        // Once a pick or a skip has ended the first step, a hand that started now would stay on
        // screen for the rest of the level.
        if (!isTutorialActive || currentStep != 0 || !waitingForPlayerAction) {
            co_return;
        }
        FindRoadPiecePositions();
        if (static_cast<int>(roadPiecePositions.size()) >= kHandButtons) {
            StartHandAnimation();
            co_return;
        }
        // The timer adds up nominal waits rather than measured time: about fifty looks 0.1 s apart
        // reach the 5 s limit. The limit is tested after the wait, so no further look follows it.
        timer += kButtonPollSeconds;
        co_await eng::WaitSeconds{kButtonPollSeconds};
        if (timer >= timeout) {
            eng::Log::Error("Timeout waiting for road pieces. Hand animation will not start.");
            co_return;
        }
    }
}

// Builds a fresh list and swaps it in whole, so no reference to an old button remains. Matching
// children of the parent are all taken, active or not, even beyond three.
void TutorialManager::FindRoadPiecePositions() {
    std::vector<eng::Ref<eng::Object>> found;
    if (eng::Object* parent = roadPieceParent.get()) {
        // Indexed, with the count read on every pass, as children may come and go meanwhile.
        for (std::size_t i = 0; i < parent->children().size(); ++i) {
            eng::Object* child = parent->children()[i];
            if (IsTrayButton(*child)) {
                found.emplace_back(child);
            }
        }
    }
    // The scene-wide search runs only when the parent gave no button at all. If it gave two, the
    // list stays at two and the hand does not start.
    if (found.empty()) {
        for (eng::Object* o : object().world().objects()) {
            if (o->activeInHierarchy() && IsTrayButton(*o)) {
                found.emplace_back(o);
                if (static_cast<int>(found.size()) == kHandButtons) {
                    break;
                }
            }
        }
    }
    roadPiecePositions = std::move(found);
}

void TutorialManager::StartHandAnimation() {
    eng::Log::Info("Starting hand animation...");
    if (!handPNG) {
        eng::Log::Error("Hand PNG not assigned.");
        return;
    }
    if (static_cast<int>(roadPiecePositions.size()) < kHandButtons) {
        eng::Log::Error("Road Piece Positions not found! Found: " +
                        std::to_string(roadPiecePositions.size()));
        return;
    }
    handPNG->SetActive(true);
    currentHandTarget = 0;
    // Ends an earlier cycle first, so that two cycles never advance currentHandTarget at the same
    // time.
    if (!handAnimationRoutine.done()) {
        StopRoutine(handAnimationRoutine);
    }
    handAnimationRoutine = StartRoutine(AnimateHandCycle());
}

bool TutorialManager::RefreshTargets() {
    const auto live = [this] {
        return currentHandTarget >= 0 && currentHandTarget < static_cast<int>(roadPiecePositions.size()) &&
               roadPiecePositions[static_cast<std::size_t>(currentHandTarget)].live();
    };
    if (live()) {
        return true;
    }
    // A shuffle destroyed the buttons: carry on over the new ones.
    FindRoadPiecePositions();
    // Leaving on an empty list also keeps the modulo below from dividing by zero.
    const int visited = std::min(kHandButtons, static_cast<int>(roadPiecePositions.size()));
    if (visited == 0) {
        return false;
    }
    // Keeps the hand's place in the round where the new tray allows it: target 2 stays 2 with
    // three buttons but becomes 0 with two. The max is there because a negative left operand would
    // give a negative remainder.
    currentHandTarget = std::max(currentHandTarget, 0) % visited;
    return live();
}

// Each pass checks the step, makes sure the target still exists, moves, pauses and picks the next
// index. With three buttons the targets run 0, 1, 2, 0.
eng::Routine TutorialManager::AnimateHandCycle() {
    int cycles = 0;
    co_await eng::WaitSeconds{kHandStartDelay};
    while (true) {
        if (!waitingForPlayerAction || currentStep != 0) {
            co_return;
        }
        ++cycles;
        if (!RefreshTargets()) {
            co_return; // no buttons left to point at; the hand stays where it is
        }
        // Read once per move, so a button that shifts while the hand is under way is met at its
        // new place only on a later visit.
        const eng::Vec3 target = PositionOf(*roadPiecePositions[static_cast<std::size_t>(currentHandTarget)]);
        co_await MoveHandToPosition(target);
        co_await eng::WaitSeconds{handWaitTime};
        // Counted again because the list may have been replaced during the waits above.
        const int visited = std::min(kHandButtons, static_cast<int>(roadPiecePositions.size()));
        currentHandTarget = visited > 0 ? (currentHandTarget + 1) % visited : 0;
        if (cycles >= kMaxHandCycles) {
            eng::Log::Warning("Hand animation stopped after 100 cycles.");
            co_return;
        }
    }
}

// The target comes by value, so the coroutine keeps its own copy across its suspensions.
// handMoveSpeed must be positive, as progress has to pass 1 for the loop to end; at 2 a move takes
// about half a scaled second.
eng::Routine TutorialManager::MoveHandToPosition(eng::Vec3 targetPosition) {
    if (!handPNG) {
        co_return;
    }
    const eng::Vec3 start = PositionOf(*handPNG);
    float progress = 0.0f;
    if (glm::distance(start, targetPosition) >= kHandSnapDistance) {
        while (progress <= 1.0f) {
            SetHandTrigger("Stop");
            progress += eng::Time::Get().deltaTime * handMoveSpeed;
            // The reference is resolved anew on each frame, since the hand may be destroyed while
            // the routine is suspended.
            if (eng::Object* hand = handPNG.get()) {
                // Interpolates from the fixed start, so the path does not depend on the frame
                // rate. The clamp stops the last step, say progress 1.03, from overshooting.
                PlaceAt(*hand, start + (targetPosition - start) * std::clamp(progress, 0.0f, 1.0f));
            }
            co_await eng::NextFrame{};
        }
    }
    if (eng::Object* hand = handPNG.get()) {
        PlaceAt(*hand, targetPosition);
    }
    SetHandTrigger("Tap");
}

void TutorialManager::StopHandAnimation() {
    // Must cope with no cycle running: a tile pick calls this directly and again through NextStep.
    if (!handAnimationRoutine.done()) {
        StopRoutine(handAnimationRoutine);
    }
    handAnimationRoutine = eng::RoutineHandle();
    if (handPNG) {
        handPNG->SetActive(false);
    }
}

void TutorialManager::SetHandTrigger(const char* name) {
    if (handAnim) {
        handAnim->SetTrigger(name);
    }
}

// --- authoring aids ---------------------------------------------------------------------------------

void TutorialManager::TestHandAnimation() {
    // Skips the polling, but the cycle still ends after its start delay unless step 0 is waiting
    // for the player.
    FindRoadPiecePositions();
    StartHandAnimation();
}

void TutorialManager::DebugTutorialState() const {
    eng::Log::Info(std::string("isTutorialActive: ") + YesNo(isTutorialActive));
    eng::Log::Info("currentStep: " + std::to_string(currentStep));
    eng::Log::Info(std::string("waitingForPlayerAction: ") + YesNo(waitingForPlayerAction));
    eng::Log::Info(std::string("stepCompleted: ") + YesNo(stepCompleted));
    eng::Log::Info("roadPiecePositions: " + std::to_string(roadPiecePositions.size()));
    eng::Log::Info(std::string("handAnimationRoutine: ") + YesNo(HandCycleRunning()));
    eng::Log::Info("currentHandTarget: " + std::to_string(currentHandTarget));
    eng::Log::Info(std::string("handPNG: ") + YesNo(handPNG.live()));
    eng::Log::Info(std::string("roadPieceParent: ") + YesNo(roadPieceParent.live()));
}

// --- positions --------------------------------------------------------------------------------------

eng::Vec3 TutorialManager::PositionOf(const eng::Object& object) {
    eng::RectTransform* rect = object.GetComponent<eng::RectTransform>();
    if (rect == nullptr) {
        return object.transform().position();
    }
    // A grid places new children only when the UI next lays out; read where they will stand.
    if (eng::Object* parent = object.parent()) {
        if (eng::GridLayout* grid = parent->GetComponent<eng::GridLayout>()) {
            grid->ForceRebuild();
        }
    }
    const eng::RectTransform::Frame frame = rect->ResolveFrame();
    // The pivot is a fraction of the rectangle: min (100, 50), size (80, 40) and pivot (0.5, 0.5)
    // give (140, 70), which a canvas scale of 2 turns into pixel (280, 140).
    const eng::Vec2 pivot = frame.rect.min + rect->pivot * frame.rect.size;
    return eng::Vec3(pivot * CanvasScale(*rect), 0.0f);
}

void TutorialManager::PlaceAt(eng::Object& object, const eng::Vec3& position) {
    eng::RectTransform* rect = object.GetComponent<eng::RectTransform>();
    if (rect == nullptr) {
        object.transform().SetPosition(position);
        return;
    }
    const eng::RectTransform::Frame parent = rect->ParentFrame();
    // The offset is divided by this scale below, so a parent flattened to zero leaves the element
    // where it was.
    if (parent.scale.x == 0.0f || parent.scale.y == 0.0f) {
        return;
    }
    const eng::Vec2 onCanvas = eng::Vec2(position) / CanvasScale(*rect);
    // With anchors apart, the reference point lies between them at the pivot's fraction. For a
    // parent at (0, 0) sized (400, 200) and both anchors at 0.5 it is (200, 100), so a target of
    // (140, 70) gives the offset (-60, -30) at parent scale 1.
    const eng::Vec2 anchor =
        parent.rect.min + parent.rect.size * glm::mix(rect->anchorMin, rect->anchorMax, rect->pivot);
    rect->anchoredPosition = (onCanvas - anchor) / parent.scale;
}
