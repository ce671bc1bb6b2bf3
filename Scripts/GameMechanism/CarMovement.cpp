/*
 * Drives the car from tile to tile and decides how the drive ends, as a chain of routines.
 * StartMoving sets the first tile and starts MoveCar, which glides to a tile's centre, checks it
 * for a coin and asks the grid for the next one. When there is none, CheckGameOver picks a win, a
 * crash, a fall or a short wait for a new tile, which hands back to MoveCar. The flags isMoving,
 * _hasFailed and _hasWon keep a second drive from starting, while currentRoad and lastRoad carry
 * the route from one routine to the next.
 */
#include "Scripts/GameMechanism/CarMovement.h"

#include "Scripts/GameMechanism/PlacementManager.h"
#include "Scripts/GameMechanism/RoadPiece.h"
#include "Scripts/LevelManager/LevelManager.h"
#include "Scripts/Settings/PlayerSettings.h"
#include "Scripts/SoundManager/SoundManager.h"
#include "Scripts/UI/UIEntranceSequence.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using eng::IVec2;
using eng::Vec3;

namespace {

// Lengths of the crash and fall legs scale with the speed but stay watchable at either end.
constexpr float kMinLegSeconds = 0.2f;
constexpr float kMaxLegSeconds = 2.0f;
// The wait for a tile ahead: long enough to tap one in, never long enough to stall the level.
constexpr float kMinWaitSeconds = 0.5f;
constexpr float kMaxWaitSeconds = 2.0f;

constexpr float kCrashPush = 0.5f;
constexpr float kCrashPauseSeconds = 0.3f;
constexpr float kFallReach = 0.5f;
constexpr float kFallDepth = 2.0f;
constexpr float kFallArc = 0.5f;
constexpr float kFallPitchDegrees = 45.0f;
constexpr float kFallPauseSeconds = 0.5f;
constexpr float kSlowDownFactor = 0.5f;
constexpr float kFastForwardFactor = 3.0f;

// A push of 0.5 units at speed 5 would take 0.1 s and is stretched to 0.2 s; a fall of 2 units at
// speed 0.5 would take 4 s and is cut to 2 s.
float LegSeconds(float distance, float speed) {
    return std::clamp(distance / speed, kMinLegSeconds, kMaxLegSeconds);
}

float FrameSeconds() {
    return eng::Time::Get().deltaTime;
}

// Null when there is no level manager, so callers test the result before using it.
LevelManager* Level() {
    return LevelManager::Instance.get();
}

void PlaySound(const char* title) {
    if (SoundManager* sound = SoundManager::Instance.get()) {
        sound->PlaySound(title);
    }
}

void DropIn(const eng::Ref<eng::Object>& popup) {
    if (!popup) {
        return;
    }
    popup->SetActive(true);
    if (UIEntranceSequence* entrance = popup->GetComponent<UIEntranceSequence>()) {
        entrance->Show();
    }
}

} // namespace

// --- lifecycle ------------------------------------------------------------------------------------

void CarMovement::OnCreate() {
    // The first car keeps the slot; another one takes it only when the reference is empty.
    if (!instance) {
        instance = this;
    }
}

void CarMovement::OnStart() {
    // Read once at the start; without a level manager the speed keeps the value it already had.
    if (LevelManager* level = Level()) {
        speed = level->CarSpeed();
    }
    gridManager = object().world().FindObjectOfType<GridManager>();
}

// --- driving --------------------------------------------------------------------------------------

void CarMovement::StartMoving(RoadPiece& startRoad) {
    // A tile registered after the outcome was decided (tapped just before it) must not start a
    // second drive under the crash or fall sequence, nor a second win.
    if (isMoving || _hasFailed || _hasWon) {
        return;
    }
    if (LevelManager* level = Level(); level && level->carControllerButton) {
        level->carControllerButton->interactable = true;
    }
    currentRoad = &startRoad;
    isMoving = true;
    StartRoutine(MoveCar());
}

// Serves both directions: after a pause the new routine ends at its first check, after a resume it
// drives on towards currentRoad, which a pause leaves unchanged.
void CarMovement::PauseUnPause() {
    StartRoutine(MoveCar());
    eng::Log::Info("game pause/unpause");
}

