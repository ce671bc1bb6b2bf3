/*
 * Checks where the two camera controllers put themselves for a given grid size. The board camera
 * is expected to look at the centre of the cells from a distance that grows with the larger side,
 * and the expected positions follow from that distance and the two angles. The dynamic camera adds
 * its own height and cell size, and refuses a grid with a zero side.
 */
#include "Scripts/Camera/DynamicCameraController.h"
#include "Scripts/Camera/GridMapCameraController.h"
#include "engine/core/Log.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

using namespace eng;

namespace {

void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

/// Where the camera's view line meets the ground plane.
Vec3 ViewCentreOnGround(const Transform& t) {
    // Follows the view line until its height is zero, so the camera must not look level. From a
    // height of 6.495 with forward.y at -0.866 that is 7.5 units along the line.
    const Vec3 forward = t.forward();
    return t.position() + forward * (-t.position().y / forward.y);
}

class BoardCamera : public ::testing::Test {
protected:
    testkit::TestWorld tw;
    // Declared after tw because members are initialised in order and the camera is created in that
    // world.
    GridMapCameraController& camera =
        tw.world().CreateObject("Camera").AddComponent<GridMapCameraController>();
};

TEST_F(BoardCamera, FramesFiveAndElevenCellBoardsFromBeyondTheStartCorner) {
    camera.PositionCamera(IVec2(5, 5));
    // A side of 5 gives a distance of 7.5: the height is 7.5 * 0.866 = 6.495, and x and z are 2 -
    // 7.5 * 0.3536 = -0.652.
    ExpectNear(camera.transform().position(), Vec3(-0.652f, 6.495f, -0.652f));
    ExpectNear(camera.transform().forward(), Vec3(0.3536f, -0.8660f, 0.3536f), 1e-4f);
    camera.PositionCamera(IVec2(11, 11));
    ExpectNear(camera.transform().position(), Vec3(-0.834f, 14.289f, -0.834f));
}

TEST_F(BoardCamera, LooksAtTheBoardCentreEvenBetweenCells) {
    for (IVec2 size : {IVec2(5, 5), IVec2(10, 10), IVec2(10, 4), IVec2(3, 8)}) {
        camera.PositionCamera(size);
        const Vec3 centre((size.x - 1) / 2.0f, 0.0f, (size.y - 1) / 2.0f);
        ExpectNear(ViewCentreOnGround(camera.transform()), centre);
    }
    camera.PositionCamera(IVec2(10, 10));
    // Ten cells run from 0 to 9, so the centre is 4.5. A centre rounded to a whole cell would miss
    // by half a unit.
    EXPECT_NEAR(ViewCentreOnGround(camera.transform()).x, 4.5f, 1e-4f);
}

TEST_F(BoardCamera, HeightOffsetRaisesWithoutTurning) {
    camera.PositionCamera(IVec2(6, 6));
    const Vec3 position = camera.transform().position();
    const Quat rotation = camera.transform().rotation();
    camera.heightOffset = 2.5f;
    camera.PositionCamera(IVec2(6, 6));
    ExpectNear(camera.transform().position(), position + Vec3(0, 2.5f, 0), 1e-5f);
    EXPECT_EQ(camera.transform().rotation(), rotation);
    // The view line now meets the ground about 1.02 further on, near x = 3.52, while the board
    // centre stays at 2.5.
    EXPECT_GT(ViewCentreOnGround(camera.transform()).x, 2.5f)
        << "the board centre drops below the view's middle";
}

TEST_F(BoardCamera, DistanceGrowsLinearlyWithTheLargerSide) {
    // Each call places the camera anew and measures from that board's own centre, so the calls
    // don't depend on each other.
    auto distance = [&](IVec2 size) {
        camera.PositionCamera(size);
        const Vec3 centre((size.x - 1) / 2.0f, 0.0f, (size.y - 1) / 2.0f);
        return glm::length(camera.transform().position() - centre);
    };
    EXPECT_NEAR(distance(IVec2(4, 4)), 6.0f, 1e-4f);
    EXPECT_NEAR(distance(IVec2(8, 8)), 2.0f * distance(IVec2(4, 4)), 1e-4f);
    EXPECT_NEAR(distance(IVec2(8, 3)), distance(IVec2(8, 8)), 1e-4f);
    camera.zoomMultiplier = 2.0f;
    // The larger side, 5, times the multiplier 2 gives 10.
    EXPECT_NEAR(distance(IVec2(5, 2)), 10.0f, 1e-4f);
}

TEST_F(BoardCamera, AnglesComeFromTheSettings) {
    camera.cameraAngleX = 90.0f;
    camera.cameraAngleY = 0.0f;
    camera.PositionCamera(IVec2(3, 3));
    // Looking straight down, the camera stands right over the centre (1, 0, 1) at 3 * 1.5 = 4.5.
    ExpectNear(camera.transform().position(), Vec3(1, 4.5f, 1), 1e-4f);
    ExpectNear(camera.transform().forward(), Vec3(0, -1, 0), 1e-5f);
}

TEST(DynamicCamera, PlacesAboveTheCentreAndBackAlongItsRotation) {
    testkit::TestWorld tw;
    auto& camera = tw.world().CreateObject("Camera").AddComponent<DynamicCameraController>();
    camera.cellSize = 2.0f;
    camera.PositionCamera(IVec2(5, 3));
    const Quat r = camera.transform().rotation();
    ExpectNear(r * Vec3(0, 0, 1), Vec3(0.3536f, -0.8660f, 0.3536f), 1e-4f);
    // With cells 2 units wide the centre of 5 x 3 is (4, 0, 2). The camera goes up from there
    // first and then back along its own view direction.
    ExpectNear(camera.transform().position(), Vec3(4, 7.5f, 2) + r * Vec3(0, 0, -12.5f));
    EXPECT_FALSE(tw.log().Contains("Invalid grid size"));
}

// Each axis is tried as zero by itself, so two warnings are due, and the camera must stay where it
// was put.
TEST(DynamicCamera, AZeroSideOnlyWarns) {
    testkit::TestWorld tw;
    auto& camera = tw.world().CreateObject("Camera").AddComponent<DynamicCameraController>();
    camera.transform().SetPosition(Vec3(1, 2, 3));
    for (IVec2 size : {IVec2(0, 5), IVec2(5, 0)}) {
        camera.PositionCamera(size);
    }
    EXPECT_EQ(tw.log().Count("Invalid grid size passed to camera controller."), 2);
    EXPECT_TRUE(tw.log().Has(LogLevel::Warning, "Invalid grid size passed to camera controller."));
    EXPECT_EQ(camera.transform().position(), Vec3(1, 2, 3));
}

} // namespace
