/*
 * Checks how a popup's entrance parks, drops and lifts its parts. BuildPopup() authors a popup
 * with known resting positions and a backdrop colour, and Load() plays its first frame, in which
 * the parts are already moved above the screen and hidden. The tests then call Show() or Close()
 * and step to chosen times, comparing positions and alpha with Along(), which works out the same
 * eased move independently. Clicks are counted through the null audio output.
 */
#include "Scripts/UI/UIEntranceSequence.h"
#include "Scripts/SoundManager/SoundManager.h"
#include "engine/audio/Audio.h"
#include "engine/backend/null/NullAudioOutput.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace eng;
using eng::testkit::TestWorld;

namespace {

constexpr double kFrame = 1.0 / 80.0;
// The resting places the entrance must remember and return to. They differ, so mixing up the panel
// and the nameplate would show.
const Vec2 kPanelAt{0.0f, -60.0f};
const Vec2 kPlateAt{0.0f, 440.0f};
// The channels differ and the alpha is neither 0 nor the 0.98 that Show() fades to, so the tests
// can tell a changed alpha from a replaced colour.
const Vec4 kBackdrop{0.1f, 0.2f, 0.3f, 0.6f};

/// A popup as the game scene authors one: a backdrop, a panel and a nameplate beside it.
/// With ownBackground the backdrop is an image on the popup's own object, left unset.
void BuildPopup(World& w, bool ownBackground) {
    // The sound is registered as ButtonSound, but its clip is named click, and that clip name is
    // what Clicks() counts.
    auto click = std::make_shared<Sound>();
    click->clip = AudioClip::Make("click", 0.1f);
    w.CreateObject("Sounds").AddComponent<SoundManager>().sounds = {{"ButtonSound", click}};

    Object& canvas = w.CreateObject("Canvas");
    canvas.AddComponent<RectTransform>();
    canvas.AddComponent<Canvas>();
    Object& popup = w.CreateObject("WinPopup", &canvas);
    popup.AddComponent<RectTransform>();
    Image* backdrop = nullptr;
    if (ownBackground) {
        backdrop = &popup.AddComponent<Image>();
    } else {
        Object& bg = w.CreateObject("Background", &popup);
        bg.AddComponent<RectTransform>();
        backdrop = &bg.AddComponent<Image>();
    }
    backdrop->color = kBackdrop;
    Object& panel = w.CreateObject("Panel", &popup);
    panel.AddComponent<RectTransform>().anchoredPosition = kPanelAt;
    Object& plate = w.CreateObject("Nameplate", &popup);
    plate.AddComponent<RectTransform>().anchoredPosition = kPlateAt;

    // The references are assigned after AddComponent(), so the entrance cannot read them while it
    // is being added; it parks the parts later, from the positions set above.
    auto& entrance = popup.AddComponent<UIEntranceSequence>();
    if (!ownBackground) {
        entrance.background = backdrop;
    }
    entrance.panelRt = panel.GetComponent<RectTransform>();
    entrance.nameplateRt = plate.GetComponent<RectTransform>();
}

class UIEntranceSequenceTest : public testing::Test {
protected:
    // The screen size is a parameter so that a derived fixture can change it. The default lets the
    // test framework create this fixture without arguments.
    explicit UIEntranceSequenceTest(IVec2 screen = {1080, 1920}) : tw(kFrame, screen) {}

    void Load(bool ownBackground = false) {
        SoundManager::Instance = nullptr;
        tw.world().RegisterScene("Game",
                                 [ownBackground](World& w, const Scene&) { BuildPopup(w, ownBackground); });
        ASSERT_TRUE(tw.world().LoadSceneNow("Game"));
        tw.Step();
        // The search has to include inactive objects: with its own background, the popup is
        // switched off by the time of this call.
        entrance = tw.world().FindObjectOfType<UIEntranceSequence>(true);
        ASSERT_NE(entrance, nullptr);
        popup = &entrance->object();
        panel = entrance->panelRt.get();
        plate = entrance->nameplateRt.get();
        bg = entrance->background.get();
        ASSERT_NE(bg, nullptr);
    }
    void StepTo(double start, double seconds) {
        tw.Step(static_cast<int>(std::lround((start + seconds - tw.time().time) / kFrame)));
    }
    // The count runs on from the start of the test, so callers compare it with a count taken
    // beforehand. The cast needs the null audio output to be in use.
    int Clicks() { return static_cast<NullAudioOutput&>(Audio::Get().output()).PlayCount("click"); }
    /// Where a move of `seconds` with `ease` stands `t` seconds in.
    static float Along(float from, float to, Ease ease, double t, double seconds) {
        // The clamp covers times outside the move. Before the nameplate's delay is over, t - 0.3
        // is negative and gives the start position; past the end the result stays at the target.
        const float f = Evaluate(ease, static_cast<float>(std::clamp(t / seconds, 0.0, 1.0)));
        return from + (to - from) * f;
    }