RoadPiece* CarMovement::GetNextRoad() const {
    if (!gridManager || !currentRoad) {
        return nullptr;
    }
    return gridManager->GetNextRoadInPath(*currentRoad, lastRoad.get(), visitedPositions);
}

void CarMovement::CheckForCoin() {
    if (!gridManager) {
        return;
    }
    const Vec3 p = transform().position();
    const float cell = gridManager->cellSize;
    // Dividing by the cell size and rounding absorbs small position errors: x = 6.1 on cells of
    // size 2 gives 3.05, so column 3.
    gridManager->CollectCoin(IVec2(eng::RoundHalfEven(p.x / cell), eng::RoundHalfEven(p.z / cell)));
}

eng::Routine CarMovement::MoveCar() {
    eng::Transform& car = transform();
    for (;;) {
        LevelManager* level = Level();
        // A won car stays "moving" but never drives again, so a resume on the win popup cannot book
        // the win twice.
        if (!isMoving || !currentRoad || _hasWon || (level && level->_isGamePaused)) {
            co_return;
        }
        const Vec3 targetPosition = currentRoad->transform().position();

        while (glm::distance(car.position(), targetPosition) > kArriveDistance) {
            const float dt = FrameSeconds();
            // Recomputed each frame, so the car turns gradually while its position already moves
            // straight towards the tile.
            const Vec3 toTarget = eng::SafeNormalize(targetPosition - car.position());
            car.SetRotation(
                eng::RotateTowards(car.rotation(), eng::LookRotation(toTarget), kTurnDegreesPerSecond * dt));
            car.SetPosition(eng::MoveTowards(car.position(), targetPosition, speed * dt));
            co_await eng::NextFrame{};
        }

        // The loop ends just short of the centre; snapping removes the remainder, so errors do not
        // add up from tile to tile.
        car.SetPosition(targetPosition);
        visitedPositions.insert(targetPosition);
        // The tile behind is marked only once the car has arrived on the following one; on the
        // first tile there is none to mark.
        if (lastRoad) {
            lastRoad->MarkVisited();
        }
        CheckForCoin();

        co_await eng::WaitSeconds{kTileWaitSeconds};

        RoadPiece* next = GetNextRoad();
        // Fetched again because other code ran during the waits, and the earlier pointer may no
        // longer be valid.
        level = Level();
        // Leaves before currentRoad and lastRoad advance, so a resumed drive repeats the search
        // from this same tile.
        if (level && level->_isGamePaused) {
            co_return;
        }
        if (next == nullptr) {
            // isMoving stays true while the outcome is being decided, which makes StartMoving
            // refuse a tile registered in the meantime.
            StartRoutine(CheckGameOver());
            co_return;
        }
        lastRoad = currentRoad;
        currentRoad = next;
    }
}

// --- end of the road ------------------------------------------------------------------------------

int CarMovement::HeadingIndex() const {
    const Vec3 heading = eng::SafeNormalize(transform().forward());
    for (int d = 0; d < static_cast<int>(GridManager::worldDirections.size()); ++d) {
        // Compares directions by their dot product, which is 1 when they are parallel and 0 at a
        // right angle, so a slightly turned car still matches its direction.
        if (glm::dot(GridManager::worldDirections[d], heading) > kHeadingDot) {
            return d;
        }
    }
    // No direction is close enough, for instance in the middle of a turn; CheckGameOver treats
    // this as a road that ends.
    return -1;
}

bool CarMovement::IsNextPositionBlocked() const {
    if (!gridManager) {
        return false;
    }
    const float cell = gridManager->cellSize;
    // Looks exactly one cell along the nose: from (3, 0, 2) facing +z on cells of size 1 the
    // tested cell is (3, 3).
    const Vec3 ahead = transform().position() + eng::SafeNormalize(transform().forward()) * cell;
    const int gx = eng::RoundHalfEven(ahead.x / cell);
    const int gz = eng::RoundHalfEven(ahead.z / cell);
    // Tapped tiles are recorded one unit up at their cell position, which is the cell index itself
    // on a board of cell size 1: a tile still dropping in counts as an obstacle from its tap on.
    if (PlacementManager* placement = PlacementManager::instance.get()) {
        const Vec3 tapped(static_cast<float>(gx), 1.0f, static_cast<float>(gz));
        if (placement->tilePlacedPosition.count(tapped) != 0) {
            return true;
        }
    }
    return gridManager->blockedPositions.count(IVec2(gx, gz)) != 0;
}

