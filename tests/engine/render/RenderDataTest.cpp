/*
 * Checks the data that the render components hold and how it behaves over time and under cloning,
 * without drawing anything. Most tests build a template or object in a test world, clone it or
 * step frames, and read the components back. Two themes recur: materials, meshes and sprites are
 * shared by pointer between clones, whereas playback state belongs to each instance. The mesh test
 * checks geometry alone, and the animator test works on a bare component without a world.
 */
#include "engine/core/Math.h"
#include "engine/render/Animator.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace eng;

namespace {

TEST(MaterialTest, SharedMaterialChangeShowsOnEveryCloneAndACopyStandsAlone) {
    testkit::TestWorld tw;
    auto road = Material::Make("Road", Vec4(0.5f, 0.5f, 0.5f, 1.0f));
    Object& tmpl = tw.world().CreateTemplate("Tile");
    MeshRenderer& rend = tmpl.AddComponent<MeshRenderer>();
    rend.mesh = Mesh::Cube();
    rend.sharedMaterial = road;

    MeshRenderer* a = tw.world().Instantiate(tmpl).GetComponent<MeshRenderer>();
    MeshRenderer* b = tw.world().Instantiate(tmpl).GetComponent<MeshRenderer>();
    // Changed after both clones were made, so they can show the new colour only by pointing at
    // this same material. A clone that copied the material would still be grey.
    road->color = Vec4(1, 0, 0, 1); // a world skin recolours the shared record
    EXPECT_EQ(a->sharedMaterial->color, Vec4(1, 0, 0, 1));
    EXPECT_EQ(b->sharedMaterial->color, Vec4(1, 0, 0, 1));
    EXPECT_EQ(a->mesh, rend.mesh) << "clones share the template's mesh too";

    // Replaces the pointer on this clone alone. From here on b can be recoloured without touching
    // a or the template, though the copy keeps the name, which therefore does not identify a
    // material.
    b->sharedMaterial = road->Copy();
    b->sharedMaterial->color = Vec4(0, 0, 1, 1);
    EXPECT_EQ(a->sharedMaterial->color, Vec4(1, 0, 0, 1));
    EXPECT_EQ(b->sharedMaterial->name, "Road");
}

// Walks each built-in shape triangle by triangle. Sizes are asserted before the arrays are indexed
// together, since normals and uvs run parallel to the vertices and three indices make a triangle.
TEST(MeshTest, BuiltinShapesAreClosedOutwardWoundAndFitTheUnitCube) {
    for (const char* name : {"cube", "cylinder", "sphere", "quad"}) {
        auto mesh = Mesh::Builtin(name);
        ASSERT_NE(mesh, nullptr) << name;
        EXPECT_EQ(mesh->name, name);
        ASSERT_EQ(mesh->normals.size(), mesh->vertices.size()) << name;
        ASSERT_EQ(mesh->uvs.size(), mesh->vertices.size()) << name;
        ASSERT_EQ(mesh->indices.size() % 3, 0u) << name;
        ASSERT_GT(mesh->TriangleCount(), 0u) << name;
        const Bounds b = mesh->LocalBounds();
        for (int i = 0; i < 3; ++i) {
            // Shapes reach from -0.5 to 0.5 on each axis, except that the quad is flat and has no
            // extent in z.
            EXPECT_NEAR(b.max[i], std::string(name) == "quad" && i == 2 ? 0.0f : 0.5f, 1e-5f) << name;
            EXPECT_NEAR(b.min[i], -b.max[i], 1e-5f) << name;
        }
        for (std::size_t t = 0; t < mesh->indices.size(); t += 3) {
            const std::uint32_t i0 = mesh->indices[t], i1 = mesh->indices[t + 1], i2 = mesh->indices[t + 2];
            // Has to stop the test here, because the lines below read the vertices through these
            // indices.
            ASSERT_LT(std::max({i0, i1, i2}), mesh->vertices.size()) << name;
            const Vec3 a = mesh->vertices[i0], bb = mesh->vertices[i1], c = mesh->vertices[i2];
            // The cross product's direction follows the winding order and its length is twice the
            // triangle's area, so one vector serves for the collapse, winding and normal checks.
            const Vec3 face = glm::cross(bb - a, c - a);
            ASSERT_GT(glm::length(face), 0.0f) << name << " triangle " << t / 3 << " is collapsed";
            // The solid shapes are convex and centred on the origin, so the direction from the
            // origin to a triangle's centre points outwards. The quad passes through the origin,
            // where that gives no direction, so its facing side, -z, is written out.
            const Vec3 out = std::string(name) == "quad" ? Vec3(0, 0, -1) : (a + bb + c) / 3.0f;
            EXPECT_GT(glm::dot(face, out), 0.0f) << name << " triangle " << t / 3 << " winds inwards";
            EXPECT_GT(glm::dot(face, mesh->normals[i0]), 0.0f) << name << " normal disagrees with winding";
            EXPECT_NEAR(glm::length(mesh->normals[i0]), 1.0f, 1e-5f) << name;
        }
    }
    // An unknown name gives null instead of some default shape.
    EXPECT_EQ(Mesh::Builtin("teapot"), nullptr);
}

TEST(LineRendererTest, LocalPointsFollowTheObjectWorldPointsDoNot) {
    testkit::TestWorld tw;
    Object& cell = tw.world().CreateObject("Outline");
    cell.transform().localPosition = Vec3(3, 0, 2);
    cell.transform().localScale = Vec3(2.0f);
    LineRenderer& line = cell.AddComponent<LineRenderer>();
    line.SetPositionCount(5);
    // Four corners with the first one repeated to close the outline, hence five positions.
    const Vec3 square[] = {{-0.5f, 0.5f, -0.5f},
                           {0.5f, 0.5f, -0.5f},
                           {0.5f, 0.5f, 0.5f},
                           {-0.5f, 0.5f, 0.5f},
                           {-0.5f, 0.5f, -0.5f}};
    for (int i = 0; i < 5; ++i) {
        line.SetPosition(i, square[i]);
    }
    // Valid indices run from 0 to 4. Writing to 5 has to leave the line at five points and log one
    // message, not grow it.
    line.SetPosition(5, Vec3(9.0f));
    EXPECT_EQ(line.positionCount(), 5);
    EXPECT_EQ(tw.log().Count("out of range"), 1);

    EXPECT_EQ(line.WorldPoints()[0], square[0]) << "world space by default";
    line.useWorldSpace = false;
    const auto world = line.WorldPoints();
    ASSERT_EQ(world.size(), 5u);
    // Scale comes first and the position second: (-0.5, 0.5, -0.5) doubled is (-1, 1, -1), and
    // adding (3, 0, 2) gives (2, 1, 1).
    EXPECT_NEAR(glm::distance(world[0], Vec3(2, 1, 1)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(world[2], Vec3(4, 1, 3)), 0.0f, 1e-5f);

    // Shrinking keeps the leading points and drops the rest. Reading a dropped index gives zero,
    // not the old corner.
    line.SetPositionCount(2);
    EXPECT_EQ(line.GetPosition(1), square[1]);
    EXPECT_EQ(line.GetPosition(2), Vec3(0.0f));
}

TEST(ParticleEffectTest, PlaysForItsLifetimeOnScaledTime) {
    // Each step lasts 0.1 seconds, so the lifetime of 0.5 set below takes five steps.
    testkit::TestWorld tw(0.1);
    Object& tmpl = tw.world().CreateTemplate("Splash");
    tmpl.AddComponent<ParticleEffect>().lifetime = 0.5f;
    ParticleEffect& fx = *tw.world().Instantiate(tmpl).GetComponent<ParticleEffect>();
    EXPECT_FALSE(fx.isPlaying()) << "nothing plays until asked";
    fx.Play();
    tw.Step(2);
    EXPECT_TRUE(fx.isPlaying());
    EXPECT_NEAR(fx.elapsed(), 0.2f, 1e-5f);
    // A time scale of zero freezes the effect: ten frames pass and the elapsed time stays at 0.2.
    tw.time().timeScale = 0.0f;
    tw.Step(10);
    EXPECT_NEAR(fx.elapsed(), 0.2f, 1e-5f);
    tw.time().timeScale = 1.0f;
    // Brings the total to 0.2 + 0.3 = 0.5, exactly the lifetime, at which the effect has to have
    // stopped.
    tw.Step(3);
    EXPECT_FALSE(fx.isPlaying());
    EXPECT_EQ(fx.playCount(), 1);

    // A copy of a playing effect starts idle; one set to play on awake starts by itself, once.
    fx.Play();
    Object& copy = tw.world().Instantiate(fx.object());
    EXPECT_FALSE(copy.GetComponent<ParticleEffect>()->isPlaying());
    // Set on the template after fx was cloned, so it reaches the next clone and not the existing
    // effect.
    tmpl.GetComponent<ParticleEffect>()->playOnAwake = true;
    ParticleEffect& awake = *tw.world().Instantiate(tmpl).GetComponent<ParticleEffect>();
    // Played by hand before the first frame as well. The automatic start must not add a second
    // play, so the count stays at 1.
    awake.Play();
    tw.Step();
    EXPECT_TRUE(awake.isPlaying());
    EXPECT_EQ(awake.playCount(), 1);
}

// A trigger has three separate traces: the set flag, which resetting or consuming clears; the
// ordered history; and a total per name. Clearing the flag touches neither of the others.
TEST(AnimatorTest, TriggersAreRecordedInOrderAndStaySetUntilResetOrConsumed) {
    Animator anim;
    anim.SetTrigger("Stop");
    anim.SetTrigger("Tap");
    anim.SetTrigger("Stop");
    EXPECT_EQ(std::vector<std::string>(anim.history().begin(), anim.history().end()),
              (std::vector<std::string>{"Stop", "Tap", "Stop"}));
    EXPECT_TRUE(anim.IsTriggerSet("Stop"));
    anim.ResetTrigger("Stop");
    EXPECT_FALSE(anim.IsTriggerSet("Stop"));
    // Consuming reports whether the trigger was set and clears it in the same call, so a second
    // call returns false.
    EXPECT_TRUE(anim.ConsumeTrigger("Tap"));
    EXPECT_FALSE(anim.ConsumeTrigger("Tap"));
    EXPECT_EQ(anim.history().size(), 3u) << "resetting keeps the record";

    for (std::size_t i = 0; i < Animator::kHistoryLimit + 10; ++i) {
        anim.SetTrigger("Stop");
    }
    EXPECT_EQ(anim.history().size(), Animator::kHistoryLimit);
    // Two earlier sets plus the limit and ten more make the limit plus 12. That is more than the
    // capped history can hold, so totals have to be kept apart from it.
    EXPECT_EQ(anim.TriggerCount("Stop"), static_cast<int>(Animator::kHistoryLimit) + 12);
    EXPECT_EQ(anim.TriggerCount("Tap"), 1);
}

TEST(SpriteRendererTest, CloneKeepsTintAndSharesTheSprite) {
    testkit::TestWorld tw;
    // The sprite is const behind a shared pointer, so renderers can share it without altering it;
    // the tint lives on the renderer instead. Comparing the pointers below shows that the clone
    // refers to the same sprite.
    auto sprite = std::make_shared<const Sprite>(Sprite{"Highlight", {64, 64}, "", "highlight"});
    Object& tmpl = tw.world().CreateTemplate("Top");
    SpriteRenderer& sr = tmpl.AddComponent<SpriteRenderer>();
    sr.sprite = sprite;
    sr.color = Vec4(0, 0, 0, 1);
    SpriteRenderer* copy = tw.world().Instantiate(tmpl).GetComponent<SpriteRenderer>();
    EXPECT_EQ(copy->sprite, sprite);
    EXPECT_EQ(copy->color, Vec4(0, 0, 0, 1));
}

} // namespace