    TestWorld tw;
    UIEntranceSequence* entrance = nullptr;
    Object* popup = nullptr;
    RectTransform* panel = nullptr;
    RectTransform* plate = nullptr;
    Image* bg = nullptr;
};

TEST_F(UIEntranceSequenceTest, CreationParksThePanelAndNameplateOneScreenAboveAndHidesThem) {
    Load();
    EXPECT_EQ(entrance->panelTargetPos, kPanelAt);
    // Upwards is positive y, so on this screen the panel waits at -60 + 1920 = 1860 and the
    // nameplate at 440 + 1920 = 2360.
    EXPECT_EQ(entrance->panelStartPos, kPanelAt + Vec2(0.0f, 1920.0f));
    EXPECT_EQ(entrance->nameplateTargetPos, kPlateAt);
    EXPECT_EQ(entrance->nameplateStartPos, kPlateAt + Vec2(0.0f, 1920.0f));
    EXPECT_EQ(panel->anchoredPosition, entrance->panelStartPos);
    EXPECT_EQ(plate->anchoredPosition, entrance->nameplateStartPos);
    EXPECT_FALSE(panel->object().activeSelf());
    EXPECT_FALSE(plate->object().activeSelf());
    EXPECT_FALSE(bg->object().activeSelf());
    EXPECT_EQ(bg->color, Vec4(kBackdrop.x, kBackdrop.y, kBackdrop.z, 0.0f)) << "only the alpha goes";
    EXPECT_TRUE(popup->activeSelf()) << "the popup itself stays findable by name";
}

class TallScreenEntranceTest : public UIEntranceSequenceTest {
protected:
    TallScreenEntranceTest() : UIEntranceSequenceTest({1080, 2400}) {}
};

// The panel now waits at -60 + 2400 = 2340, which a fixed offset of 1920 would miss.
TEST_F(TallScreenEntranceTest, TheOffsetIsTheScreenHeightInPixels) {
    Load();
    EXPECT_EQ(entrance->panelStartPos, kPanelAt + Vec2(0.0f, 2400.0f));
    EXPECT_EQ(entrance->nameplateStartPos, kPlateAt + Vec2(0.0f, 2400.0f));
}

TEST_F(UIEntranceSequenceTest, ShowDropsThePanelThenTheNameplateOverADimmingBackground) {
    Load();
    const int clicksBefore = Clicks();
    const double t0 = tw.time().time;
    entrance->Show();
    EXPECT_EQ(Clicks(), clicksBefore + 1);
    // Checked before a frame has passed: the three parts are switched on at once, including the
    // nameplate, which starts to move 0.3 s later.
    EXPECT_TRUE(bg->object().activeSelf());
    EXPECT_TRUE(panel->object().activeSelf());
    EXPECT_TRUE(plate->object().activeSelf());

    const float panelFrom = entrance->panelStartPos.y;
    const float plateFrom = entrance->nameplateStartPos.y;
    // The times include the moments where something changes: the nameplate starts at 0.3, the
    // background ends at 0.5, the panel at 0.6 and the nameplate at 0.9. At 1.2 nothing may have
    // moved on.
    for (const double t : {0.15, 0.3, 0.45, 0.5, 0.6, 0.75, 0.9, 1.2}) {
        StepTo(t0, t);
        SCOPED_TRACE(t);
        // Background: the default ease, to 0.98 in 0.5 s. Panel: out-bounce from 0 to 0.6 s.
        // Nameplate: out-bounce from 0.3 to 0.9 s.
        EXPECT_NEAR(bg->color.w, Along(0.0f, 0.98f, kDefaultEase, t, 0.5), 1e-4f);
        EXPECT_NEAR(panel->anchoredPosition.y, Along(panelFrom, kPanelAt.y, Ease::OutBounce, t, 0.6), 0.05f);
        EXPECT_NEAR(plate->anchoredPosition.y, Along(plateFrom, kPlateAt.y, Ease::OutBounce, t - 0.3, 0.6),
                    0.05f);
        // The drop is purely vertical.
        EXPECT_EQ(panel->anchoredPosition.x, kPanelAt.x);
    }
    EXPECT_EQ(panel->anchoredPosition, kPanelAt);
    EXPECT_EQ(plate->anchoredPosition, kPlateAt);
    EXPECT_NEAR(bg->color.w, 0.98f, 1e-6f);
    EXPECT_NEAR(bg->color.x, kBackdrop.x, 1e-6f);
}

TEST_F(UIEntranceSequenceTest, CloseLiftsThePanelThenClearsTheBackgroundAndLeavesTheNameplate) {
    Load();
    entrance->Show();
    // One second, past the 0.9 s the entrance takes, so Close() starts from a popup at rest.
    tw.Step(80);
    const int clicksBefore = Clicks();
    const double t0 = tw.time().time;
    entrance->Close();
    EXPECT_EQ(Clicks(), clicksBefore + 1);

    const float panelTo = entrance->panelStartPos.y;
    StepTo(t0, 0.3);
    EXPECT_NEAR(panel->anchoredPosition.y, Along(kPanelAt.y, panelTo, kDefaultEase, 0.3, 0.6), 0.05f)
        << "the way up takes the default ease, not the bounce";
    EXPECT_NEAR(bg->color.w, 0.98f, 1e-6f) << "the background waits for the panel";
    StepTo(t0, 0.6);
    EXPECT_NEAR(panel->anchoredPosition.y, panelTo, 0.05f);
    // The background's fade starts when the panel is up, at 0.6 s, so this is 0.25 s into its 0.5
    // s.
    StepTo(t0, 0.85);
    EXPECT_NEAR(bg->color.w, Along(0.98f, 0.0f, kDefaultEase, 0.25, 0.5), 1e-4f);
    // The parts are checked one frame before and one frame after 1.1 s, frames 87 and 89, so the
    // test does not depend on which side of frame 88 rounding puts the end.
    StepTo(t0, 1.0875);
    EXPECT_TRUE(panel->object().activeSelf());
    EXPECT_TRUE(bg->object().activeSelf());
    StepTo(t0, 1.1125); // the close takes 1.1 s

    EXPECT_FALSE(panel->object().activeSelf());
    EXPECT_FALSE(bg->object().activeSelf());
    EXPECT_TRUE(plate->object().activeSelf()) << "Close does not touch the nameplate";
    EXPECT_EQ(plate->anchoredPosition, kPlateAt);
}

TEST_F(UIEntranceSequenceTest, AShowAfterCloseStartsAgainFromAbove) {
    Load();
    entrance->Show();
    tw.Step(80);
    entrance->Close();
    // 1.25 s, enough for the 1.1 s close to finish.
    tw.Step(100);
    const double t0 = tw.time().time;
    entrance->Show();
    // Close() left the nameplate at its resting place, so Show() has to put it back itself;
    // otherwise it would have no distance to drop.
    EXPECT_EQ(plate->anchoredPosition, entrance->nameplateStartPos) << "put back above at once";
    EXPECT_EQ(bg->color.w, 0.0f);
    StepTo(t0, 0.3);
    EXPECT_GT(panel->anchoredPosition.y, kPanelAt.y);
    StepTo(t0, 0.9);
    EXPECT_EQ(panel->anchoredPosition, kPanelAt);
    EXPECT_EQ(plate->anchoredPosition, kPlateAt);
    EXPECT_TRUE(bg->object().activeSelf());
}

TEST_F(UIEntranceSequenceTest, StandsStillWhileGameTimeIsStopped) {
    Load();
    entrance->Show();
    // Stops time while the panel and the background are both still moving, so a part that ignored
    // the time scale would be seen to move on.
    tw.Step(24); // 0.3 s
    const Vec2 panelAt = panel->anchoredPosition;
    const float alpha = bg->color.w;
    tw.time().timeScale = 0.0f;
    tw.Step(200);
    EXPECT_EQ(panel->anchoredPosition, panelAt);
    EXPECT_EQ(bg->color.w, alpha);
    tw.time().timeScale = 1.0f;
    // Together with the 0.3 s before the stop this makes 1.05 s of game time, more than the
    // panel's 0.6 s.
    tw.Step(60);
    EXPECT_EQ(panel->anchoredPosition, kPanelAt);
}

// The backdrop is an image on the popup's own object here, so switching the background on or off
// does the same to the whole popup, panel and nameplate included.
TEST_F(UIEntranceSequenceTest, AnUnsetBackgroundIsTheImageOnThePopupItself) {
    Load(/*ownBackground=*/true);
    EXPECT_EQ(bg, popup->GetComponent<Image>());
    EXPECT_EQ(bg->color.w, 0.0f);
    EXPECT_FALSE(popup->activeSelf()) << "hiding the background hides the popup it sits on";
    entrance->Show();
    EXPECT_TRUE(popup->activeSelf());
    tw.Step(80);
    EXPECT_EQ(panel->anchoredPosition, kPanelAt);
    EXPECT_NEAR(bg->color.w, 0.98f, 1e-6f);
}

} // namespace