// Clearing isMoving also makes any MoveCar started later, such as by a resume, end at its first
// check.
void CarMovement::Fail() {
    _hasFailed = true;
    isMoving = false;
    if (LevelManager* level = Level()) {
        level->isPlayerInputDisabled = true;
    }
}

// The order of the tests matters: the end point comes first, so an obstacle behind it cannot turn
// a win into a crash, and an obstacle comes before the missing road, so the car crashes instead of
// falling.
eng::Routine CarMovement::CheckGameOver() {
    if (!gridManager || !currentRoad) {
        co_return;
    }
    GridManager& board = *gridManager;
    const bool atEnd = board.IsAtEndPoint(*currentRoad);

    if (atEnd) {
        PlayerSettings::VibrateIfEnabled();
        // Set before the level manager is needed, so the win also blocks further driving when
        // there is none.
        _hasWon = true;
        LevelManager* level = Level();
        if (level == nullptr) {
            co_return;
        }
        level->AddCollectedCoinAtTheEndofLevel();
        // Hides the board root and with it this car: the routine is stopped at its next wait, so
        // the rest of this step still runs.
        level->GameEndPopUp();
        PlaySound("SuccessSound");
        if (level->winPopup) {
            level->winPopup->SetActive(true);
        }
        level->UpdateWinPopupUi();
        if (level->winPopup) {
            if (UIEntranceSequence* entrance = level->winPopup->GetComponent<UIEntranceSequence>()) {
                entrance->Show();
            }
        }
        co_return;
    }

    PlayerSettings::VibrateIfEnabled();

    if (IsNextPositionBlocked()) {
        Fail();
        StartRoutine(HandleFailSequenceBlock());
        co_return;
    }

    const int d = HeadingIndex();
    if (d < 0 || !currentRoad->HasRoad(d)) {
        Fail();
        StartRoutine(HandleFailSequenceFall(kFallReach));
        co_return;
    }

    // The road goes on straight ahead but has no tile yet: creep forward and let only that cell
    // take one.
    float elapsed = 0.0f;
    // Faster cars wait for less time: speed 2 gives 1 s, while speed 8 would give 0.25 s and is
    // held at 0.5 s.
    const float waitTime = std::clamp(2.0f / speed, kMinWaitSeconds, kMaxWaitSeconds);
    const Vec3 here = currentRoad->transform().position();
    board.UpdateValidPositionFrontOnly(eng::RoundHalfEven(here.x / board.cellSize),
                                       eng::RoundHalfEven(here.z / board.cellSize), d);
    const Vec3 moveDirection = transform().forward();
    while (elapsed < waitTime) {
        const float dt = FrameSeconds();
        transform().SetPosition(transform().position() + moveDirection * speed * dt);
        if (RoadPiece* next = GetNextRoad()) {
            lastRoad = currentRoad;
            currentRoad = next;
            // The new routine starts from wherever the car has crept to and steers for the new
            // tile's centre.
            StartRoutine(MoveCar());
            co_return;
        }
        elapsed += dt;
        co_await eng::NextFrame{};
    }

    // Time ran out with no tile. The car has already crept forward, so it drives only 0.25 units
    // more before it drops, not 0.5.
    Fail();
    StartRoutine(HandleFailSequenceFall(kFallReach / 2.0f));
}

// --- crash and fall -------------------------------------------------------------------------------

eng::Transform& CarMovement::Body() const {
    // The crash and fall move the separate body object when there is one, otherwise the car's own
    // object.
    eng::Object* body = carTransform.get();
    return body != nullptr ? body->transform() : transform();
}

