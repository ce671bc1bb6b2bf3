/*
 * Checks the camera's conversions between world and screen, its matrices and the choice of the
 * main camera. The parameterised tests share a fixture that frames a board from 7.5 units away and
 * repeat on several screen shapes; points go to pixels and come back, are compared with
 * hand-computed view edges, and are run through the matrices as a second route to the same pixels.
 * Pixels start at the bottom left, and the third screen component is the depth in front of the
 * camera in world units. The plain tests build their own cameras, which stand at the origin
 * looking along +z.
 */
#include "engine/render/Camera.h"
#include "engine/core/Math.h"
#include "tests/support/TestWorld.h"

#include <glm/gtx/norm.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

using namespace eng;

namespace {

class CameraScreenTest : public ::testing::TestWithParam<IVec2> {
protected:
    // The test world is created with the parameter as its screen size, which is what the
    // conversions use when no size is passed. Default member initialisers run before this body, so
    // centre already holds its value here.
    CameraScreenTest() : tw(1.0 / 60.0, GetParam()) {
        Object& o = tw.world().CreateObject("Camera");
        rot = Euler(60.0f, 45.0f, 0.0f);
        o.transform().localRotation = rot;
        o.transform().localPosition = centre - 7.5f * Forward(rot);
        cam = &o.AddComponent<Camera>();
        // Narrower screens keep the horizontal view of 9:16; the edge expectations below depend on
        // this setting.
        cam->minAspect = 9.0f / 16.0f;
    }
    testkit::TestWorld tw;
    Quat rot;
    Vec3 centre{2.0f, 0.0f, 2.0f};
    // Owned by the test world, so it is valid for as long as tw is.
    Camera* cam = nullptr;
};

TEST_P(CameraScreenTest, WorldToScreenAndBackRoundTrip) {
    const IVec2 screen = GetParam();
    const Vec3 points[] = {{0, 0, 0},    {4, 0, 4},  {4, 0, 0},        {0, 0, 4},
                           {2, 0.5f, 2}, {-3, 2, 7}, {1.25f, -1, 3.5f}};
    for (const Vec3& p : points) {
        const Vec3 s = cam->WorldToScreenPoint(p);
        EXPECT_GT(s.z, 0.0f);
        // The depth has to travel with the pixel: x and y alone fix a ray, and z picks the point
        // along it.
        const Vec3 back = cam->ScreenToWorldPoint(s);
        EXPECT_NEAR(glm::distance(back, p), 0.0f, 1e-4f) << p.x << "," << p.y << "," << p.z;

        // The ray through that pixel passes through the point, heading towards it.
        const Ray ray = cam->ScreenPointToRay(Vec2(s.x, s.y));
        const Vec3 toPoint = p - ray.origin;
        const float along = glm::dot(toPoint, ray.direction);
        EXPECT_GT(along, 0.0f);
        // Removing the part that runs along the ray leaves the sideways offset, whose length is
        // the point's distance from the ray. This needs a unit direction, which is checked next.
        EXPECT_NEAR(glm::length(toPoint - along * ray.direction), 0.0f, 1e-4f);
        EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-6f);
        // The ray starts on the near plane.
        EXPECT_NEAR(glm::dot(ray.origin - cam->transform().position(), Forward(rot)), cam->nearClip, 1e-5f);
    }
    // The board centre is the middle of the view.
    const Vec3 mid = cam->WorldToScreenPoint(centre);
    EXPECT_NEAR(mid.x, screen.x * 0.5f, 1e-2f);
    EXPECT_NEAR(mid.y, screen.y * 0.5f, 1e-2f);
    // The camera was backed off by 7.5 along its own forward axis, so the centre's depth is
    // exactly that distance.
    EXPECT_NEAR(mid.z, 7.5f, 1e-4f);
}

TEST_P(CameraScreenTest, ScreenAxesFollowTheCameraAndTheFieldOfView) {
    const IVec2 screen = GetParam();
    const Vec3 eye = cam->transform().position();
    const float d = 10.0f;
    const float aspect = static_cast<float>(screen.x) / static_cast<float>(screen.y);
    // Half the 60 degree field vertically, widened on screens narrower than 9:16 so that the
    // horizontal half-field stays what 9:16 gives.
    const float t = std::tan(glm::radians(30.0f)) * std::max(1.0f, (9.0f / 16.0f) / aspect);
    struct Case {
        Vec3 offset; // in camera axes: right, up, forward
        Vec2 pixel;
    };
    const Case cases[] = {
        {{0, 0, d}, {screen.x * 0.5f, screen.y * 0.5f}},
        {{0, d * t, d}, {screen.x * 0.5f, static_cast<float>(screen.y)}}, // top edge at half the fov
        {{0, -d * t, d}, {screen.x * 0.5f, 0.0f}},                        // origin at the bottom
        {{d * t * aspect, 0, d}, {static_cast<float>(screen.x), screen.y * 0.5f}},
        {{-d * t * aspect, 0, d}, {0.0f, screen.y * 0.5f}},
    };
    for (const Case& c : cases) {
        // Turns an offset in camera axes into a world position. Its forward part is d in each
        // case, so the depth has to come back as d even at the edges of the view; depth is
        // measured along the forward axis, not as the distance from the eye.
        const Vec3 world = eye + rot * c.offset;
        const Vec3 s = cam->WorldToScreenPoint(world);
        EXPECT_NEAR(s.x, c.pixel.x, 0.05f);
        EXPECT_NEAR(s.y, c.pixel.y, 0.05f);
        EXPECT_NEAR(s.z, d, 1e-4f);
    }
}

