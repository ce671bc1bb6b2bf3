/// @file CarMovement.h The car: drives the built road tile by tile and plays out the end of the road.
#pragma once

#include "Scripts/GameMechanism/GridManager.h"
#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

class RoadPiece;

/// On the car template. The board makes one car per level on the start cell and starts it with the
/// first registered tile; from then on the car asks the board for each next tile, and when there is
/// none it decides between a win, a crash, a fall and a short wait for a tile straight ahead.
///
/// Every routine runs on the car's own object, so hiding the board root (pause, end of level) ends
/// them all. Driving, the crash test and the coin test use the car's own object; the crash and fall
/// sequences move carTransform.
class CarMovement : public eng::Behaviour<CarMovement> {
public:
    /// The car the level controller addresses; claimed on creation when it holds no live car.
    static inline eng::Ref<CarMovement> instance;

    /// Degrees the car turns per second toward the next tile centre.
    static constexpr float kTurnDegreesPerSecond = 180.0f;
    /// A tile centre counts as reached this close.
    static constexpr float kArriveDistance = 0.05f;
    /// Scaled seconds the car stands on each tile centre before asking for the next tile.
    static constexpr float kTileWaitSeconds = 0.05f;
    /// A heading belongs to a board direction when its dot product with it is above this.
    static constexpr float kHeadingDot = 0.9f;

    float speed = 2.0f;                        ///< world units per second, read anew every frame
    eng::Ref<RoadPiece> currentRoad;           ///< the tile driven to, or stood on
    eng::Ref<RoadPiece> lastRoad;              ///< the tile left to reach currentRoad
    eng::Ref<GridManager> gridManager;         ///< the board, found when the scene starts
    bool isMoving = false;                     ///< from StartMoving until a crash or fall; a win keeps it
    GridManager::PositionSet visitedPositions; ///< tile centres reached; the board skips these
    eng::Ref<eng::Object> carTransform;        ///< what the crash and fall move and turn; set in the template

    void OnCreate() override;
    void OnStart() override;

    /// Starts the drive toward startRoad. Ignored while moving, and for good once the car has crashed,
    /// fallen or won.
    void StartMoving(RoadPiece& startRoad);
    /// Starts a fresh drive; called by the level controller around hiding and showing the board.
    void PauseUnPause();
    /// The drive routine.
    eng::Routine MoveCar();
    /// The board's next connected, unvisited tile after currentRoad, or null.
    RoadPiece* GetNextRoad() const;
    /// Collects the coin on the cell under the car, if there is one.
    void CheckForCoin();

    /// The end-of-road decision, started by the drive when the road runs out.
    eng::Routine CheckGameOver();
    /// Whether the cell straight ahead holds a block tile or any tile tapped in this level.
    bool IsNextPositionBlocked() const;
    /// Direction index 0..3 of the car's heading, or -1 when it faces along no board direction.
    int HeadingIndex() const;

    /// Pushes the car half a unit into the obstacle, then brings in the fail popup.
    eng::Routine HandleFailSequenceBlock();
    /// Rolls the car forwardDistance on, drops it two units below the road, then the fail popup.
    eng::Routine HandleFailSequenceFall(float forwardDistance);
    /// Stops the car and plays the crash, without locking the player's input.
    void TriggerBlockedFail();

    /// The slow-down: half speed for ceil(duration) whole scaled seconds, then the saved speed.
    eng::Routine ProcessCostOverTime(float duration);
    void StartCarController(float durationInSeconds);
    void StartCarFastForward();

    /// The car has crashed or fallen in this level.
    bool HasFailed() const { return _hasFailed; }
    /// The car has reached the end cell in this level.
    bool HasWon() const { return _hasWon; }

private:
    /// carTransform, or the car's own object when the template leaves it unset.
    eng::Transform& Body() const;
    /// Linear push of the body along its facing; the first leg of both sequences.
    eng::Routine DriveBodyForward(float distance);
    /// "FailSound", board and tray hidden, fail popup dropped in.
    void ShowFailPopup();
    void Fail();

    bool _hasFailed = false; ///< a crash or fall began: no second drive may start
    bool _hasWon = false;    ///< the win was booked: the car never drives again
};