eng::Routine CarMovement::DriveBodyForward(float distance) {
    eng::Transform& body = Body();
    const Vec3 driveTarget = body.position() + body.forward() * distance;
    float timer = 0.0f;
    const float driveDuration = LegSeconds(distance, speed);
    // Start and target are fixed before the loop; each step interpolates between them instead of
    // adding to the last position, so uneven frames do not change the path.
    const Vec3 start = body.position();
    while (timer < driveDuration) {
        const float t = eng::Clamp01(timer / driveDuration);
        body.SetPosition(start + (driveTarget - start) * t);
        timer += FrameSeconds();
        co_await eng::NextFrame{};
    }
    // The last step in the loop has t below 1, so the exact end point must be set here.
    body.SetPosition(driveTarget);
}

void CarMovement::ShowFailPopup() {
    PlaySound("FailSound");
    LevelManager* level = Level();
    if (level == nullptr) {
        return;
    }
    level->GameEndPopUp();
    DropIn(level->failPopup);
}

eng::Routine CarMovement::HandleFailSequenceBlock() {
    if (LevelManager* level = Level()) {
        level->DeactiveAllButtons();
    }
    // The popup has to wait for the push and the pause, hence the awaits instead of separately
    // started routines.
    co_await DriveBodyForward(kCrashPush);
    co_await eng::WaitSeconds{kCrashPauseSeconds};
    ShowFailPopup();
}

eng::Routine CarMovement::HandleFailSequenceFall(float forwardDistance) {
    if (LevelManager* level = Level()) {
        level->DeactiveAllButtons();
    }
    co_await DriveBodyForward(forwardDistance);

    eng::Transform& body = Body();
    const Vec3 fallStart = body.position();
    // Taken before the body tips, so forward is still the driving direction and the fall ends 0.5
    // units ahead and 2 units down.
    const Vec3 fallEnd = fallStart + body.forward() * kFallReach + Vec3(0.0f, -kFallDepth, 0.0f);
    float timer = 0.0f;
    const float fallDuration = LegSeconds(kFallDepth, speed);
    const eng::Quat startRotation = body.rotation();
    const eng::Quat endRotation =
        eng::Euler(eng::EulerAngles(startRotation) + Vec3(kFallPitchDegrees, 0.0f, 0.0f));
    while (timer < fallDuration) {
        const float t = timer / fallDuration;
        const float k = eng::Clamp01(t);
        // The arc lifts the middle of the straight drop, so the car tips off the edge slowly and
        // then steepens.
        const float lift = kFallArc * std::sin(std::numbers::pi_v<float> * t);
        body.SetPosition(fallStart + (fallEnd - fallStart) * k + Vec3(0.0f, lift, 0.0f));
        body.SetRotation(eng::Nlerp(startRotation, endRotation, k));
        timer += FrameSeconds();
        co_await eng::NextFrame{};
    }
    body.SetPosition(fallEnd);

    co_await eng::WaitSeconds{kFallPauseSeconds};
    ShowFailPopup();
}

// Starts the crash without going through CheckGameOver; _hasFailed then keeps StartMoving from
// beginning another drive.
void CarMovement::TriggerBlockedFail() {
    _hasFailed = true;
    isMoving = false;
    StartRoutine(HandleFailSequenceBlock());
}

// --- speed control --------------------------------------------------------------------------------

eng::Routine CarMovement::ProcessCostOverTime(float duration) {
    int elapsedSeconds = 0;
    const float actualSpeed = speed;
    // MoveCar reads speed every frame, so the halving shows at once, even between two tiles.
    speed *= kSlowDownFactor;
    // Whole seconds only: 4.5 s of slow-down lasts five.
    while (duration > static_cast<float>(elapsedSeconds)) {
        elapsedSeconds += 1;
        co_await eng::WaitSeconds{1.0f};
    }
    speed = actualSpeed;
    eng::Log::Info("Cost processing complete.");
}

void CarMovement::StartCarController(float durationInSeconds) {
    StartRoutine(ProcessCostOverTime(durationInSeconds));
}

void CarMovement::StartCarFastForward() {
    // Multiplies the current speed, so calls compound: from 2, one call gives 6 and a second gives
    // 18.
    speed *= kFastForwardFactor;
}
