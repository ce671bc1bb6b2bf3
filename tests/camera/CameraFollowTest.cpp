// The follow camera: target search, drag with dead zone, two fingers, return delay and damping.
#include "Scripts/Camera/CameraFollow.h"
#include "Scripts/GameMechanism/GridManager.h"
#include "engine/core/Math.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

using namespace eng;
using eng::testkit::TestWorld;

namespace {

// A board that never builds: the camera only reads its car.
struct StubBoard : GridManager {
    void OnStart() override {}
};

constexpr float kTol = 1e-4f;

void ExpectNear(const Vec3& a, const Vec3& b, float tol = kTol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

class CameraFollowTest : public ::testing::Test {
protected:
    TestWorld tw;
    Object* camObj = nullptr;
    CameraFollow* cam = nullptr;
    StubBoard* board = nullptr;
    Object* car = nullptr;

    // A camera pitched 45 degrees down: its flattened forward is +z and its right +x.
    void MakeCamera(Vec3 start = Vec3(50.0f, 0.0f, 50.0f)) {
        camObj = &tw.world().CreateObject("Camera");
        camObj->transform().SetPosition(start);
        camObj->transform().SetRotation(Euler(45.0f, 0.0f, 0.0f));
        cam = &camObj->AddComponent<CameraFollow>();
    }
    void MakeBoard(bool withCar) {
        Object& b = tw.world().CreateObject("Board");
        board = &b.AddComponent<StubBoard>();
        if (withCar) {
            AddCar(Vec3(2.0f, 0.0f, 3.0f));
        }
    }
    void AddCar(Vec3 at) {
        car = &tw.world().CreateObject("Car");
        car->transform().SetPosition(at);
        board->carTransform = car;
    }
    Vec3 CamPos() const { return camObj->transform().position(); }
    // Keeps the camera where it is, so drag steps are measured from a fixed distance.
    void HoldStill() {
        cam->smoothTime = 0.0f;
        cam->followSpeed = 0.0f;
    }

    void Touches(std::vector<Touch> touches) {
        tw.input().QueueTouches(std::move(touches));
        tw.Step();
    }
    void Finger(TouchPhase phase, Vec2 at, int id = 0) { Touches({Touch{id, at, phase}}); }
};

TEST_F(CameraFollowTest, WaitsForTheBoardsCarThenJumpsToItAndFollows) {
    MakeCamera();
    tw.Step(3);
    ExpectNear(CamPos(), Vec3(50.0f, 0.0f, 50.0f)); // no board: nothing moves
    EXPECT_FALSE(cam->isFollowing);

    MakeBoard(false);
    tw.Step(3);
    ExpectNear(CamPos(), Vec3(50.0f, 0.0f, 50.0f)); // board without a car: still searching
    EXPECT_FALSE(cam->target);

    AddCar(Vec3(2.0f, 0.0f, 3.0f));
    tw.Step();
    // Found in the late update: a jump, not a glide.
    ExpectNear(CamPos(), Vec3(2.0f, 10.0f, -7.0f));
    EXPECT_TRUE(cam->isFollowing);
    EXPECT_TRUE(cam->target == car);
    ExpectNear(cam->targetPosition, Vec3(2.0f, 10.0f, -7.0f));
}

TEST_F(CameraFollowTest, KeepsALiveTargetAndSearchesAgainOnceItIsDestroyed) {
    MakeCamera();
    MakeBoard(true);
    tw.Step();
    Object* first = car;
    AddCar(Vec3(7.0f, 0.0f, 7.0f)); // the board's car changes, the live target stays
    tw.Step();
    EXPECT_TRUE(cam->target == first);

    tw.world().Destroy(*first);
    tw.Step();
    ExpectNear(CamPos(), Vec3(7.0f, 10.0f, -3.0f));
    EXPECT_TRUE(cam->target == car);
}

TEST_F(CameraFollowTest, FollowingGlidesWithDampingOnScaledTime) {
    MakeCamera();
    MakeBoard(true);
    tw.Step();
    const Vec3 before = CamPos();
    car->transform().SetPosition(Vec3(4.0f, 0.0f, 3.0f));
    tw.Step();
    const Vec3 goal(4.0f, 10.0f, -7.0f);
    // One frame in: moved toward the car, nowhere near there yet.
    EXPECT_GT(CamPos().x, before.x + 0.001f);
    EXPECT_LT(CamPos().x, goal.x - 0.5f);
    ExpectNear(cam->targetPosition, goal);

    tw.time().timeScale = 0.0f;
    const Vec3 frozen = CamPos();
    tw.Step(30);
    ExpectNear(CamPos(), frozen, 0.0f);

    tw.time().timeScale = 1.0f;
    tw.Advance(0.3f);
    const float afterSmoothTime = glm::distance(CamPos(), goal);
    EXPECT_LT(afterSmoothTime, 2.0f * 0.7f); // a critically damped spring is well on its way
    EXPECT_GT(afterSmoothTime, 0.05f);
    tw.Advance(3.0f);
    ExpectNear(CamPos(), goal, 1e-3f);
}

TEST(CameraFollowSmoothing, WithoutSmoothingCoversFollowSpeedTimesFrameOfTheWay) {
    struct Case {
        float followSpeed;
        float frameSeconds;
        float fraction; // of the remaining way covered in one frame
    };
    for (const Case c : {Case{5.0f, 0.1f, 0.5f}, Case{2.0f, 0.25f, 0.5f}, Case{5.0f, 0.2f, 1.0f},
                         Case{30.0f, 0.1f, 1.0f}, Case{0.0f, 0.1f, 0.0f}}) {
        SCOPED_TRACE(testing::Message() << "followSpeed " << c.followSpeed << " dt " << c.frameSeconds);
        TestWorld w(c.frameSeconds);
        Object& o = w.world().CreateObject("Camera");
        auto& follow = o.AddComponent<CameraFollow>();
        follow.smoothTime = 0.0f;
        follow.followSpeed = c.followSpeed;
        Object& b = w.world().CreateObject("Board");
        Object& carObj = w.world().CreateObject("Car");
        b.AddComponent<StubBoard>().carTransform = &carObj;
        w.Step(); // found: at car + offset
        carObj.transform().SetPosition(Vec3(8.0f, 0.0f, 0.0f));
        w.Step();
        ExpectNear(o.transform().position(), Vec3(8.0f * c.fraction, 10.0f, -10.0f));
    }
}

TEST_F(CameraFollowTest, DragMovesAgainstTheFingerScaledByDistance) {
    MakeCamera();
    MakeBoard(true);
    tw.Step();
    HoldStill();
    const Vec3 start = cam->targetPosition; // car + offset, 14.142 units from the car
    const float d = glm::length(Vec3(0.0f, 10.0f, -10.0f));

    Finger(TouchPhase::Began, Vec2(500.0f, 800.0f));
    EXPECT_FALSE(cam->isFollowing);
    EXPECT_TRUE(cam->isInteracting);

    // Finger right by 20 px: the camera goes left along its flattened right.
    Finger(TouchPhase::Moved, Vec2(520.0f, 800.0f));
    ExpectNear(cam->targetPosition, start + Vec3(-20.0f * d * 0.001f, 0.0f, 0.0f));
    // Finger up the screen by 30 px: the camera goes back along its flattened forward.
    Finger(TouchPhase::Moved, Vec2(520.0f, 830.0f));
    ExpectNear(cam->targetPosition, start + Vec3(-20.0f * d * 0.001f, 0.0f, -30.0f * d * 0.001f));

    cam->dragSensitivity = 2.0f;
    Finger(TouchPhase::Moved, Vec2(500.0f, 830.0f));
    ExpectNear(cam->targetPosition, start + Vec3(20.0f * d * 0.001f, 0.0f, -30.0f * d * 0.001f));
}

TEST_F(CameraFollowTest, DeadZoneCountsTravelFromTheLastAcceptedPoint) {
    MakeCamera();
    MakeBoard(true);
    tw.Step();
    HoldStill();
    const Vec3 start = cam->targetPosition;
    const float perPixel = glm::length(Vec3(0.0f, 10.0f, -10.0f)) * 0.001f;

    Finger(TouchPhase::Began, Vec2(100.0f, 100.0f));
    for (float x : {104.0f, 108.0f, 96.0f}) { // wobbles inside 10 px of the touch-down point
        Finger(TouchPhase::Moved, Vec2(x, 100.0f));
        ExpectNear(cam->targetPosition, start);
    }
    Finger(TouchPhase::Moved, Vec2(112.0f, 100.0f)); // 12 px from the last accepted point: one step
    ExpectNear(cam->targetPosition, start + Vec3(-12.0f * perPixel, 0.0f, 0.0f));
    EXPECT_EQ(cam->lastInputPosition, Vec2(112.0f, 100.0f));
    Finger(TouchPhase::Moved, Vec2(121.0f, 100.0f)); // 9 px on: ignored again
    ExpectNear(cam->targetPosition, start + Vec3(-12.0f * perPixel, 0.0f, 0.0f));
    Finger(TouchPhase::Stationary, Vec2(121.0f, 100.0f));
    Finger(TouchPhase::Moved, Vec2(122.0f, 100.0f)); // 10 px: exactly the dead zone counts
    ExpectNear(cam->targetPosition, start + Vec3(-22.0f * perPixel, 0.0f, 0.0f));
}

TEST_F(CameraFollowTest, ReturnsToTheCarOneScaledSecondAfterTheFingerLifts) {
    MakeCamera();
    MakeBoard(true);
    tw.Step();
    Finger(TouchPhase::Began, Vec2(100.0f, 100.0f));
    Finger(TouchPhase::Moved, Vec2(300.0f, 100.0f));
    const Vec3 dragged = cam->targetPosition;
    Finger(TouchPhase::Ended, Vec2(300.0f, 100.0f));
    const double liftedAt = tw.time().time;

    tw.time().timeScale = 0.0f; // settings open: the delay does not run
    tw.Step(200);
    EXPECT_FALSE(cam->isFollowing);
    tw.time().timeScale = 1.0f;

    car->transform().SetPosition(Vec3(3.0f, 0.0f, 3.0f));
    tw.StepUntil([&] { return tw.time().time - liftedAt >= 0.95; });
    EXPECT_FALSE(cam->isFollowing);
    ExpectNear(cam->targetPosition, dragged); // resting: the drag's place, not the moving car
    tw.StepUntil([&] { return cam->isFollowing; }, 10);
    EXPECT_TRUE(cam->isFollowing);
    EXPECT_GE(tw.time().time - liftedAt, 1.0 - 1e-6);
    EXPECT_LT(tw.time().time - liftedAt, 1.0 + 1.5 / 60.0);
    ExpectNear(cam->targetPosition, Vec3(3.0f, 10.0f, -7.0f));
}

TEST_F(CameraFollowTest, ATapStopsFollowingUntilItsReturnDelay) {
    MakeCamera();
    MakeBoard(true);
    tw.Step();
    tw.Press(Vec2(540.0f, 960.0f)); // a tap that may lay a tile is a touch like any other
    EXPECT_FALSE(cam->isFollowing);
    Finger(TouchPhase::Ended, Vec2(540.0f, 960.0f));
    tw.Advance(0.9f);
    EXPECT_FALSE(cam->isFollowing);
    tw.Advance(0.2f);
    EXPECT_TRUE(cam->isFollowing);
}

TEST_F(CameraFollowTest, TwoFingersAreIgnoredAndTheRemainingFingerCarriesOn) {
    MakeCamera();
    MakeBoard(true);
    tw.Step();
    HoldStill();
    const Vec3 start = cam->targetPosition;
    const float perPixel = glm::length(Vec3(0.0f, 10.0f, -10.0f)) * 0.001f;

    Finger(TouchPhase::Began, Vec2(100.0f, 100.0f), 1);
    // A second finger: frames with two touches are not read at all, moves and ends alike.
    Touches({Touch{1, Vec2(150.0f, 100.0f), TouchPhase::Moved},
             Touch{2, Vec2(600.0f, 600.0f), TouchPhase::Began}});
    Touches({Touch{1, Vec2(180.0f, 100.0f), TouchPhase::Moved},
             Touch{2, Vec2(400.0f, 600.0f), TouchPhase::Moved}});
    ExpectNear(cam->targetPosition, start);
    Touches({Touch{1, Vec2(180.0f, 100.0f), TouchPhase::Stationary},
             Touch{2, Vec2(400.0f, 600.0f), TouchPhase::Ended}});
    EXPECT_TRUE(cam->isInteracting);

    // The remaining finger's move is measured from the last accepted point, the touch-down.
    Finger(TouchPhase::Moved, Vec2(190.0f, 100.0f), 1);
    ExpectNear(cam->targetPosition, start + Vec3(-90.0f * perPixel, 0.0f, 0.0f));

    Finger(TouchPhase::Ended, Vec2(190.0f, 100.0f), 1);
    EXPECT_FALSE(cam->isInteracting);
    tw.Advance(0.9f);
    EXPECT_FALSE(cam->isFollowing);
    tw.Advance(0.2f);
    EXPECT_TRUE(cam->isFollowing);
}

TEST_F(CameraFollowTest, ScreenToWorldDeltaFlattensTheViewAndMeasuresToTheTargetOrOrigin) {
    MakeCamera(Vec3(0.0f, 3.0f, -4.0f)); // 5 units from the origin, no target yet
    // Straight down: forward has no ground part, so only the right direction moves.
    camObj->transform().SetRotation(Euler(90.0f, 0.0f, 0.0f));
    ExpectNear(cam->ScreenToWorldDelta(Vec2(100.0f, 100.0f)), Vec3(0.5f, 0.0f, 0.0f));
    // Turned 90 degrees: forward is +x, right is -z.
    camObj->transform().SetRotation(Euler(30.0f, 90.0f, 0.0f));
    ExpectNear(cam->ScreenToWorldDelta(Vec2(10.0f, 20.0f)), Vec3(0.1f, 0.0f, -0.05f));

    MakeBoard(true); // car at (2, 0, 3): the distance is now to the car
    cam->target = car;
    camObj->transform().SetPosition(Vec3(2.0f, 3.0f, 7.0f));
    ExpectNear(cam->ScreenToWorldDelta(Vec2(0.0f, 200.0f)), Vec3(1.0f, 0.0f, 0.0f));
}

TEST_F(CameraFollowTest, NeverTurnsTheCamera) {
    MakeCamera();
    MakeBoard(true);
    const Quat before = camObj->transform().rotation();
    tw.Step(5);
    Finger(TouchPhase::Began, Vec2(100.0f, 100.0f));
    Finger(TouchPhase::Moved, Vec2(300.0f, 400.0f));
    tw.Advance(2.0f);
    EXPECT_LT(Angle(before, camObj->transform().rotation()), 1e-3f);
}

} // namespace
