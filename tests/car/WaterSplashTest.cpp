// The water below the board: a falling car splashes, nothing else does.

#include "tests/car/CarSceneFixture.h"

#include "Scripts/SoundManager/WaterSplash.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/ParticleEffect.h"

#include <string>
#include <vector>

namespace eng::testkit {
namespace {

// Lets a car or a tagged box enter the water and counts the splash copies and sounds that follow.
// Splashes are recognised by the template's name, which is remembered at the first count, so a
// test that clears or swaps the template has to call Splashes() beforehand. The last test calls
// ApplyEnvironment directly and checks only which template is kept.
class Water : public CarSceneFixture {
protected:
    ::WaterSplash& water() { return *tw.world().FindObjectOfType<::WaterSplash>(); }
    /// The splash copies the water has made: roots named like the template it had after the load
    /// (the selected world's, when the world brings one).
    std::vector<Object*> Splashes() {
        if (splashName.empty() && water().splashPrefab) {
            splashName = water().splashPrefab->name;
        }
        std::vector<Object*> out;
        for (Object* o : tw.world().objects()) {
            // A copy counts only while it is alive and has no parent.
            if (!o->destroyed() && o->parent() == nullptr && o->name == splashName) {
                out.push_back(o);
            }
        }
        return out;
    }
    /// Drops a box with this tag into the middle of the water.
    void DropBox(const char* tag) {
        // The box is never removed, so each call adds one more entry to the water.
        Object& o = tw.world().CreateObject("Box");
        o.tag = tag;
        o.transform().localPosition = Vec3(2.0f, -1.2f, 2.0f);
        o.AddComponent<BoxCollider>().size = Vec3(0.3f);
        // Runs frames so that the entry has been handled before the caller counts.
        tw.Step(2);
    }
    std::string splashName;
};

TEST_F(Water, FallingCarSplashesWhereItEntersBeforeTheFailSound) {
    LoadEmptyBoard(1.0f);
    InstallSounds();
    Lay({0, 1}, kRightDown);
    // Stops at the first frame with a splash, while the car is still where it entered; further
    // steps would move it away from the position compared below.
    ASSERT_TRUE(tw.StepUntil([&] { return !Splashes().empty(); }, 600));
    ASSERT_EQ(Splashes().size(), 1u);
    Object& splash = *Splashes().front();
    const Vec3 carAt = car().transform().localPosition;
    EXPECT_EQ(splash.transform().position(), carAt + water().splashOffset);
    EXPECT_LT(carAt.y, 0.0f);
    EXPECT_TRUE(splash.GetComponent<ParticleEffect>()->isPlaying());
    EXPECT_EQ(Played("WaterSplash"), 1);

    ASSERT_TRUE(tw.StepUntil([&] { return FailPopupShown(); }, 600));
    EXPECT_LT(FirstPlay("WaterSplash"), FirstPlay("FailSound"));
    EXPECT_EQ(Splashes().size(), 1u) << "one entry, one splash";
}

TEST_F(Water, OnlyTheCarsTagSplashesAndEveryEntryPlaysTheSound) {
    LoadEmptyBoard(1.0f);
    InstallSounds();
    // Besides checking the start state, this call stores the splash name while the template is
    // still set.
    ASSERT_TRUE(Splashes().empty());
    DropBox("Rock");
    EXPECT_TRUE(Splashes().empty());
    EXPECT_EQ(Played("WaterSplash"), 0);

    DropBox(::WaterSplash::kCarTag);
    EXPECT_EQ(Splashes().size(), 1u);
    EXPECT_EQ(Played("WaterSplash"), 1);

    water().splashPrefab = nullptr;
    DropBox(::WaterSplash::kCarTag);
    // Still the one from the earlier box: clearing the template stops new copies but leaves the
    // old one.
    EXPECT_EQ(Splashes().size(), 1u) << "no template, no effect";
    EXPECT_EQ(Played("WaterSplash"), 2) << "but the sound all the same";
}

TEST_F(Water, WorldSplashReplacesTheScenesOnlyWhenItHasOne) {
    struct World {
        Ref<Object> splashPrefabs;
    };
    LoadEmptyBoard(1.0f);
    const Ref<Object> scene = water().splashPrefab;
    ASSERT_TRUE(scene);
    // An empty reference keeps the scene's own template; the second call passes a real one, which
    // takes its place.
    water().ApplyEnvironment(World{});
    EXPECT_EQ(water().splashPrefab, scene);
    Object& own = tw.world().CreateTemplate("WorldSplash");
    water().ApplyEnvironment(World{&own});
    EXPECT_EQ(water().splashPrefab.get(), &own);
}

} // namespace
} // namespace eng::testkit