TEST_P(CameraScreenTest, MatricesAgreeWithScreenConversion) {
    // The renderer draws with these matrices; a tap converts with WorldToScreenPoint. They must agree.
    const IVec2 screen = GetParam();
    const Mat4 pv = cam->ProjectionMatrix() * cam->ViewMatrix();
    const Vec3 points[] = {{0, 0, 0}, {4, 0, 4}, {-3, 2, 7}};
    for (const Vec3& p : points) {
        // The view matrix applies first and the projection second. Dividing by w then gives
        // coordinates from -1 to 1, which the next checks stretch over the screen's width and
        // height.
        const Vec4 clip = pv * Vec4(p, 1.0f);
        const Vec3 ndc = Vec3(clip) / clip.w;
        const Vec3 s = cam->WorldToScreenPoint(p);
        EXPECT_NEAR((ndc.x + 1.0f) * 0.5f * screen.x, s.x, 0.05f);
        EXPECT_NEAR((ndc.y + 1.0f) * 0.5f * screen.y, s.y, 0.05f);
        EXPECT_GT(ndc.z, -1.0f);
        EXPECT_LT(ndc.z, 1.0f);
        EXPECT_NEAR(clip.w, s.z, 1e-4f) << "clip w is the depth in front";
    }
    // Depth maps the near plane to -1 and the far plane to +1.
    const Vec3 eye = cam->transform().position();
    const Vec4 atNear = pv * Vec4(eye + Forward(rot) * cam->nearClip, 1.0f);
    const Vec4 atFar = pv * Vec4(eye + Forward(rot) * cam->farClip, 1.0f);
    EXPECT_NEAR(atNear.z / atNear.w, -1.0f, 1e-4f);
    // Looser than at the near plane, because depth precision in single floats is poorest far away.
    EXPECT_NEAR(atFar.z / atFar.w, 1.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Screens, CameraScreenTest,
                         ::testing::Values(IVec2(1080, 1920), IVec2(540, 960), IVec2(400, 960),
                                           IVec2(720, 1600), IVec2(960, 960)),
                         [](const ::testing::TestParamInfo<IVec2>& info) {
                             return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

TEST(CameraTest, MainPrefersTheTaggedCameraThenTheLowestDepth) {
    testkit::TestWorld tw;
    // Without any camera the result is null, so callers have to check it.
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera& ui = tw.world().CreateObject("Ui").AddComponent<Camera>();
    ui.depth = 5;
    Camera& low = tw.world().CreateObject("Low").AddComponent<Camera>();
    low.depth = -1;
    EXPECT_EQ(Camera::Main(), &low);
    Object& tagged = tw.world().CreateObject("Main");
    tagged.tag = "MainCamera";
    Camera& main = tagged.AddComponent<Camera>();
    // The highest depth of the three, so this camera can win through its tag alone. Once its
    // object is hidden the tag no longer counts, and the choice falls back to the lowest depth.
    main.depth = 9;
    EXPECT_EQ(Camera::Main(), &main);
    tagged.SetActive(false);
    EXPECT_EQ(Camera::Main(), &low);
}

TEST(CameraTest, ANarrowScreenSeesAsMuchAcrossAsTheMinimumAspectAndMoreUpAndDown) {
    testkit::TestWorld tw;
    Camera& cam = tw.world().CreateObject("Camera").AddComponent<Camera>();
    // The right edge of a 9:16 view at depth 10: 0.577 * 0.5625 * 10, or about 3.25 units from the
    // middle.
    const Vec3 rightEdge = Vec3(std::tan(glm::radians(30.0f)) * 9.0f / 16.0f * 10.0f, 0.0f, 10.0f);
    EXPECT_NEAR(cam.WorldToScreenPoint(rightEdge, {540, 960}).x, 540.0f, 0.05f);
    // With the vertical field fixed, 400x960 shows just 2.41 units to each side at this depth, so
    // the point lands near pixel 470, beyond the right edge.
    EXPECT_GT(cam.WorldToScreenPoint(rightEdge, {400, 960}).x, 400.0f)
        << "unset: the vertical field is fixed";
    cam.minAspect = 9.0f / 16.0f;
    for (const IVec2 screen : {IVec2(540, 960), IVec2(400, 960), IVec2(300, 1000)}) {
        EXPECT_NEAR(cam.WorldToScreenPoint(rightEdge, screen).x, static_cast<float>(screen.x), 0.05f)
            << screen.x << "x" << screen.y;
    }
    EXPECT_FLOAT_EQ(cam.VerticalFieldOfView(9.0f / 16.0f), 60.0f);
    EXPECT_FLOAT_EQ(cam.VerticalFieldOfView(1.0f), 60.0f) << "wider screens keep the vertical field";
    // Keeping the width on this screen takes a vertical field of about 75.9 degrees.
    EXPECT_GT(cam.VerticalFieldOfView(400.0f / 960.0f), 60.0f);
}

// The sign of z is what tells the two sides apart. A point behind the camera can still project to
// pixels within the screen, so code that uses x and y has to look at z first.
TEST(CameraTest, PointBehindTheCameraHasNegativeDepth) {
    testkit::TestWorld tw;
    Camera& cam = tw.world().CreateObject("Camera").AddComponent<Camera>();
    EXPECT_LT(cam.WorldToScreenPoint(Vec3(0, 0, -5)).z, 0.0f);
    EXPECT_GT(cam.WorldToScreenPoint(Vec3(0, 0, 5)).z, 0.0f);
}

} // namespace
