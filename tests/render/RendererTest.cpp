// The GL renderer draws what the cameras see: lit flat-shaded meshes, sprites, lines and particles.
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/render/SdlTestWorld.h"

#include <gtest/gtest.h>

using namespace eng;
using eng::testkit::Screenshot;
using eng::testkit::SdlTestWorld;

namespace {

// Renders small scenes off a fixed camera and checks the colour of chosen screenshot pixels. SetUp
// builds the camera, floor and cube; a test changes them, takes a Shot, and samples it at the
// point where Screen() projects a world position, so drawing and projection have to agree. Lit
// surfaces are judged loosely, by which colour channel leads, and unlit ones or the clear colour
// almost exactly. A Shot is a snapshot, so each change to the scene needs a new one.
bool Dominant(const glm::ivec4& c, int channel, int margin = 40) {
    for (int i = 0; i < 3; ++i) {
        if (i != channel && c[channel] < c[i] + margin) {
            return false;
        }
    }
    return true;
}
// A plain channel sum from 0 to 765, good only for comparing two pixels.
int Brightness(const glm::ivec4& c) {
    return c.x + c.y + c.z;
}
// The expected colour is given from 0 to 1 and scaled to bytes: 0.8 becomes 204, so 201 to 207
// pass with the default tolerance. Alpha is not compared.
bool Near(const glm::ivec4& c, Vec4 rgb01, int tol = 3) {
    for (int i = 0; i < 3; ++i) {
        if (std::abs(c[i] - static_cast<int>(std::lround(rgb01[i] * 255.0f))) > tol) {
            return false;
        }
    }
    return true;
}

// A red cube on a blue floor, seen from the front and above, against a dark blue sky.
class RendererTest : public ::testing::Test {
protected:
    SdlTestWorld w;
    Camera* cam = nullptr;
    Object* cube = nullptr;
    // The cube's renderer shares this material, so tests restyle the cube by changing `red`
    // directly.
    std::shared_ptr<Material> red = Material::Make("red", Vec4(0.9f, 0.1f, 0.1f, 1.0f));
    const Vec4 sky{0.1f, 0.1f, 0.3f, 1.0f};

