// Slow-down, fast-forward and pause acting on the driving car, through the scene's buttons.

#include "tests/car/CarSceneFixture.h"

#include "Scripts/UI/PopupController.h"
#include "engine/ui/Image.h"
#include "engine/ui/OpacityGroup.h"
#include "engine/ui/Text.h"

#include <vector>

namespace eng::testkit {
namespace {

// Puts a car on a straight road in column 0 of an empty board, changes its speed or pauses the
// game, and checks speed, button, tokens, log and position after set amounts of game time. The
// slow-down halves the current speed, waits, then writes back the speed it saved at its start,
// while fast-forward multiplies whatever the speed is at that moment. The final speed therefore
// depends on which effect began first and which ends last, and several tests trace such orders.
// The pause tests use the plain fixture and lay a road only where they need one.
class SpeedControl : public CarSceneFixture {
protected:
    /// A car at this speed driving up a long straight road from the start.
    void StartDriving(float speed, int slowdownTokens) {
        // Written before the board loads, so the level comes up with this balance already in the
        // store.
        prefs().SetInt(PrefKeys::SlowdownTokens, slowdownTokens);
        LoadEmptyBoard(speed);
        // Cells lie one unit apart, so this road outlasts a slow-down: five seconds at 0.25 cover
        // only 1.25 units.
        for (int y = 1; y <= 4; ++y) {
            Lay({0, y}, kUpDown);
        }
        ASSERT_TRUE(car().isMoving);
    }
    Button& SlowDownButton() { return *level().carControllerButton; }
    Vec4 SlowDownColour() { return SlowDownButton().GetComponent<Image>()->color; }
};

TEST_F(SpeedControl, SlowDownButtonWaitsForTheCarToStart) {
    LoadEmptyBoard(0.5f);
    tw.Step();
    EXPECT_FALSE(SlowDownButton().interactable);
    Lay({0, 1}, kUpDown);
    EXPECT_TRUE(SlowDownButton().interactable);
}

TEST_F(SpeedControl, PaidSlowDownHalvesTheSpeedForFiveWholeSecondsAndDimsTheButton) {
    StartDriving(0.5f, 5);
    const Vec4 colour = SlowDownColour();
    const double pressed = Now();
    Click(&SlowDownButton().object());

    // The default of -1 tells a stored zero apart from a missing key.
    EXPECT_EQ(prefs().GetInt(PrefKeys::SlowdownTokens, -1), 0);
    // A second Preferences on the same path reads the file itself, which shows the spend reached
    // the disk and not just memory.
    EXPECT_EQ(Preferences(prefs().Path()).GetInt(PrefKeys::SlowdownTokens, -1), 0) << "saved at once";
    EXPECT_EQ(level().slowdownTokensCountText->text, "0");
    EXPECT_FLOAT_EQ(car().speed, 0.25f);
    EXPECT_FALSE(SlowDownButton().interactable);
    // Only red, green and blue are halved; alpha stays as it was.
    EXPECT_EQ(SlowDownColour(), Vec4(colour.x * 0.5f, colour.y * 0.5f, colour.z * 0.5f, colour.w));

    // The car really drives slower: a quarter unit per second.
    const float z = car().transform().position().z;
    tw.Advance(1.0f);
    EXPECT_NEAR(car().transform().position().z - z, 0.25f, 0.01f);

    // Exact comparison works because the saved 0.5 is written back rather than computed from the
    // halved speed.
    ASSERT_TRUE(tw.StepUntil([&] { return car().speed == 0.5f; }, 600));
    EXPECT_NEAR(Now() - pressed, 5.0, 0.1);
    EXPECT_EQ(tw.log().Count("Cost processing complete."), 1);
    // The button runs on its own cooldown, so it may come back some frames after the speed does.
    ASSERT_TRUE(tw.StepUntil([&] { return SlowDownButton().interactable; }, 30));
    EXPECT_EQ(SlowDownColour(), colour);
}

TEST_F(SpeedControl, TooFewTokensShowTheToastAndSpendNothing) {
    // One token short: the test above pays with exactly five.
    StartDriving(0.5f, 4);
    Click(&SlowDownButton().object());
    EXPECT_EQ(prefs().GetInt(PrefKeys::SlowdownTokens, -1), 4);
    EXPECT_FLOAT_EQ(car().speed, 0.5f);
    EXPECT_TRUE(SlowDownButton().interactable);
    ASSERT_TRUE(level().insufficientPopup);
    tw.Advance(0.5f);
    EXPECT_GT(level().insufficientPopup->cg->alpha, 0.5f) << "the toast fades in";

    // Without a popup the refusal must still spend nothing and leave a warning in the log.
    level().insufficientPopup = nullptr;
    Click(&SlowDownButton().object());
    EXPECT_TRUE(tw.log().Has(LogLevel::Warning, "Insufficient balance, but no popup assigned."));
    EXPECT_EQ(prefs().GetInt(PrefKeys::SlowdownTokens, -1), 4);
}

TEST_F(SpeedControl, FrozenTimeHoldsTheCooldownAndTheSlowDown) {
    StartDriving(0.5f, 5);
    Click(&SlowDownButton().object());
    tw.Advance(1.0f);
    const Vec3 at = car().transform().position();

    tw.time().timeScale = 0.0f;
    // These frames would be ten seconds at normal scale, twice the slow-down, so a timer running
    // on unscaled time would have ended here.
    tw.Step(600);
    EXPECT_FALSE(SlowDownButton().interactable);
    EXPECT_FLOAT_EQ(car().speed, 0.25f);
    EXPECT_EQ(car().transform().position(), at) << "the car stands still";

    tw.time().timeScale = 1.0f;
    // Game time since the press is now 1.0 + 3.5 = 4.5 s, still short of five; the 0.7 s below
    // brings it to 5.2 s.
    tw.Advance(3.5f);
    EXPECT_FALSE(SlowDownButton().interactable);
    tw.Advance(0.7f);
    EXPECT_TRUE(SlowDownButton().interactable);
    EXPECT_FLOAT_EQ(car().speed, 0.5f);
}

TEST_F(SpeedControl, SlowDownLastsWholeSeconds) {
    struct Case {
        float duration;
        int seconds;
    };
    // Part seconds round up, so 4.5 lasts 5 s; zero and negative durations end at once.
    for (const Case& c : std::vector<Case>{{0.0f, 0}, {-1.0f, 0}, {1.0f, 1}, {4.5f, 5}, {5.0f, 5}}) {
        SCOPED_TRACE(c.duration);
        // Only the first case loads a board. Later ones reuse the same car, so each case has to
        // leave the speed at 0.5 for the next.
        if (!CarMovement::instance) {
            StartDriving(0.5f, 0);
        }
        const double began = Now();
        car().StartCarController(c.duration);
        if (c.seconds == 0) {
            EXPECT_FLOAT_EQ(car().speed, 0.5f) << "restored in the same frame";
            continue;
        }
        EXPECT_FLOAT_EQ(car().speed, 0.25f);
        ASSERT_TRUE(tw.StepUntil([&] { return car().speed == 0.5f; }, 600));
        EXPECT_NEAR(Now() - began, c.seconds, 0.1);
    }
}

// The first call saves 1.0 and sets 0.5; the second, at 1 s, saves 0.5 and sets 0.25. At 2 s the
// first writes back 1.0, at 3 s the second writes back 0.5. The checks at 2.5 s and 3.5 s fall
// between and after these ends.
TEST_F(SpeedControl, OverlappingSlowDownsEachRestoreTheirOwnStartSpeed) {
    StartDriving(1.0f, 0);
    car().StartCarController(2.0f);
    tw.Advance(1.0f);
    car().StartCarController(2.0f); // saves the halved speed
    EXPECT_FLOAT_EQ(car().speed, 0.25f);
    tw.Advance(1.5f);
    EXPECT_FLOAT_EQ(car().speed, 1.0f) << "the first one restores what it saw";
    tw.Advance(1.0f);
    EXPECT_FLOAT_EQ(car().speed, 0.5f) << "the last to end decides";
}

TEST_F(SpeedControl, FastForwardTriplesAndIsUsedUp) {
    StartDriving(0.5f, 0);
    level().carFastForwardBtn->SetActive(true);
    Click(level().carFastForwardBtn);
    EXPECT_FLOAT_EQ(car().speed, 1.5f);
    EXPECT_FALSE(level().carFastForwardBtn->activeSelf());
    // A direct call does not depend on the hidden button and triples the current speed again, 1.5
    // to 4.5.
    car().StartCarFastForward();
    EXPECT_FLOAT_EQ(car().speed, 4.5f);
}

TEST_F(SpeedControl, FastForwardDuringASlowDownIsUndoneWhenItEnds) {
    StartDriving(0.5f, 5);
    Click(&SlowDownButton().object());
    level().carFastForwardBtn->SetActive(true);
    Click(level().carFastForwardBtn);
    // Half of 0.5, tripled. The end of the slow-down then writes back the saved 0.5, dropping the
    // tripling as well.
    EXPECT_FLOAT_EQ(car().speed, 0.75f);
    ASSERT_TRUE(tw.StepUntil([&] { return tw.log().Contains("Cost processing complete."); }, 600));
    EXPECT_FLOAT_EQ(car().speed, 0.5f);
}

TEST_F(SpeedControl, PauseDuringASlowDownLeavesHalfSpeedForTheRestOfTheLevel) {
    StartDriving(0.5f, 5);
    Click(&SlowDownButton().object());
    tw.Advance(1.0f);
    level().IsGamePaused(true);
    tw.Advance(0.5f);
    level().IsGamePaused(false);
    // Together with the second before the pause this makes seven seconds of play, well past the
    // five the slow-down would have taken.
    tw.Advance(6.0f);
    EXPECT_FLOAT_EQ(car().speed, 0.25f);
    EXPECT_EQ(tw.log().Count("Cost processing complete."), 0);
    EXPECT_TRUE(SlowDownButton().interactable) << "the cooldown finishes on its own";
}

using Pause = CarSceneFixture;

TEST_F(Pause, PauseAndResumeDriveOnToTheSameTile) {
    LoadEmptyBoard(1.0f);
    Lay({0, 1}, kUpDown);
    Lay({0, 2}, kUpDown);
    // Pauses between the start and the first tile, so that resuming has to finish a leg already
    // under way.
    ASSERT_TRUE(tw.StepUntil([&] { return car().transform().position().z >= 0.5f; }, 600));
    InstallSounds();

    Click(level().pauseButton);
    EXPECT_EQ(Played("ButtonSound"), 0) << "pause is silent";
    const Vec3 at = car().transform().position();
    EXPECT_TRUE(level()._isGamePaused);
    EXPECT_FALSE(Shown(level().gridManager));
    EXPECT_FALSE(Shown(level().roadViewerCanvas));
    tw.Advance(2.0f);
    EXPECT_EQ(car().transform().position(), at);

    Object* resume = level().pauseButton->world().Find("ResumeButton");
    ASSERT_NE(resume, nullptr);
    ASSERT_TRUE(resume->GetComponent<Button>()->Click());
    EXPECT_FALSE(level()._isGamePaused);
    EXPECT_TRUE(Shown(level().gridManager));
    // One line for the pause and one for the resume.
    EXPECT_EQ(tw.log().Count("game pause/unpause"), 2);
    EXPECT_EQ(Played("ButtonSound"), 1);

    ASSERT_TRUE(StepUntilReached({0, 1}, 120));
    EXPECT_EQ(car().currentRoad, board().placedRoads(0, 1));
    ASSERT_TRUE(StepUntilReached({0, 2}, 120));
}

TEST_F(Pause, ResumeAfterAPauseInTheTileWaitArrivesAgainAndDrivesOn) {
    LoadEmptyBoard(1.0f);
    Lay({0, 1}, kUpDown);
    Lay({0, 2}, kUpDown);
    ASSERT_TRUE(StepUntilReached({0, 1}));
    // Paused and resumed with no frame between, while the car waits on the tile it has just
    // reached.
    level().IsGamePaused(true);
    level().IsGamePaused(false);
    ASSERT_TRUE(StepUntilReached({0, 2}, 120));
    EXPECT_TRUE(car().isMoving);
}

TEST_F(Pause, ResumeRefreshesTheHudFromTheStore) {
    LoadEmptyBoard(1.0f);
    tw.Step();
    level().IsGamePaused(true);
    // Changed behind the level's back during the pause, so the 7 can only show if resuming reads
    // the store again.
    prefs().SetInt(PrefKeys::SlowdownTokens, 7);
    level().IsGamePaused(false);
    EXPECT_EQ(level().slowdownTokensCountText->text, "7");
    EXPECT_EQ(level().TotalSlowdownToken(), 7);
}

} // namespace
} // namespace eng::testkit