    void SetUp() override {
        ASSERT_TRUE(w.ok()) << w.error();
        Object& c = w.world().CreateObject("Camera");
        c.transform().SetPosition(Vec3(0.0f, 4.0f, -6.0f));
        // Target minus eye gives the view direction, so the camera looks straight at the cube's
        // centre.
        c.transform().SetRotation(LookRotation(Vec3(0.0f, 0.5f, 0.0f) - Vec3(0.0f, 4.0f, -6.0f)));
        cam = &c.AddComponent<Camera>();
        cam->clearColor = sky;

        Object& floor = w.world().CreateObject("Floor");
        // A slab 0.2 thick centred at -0.1 has its top at y = 0, where the cube, centred at 0.5,
        // stands.
        floor.transform().localScale = Vec3(8.0f, 0.2f, 8.0f);
        floor.transform().SetPosition(Vec3(0.0f, -0.1f, 0.0f));
        auto& fr = floor.AddComponent<MeshRenderer>();
        fr.mesh = Mesh::Cube();
        fr.sharedMaterial = Material::Make("blue", Vec4(0.2f, 0.4f, 0.9f, 1.0f));

        cube = &w.world().CreateObject("Cube");
        cube->transform().SetPosition(Vec3(0.0f, 0.5f, 0.0f));
        auto& cr = cube->AddComponent<MeshRenderer>();
        cr.mesh = Mesh::Cube();
        cr.sharedMaterial = red;
    }
    // Projects through `cam` at its current pose and drops the depth, so it does not tell whether
    // something nearer covers the point.
    Vec2 Screen(Vec3 world) { return Vec2(cam->WorldToScreenPoint(world, w.backend().ScreenSize())); }
};

TEST_F(RendererTest, MeshesLandWhereTheCameraProjectsThem) {
    const Screenshot s = w.Shot();
    ASSERT_TRUE(s.loaded());
    EXPECT_EQ(s.width, 540);
    EXPECT_EQ(s.height, 960);
    // These are the middles of the top face, at y = 1, and of the face towards the camera, at z =
    // -0.5.
    const glm::ivec4 top = s.At(Screen(Vec3(0.0f, 1.0f, 0.0f)));
    const glm::ivec4 front = s.At(Screen(Vec3(0.0f, 0.5f, -0.5f)));
    EXPECT_TRUE(Dominant(top, 0)) << top.x << "," << top.y << "," << top.z;
    EXPECT_TRUE(Dominant(front, 0)) << front.x << "," << front.y << "," << front.z;
    // Flat shading under one light: two faces of one cube differ in brightness.
    EXPECT_GT(std::abs(Brightness(top) - Brightness(front)), 20);
    const glm::ivec4 floor = s.At(Screen(Vec3(2.5f, 0.0f, 1.0f)));
    EXPECT_TRUE(Dominant(floor, 2)) << floor.x << "," << floor.y << "," << floor.z;
    // Above the horizon only the camera's clear colour.
    EXPECT_TRUE(Near(s.At(270, 950), sky));
}

TEST_F(RendererTest, HiddenDisabledAndMaskedRenderersDrawNothing) {
    // One point serves all the cases, as neither camera nor cube moves.
    const Vec2 p = Screen(Vec3(0.0f, 0.5f, -0.5f));
    struct Case {
        const char* what;
        // Each `show` must undo its `hide` fully, because the cases run in turn on the same cube.
        std::function<void()> hide, show;
    };
    const Case cases[] = {
        {"hidden object", [&] { cube->SetActive(false); }, [&] { cube->SetActive(true); }},
        {"disabled renderer", [&] { cube->GetComponent<MeshRenderer>()->enabled = false; },
         [&] { cube->GetComponent<MeshRenderer>()->enabled = true; }},
        {"layer outside the culling mask", [&] { cube->layer = 5; }, [&] { cube->layer = 0; }},
    };
    // Clears bit 5 alone, so the cube is drawn on layer 0 and vanishes when moved to layer 5.
    cam->cullingMask = ~(1u << 5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.hide();
        EXPECT_FALSE(Dominant(w.Shot().At(p), 0));
        c.show();
        EXPECT_TRUE(Dominant(w.Shot().At(p), 0));
    }
}

TEST_F(RendererTest, SharedMaterialChangesShowOnTheNextFrameAndUnlitIsExact) {
    const Vec2 p = Screen(Vec3(0.0f, 0.5f, -0.5f));
    // Only the material is touched, not the renderer, so the draw must read the colour afresh each
    // frame.
    red->color = Vec4(0.1f, 0.8f, 0.1f, 1.0f);
    EXPECT_TRUE(Dominant(w.Shot().At(p), 1));
    red->lit = false;
    const Screenshot s = w.Shot();
    EXPECT_TRUE(Near(s.At(p), red->color));
    EXPECT_TRUE(Near(s.At(Screen(Vec3(0.0f, 1.0f, 0.0f))), red->color)); // every face alike
}

TEST_F(RendererTest, BlendedSurfacesShowWhatLiesBehind) {
    const Vec2 p = Screen(Vec3(0.0f, 0.5f, -0.5f));
    // Alpha alone is not relied on; the test sets the flag as well.
    red->transparent = true;
    red->color = Vec4(0.9f, 0.1f, 0.1f, 0.5f);
    const glm::ivec4 c = w.Shot().At(p);
    EXPECT_GT(c.x, c.y + 20);
    // At half alpha the red's own blue adds only about 0.1 x 0.5 x 255 = 13, so more than 60 has
    // to come from behind.
    EXPECT_GT(c.z, 60); // the blue floor behind shows through
}

TEST_F(RendererTest, SpritesLinesAndParticlesDrawInTheWorld) {
    // The cube would otherwise stand in the middle of the view, where the burst is sampled.
    cube->SetActive(false);
    Object& spr = w.world().CreateObject("Sprite");
    spr.transform().SetPosition(Vec3(-2.0f, 0.05f, 0.0f));
    spr.transform().SetRotation(Euler(90.0f, 0.0f, 0.0f)); // lying on the floor
    auto& sr = spr.AddComponent<SpriteRenderer>();
    sr.color = Vec4(1.0f, 1.0f, 0.0f, 1.0f);
    sr.size = Vec2(1.0f);

    Object& line = w.world().CreateObject("Line");
    auto& lr = line.AddComponent<LineRenderer>();
    // The line is sampled at x = 2, halfway between its ends, so its caps do not matter.
    lr.points = {Vec3(1.0f, 0.1f, -1.0f), Vec3(3.0f, 0.1f, -1.0f)};
    lr.width = 0.2f;
    lr.color = Vec4(0.0f, 1.0f, 0.0f, 1.0f);

    const Screenshot s = w.Shot();
    const glm::ivec4 yellow = s.At(Screen(Vec3(-2.0f, 0.05f, 0.0f)));
    EXPECT_GT(yellow.x, 200);
    EXPECT_GT(yellow.y, 200);
    EXPECT_LT(yellow.z, 60);
    EXPECT_TRUE(Dominant(s.At(Screen(Vec3(2.0f, 0.1f, -1.0f))), 1));

    // A burst: particles fly up from the effect's object, coloured, while the play lasts.
    Object& fx = w.world().CreateObject("Burst");
    fx.transform().SetPosition(Vec3(0.0f, 0.5f, 0.0f));
    auto& pe = fx.AddComponent<ParticleEffect>();
    pe.count = 200;
    pe.size = 0.25f;
    pe.startColor = pe.endColor = Vec4(1.0f, 0.0f, 1.0f, 1.0f);
    pe.lifetime = 5.0f;
    w.Step();
    pe.Play();
    w.Step(10);
    const Screenshot burst = w.Shot();
    const Vec2 c = Screen(Vec3(0.0f, 0.7f, 0.0f));
    int magenta = 0;
    // Single particles may fall anywhere, so one fixed pixel could miss them. The grid takes 41 x
    // 41 samples around the burst and needs more than 10 magenta hits.
    for (int dy = -80; dy <= 80; dy += 4) {
        for (int dx = -80; dx <= 80; dx += 4) {
            const glm::ivec4 px = burst.At(static_cast<int>(c.x) + dx, static_cast<int>(c.y) + dy);
            magenta += (px.x > 180 && px.z > 180 && px.y < 80) ? 1 : 0;
        }
    }
    EXPECT_GT(magenta, 10);
    // Stopping has to clear the particles already in flight, not just end the burst: one step
    // later the centre must no longer be magenta.
    pe.Stop();
    w.Step();
    const Screenshot after = w.Shot();
    EXPECT_FALSE(after.At(c).x > 180 && after.At(c).z > 180 && after.At(c).y < 80);
}

TEST_F(RendererTest, CamerasDrawInDepthOrderTheFirstClearing) {
    // A second camera drawn after the first, over the same view: its scene is on top.
    Object& c2 = w.world().CreateObject("Overlay");
    // Both cameras share one pose, so points projected through `cam` hold for the overlay too.
    c2.transform().SetPosition(cam->transform().position());
    c2.transform().SetRotation(cam->transform().rotation());
    auto& overlay = c2.AddComponent<Camera>();
    overlay.depth = 1;
    // The two masks are complements: the overlay draws layer 6 alone and the first camera draws
    // everything else, so the sphere can only come from the second pass.
    overlay.cullingMask = 1u << 6;
    cam->cullingMask = ~(1u << 6);
    Object& near = w.world().CreateObject("Near");
    near.layer = 6;
    near.transform().SetPosition(Vec3(0.0f, 0.5f, 0.0f));
    near.transform().localScale = Vec3(0.5f);
    auto& nr = near.AddComponent<MeshRenderer>();
    nr.mesh = Mesh::Sphere();
    nr.sharedMaterial = Material::Make("white", Vec4(1.0f));
    // Unlit, so the sphere's pixel must be pure white and can be matched with Near.
    nr.sharedMaterial->lit = false;
    // Inside the red cube, yet drawn by the later camera after a depth clear.
    const Screenshot s = w.Shot();
    EXPECT_TRUE(Near(s.At(Screen(Vec3(0.0f, 0.5f, 0.0f))), Vec4(1.0f)));
    EXPECT_TRUE(Near(s.At(270, 950), sky)); // the later camera does not clear colour
}

} // namespace
