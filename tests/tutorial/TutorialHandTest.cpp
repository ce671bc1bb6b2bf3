// The hand pointer on a bare world: plain objects stand in for the tray's buttons, so every path,
// timing and failure of the hand can be set up exactly.

#include "Scripts/Tutorial/TutorialManager.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Animator.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <vector>

namespace eng::testkit {
namespace {

class TutorialHandTest : public ::testing::Test {
protected:
    /// A tutorial whose tray holds `buttons` buttons, two units apart along x; the hand starts far
    /// away at the origin, hidden. With a parent the buttons hang under it, else they stand loose.
    TutorialManager& Make(int buttons, bool underParent = true) {
        World& w = tw.world();
        tray = &w.CreateObject("Tray");
        for (int i = 0; i < buttons; ++i) {
            AddButton(ButtonAt(i));
            if (!underParent) {
                buttons_.back()->SetParent(nullptr);
            }
        }
        hand = &w.CreateObject("Hand");
        anim = &hand->AddComponent<Animator>();
        hand->SetActive(false);
        tutorial = &w.CreateObject("Tutorial").AddComponent<TutorialManager>();
        tutorial->handPNG = hand;
        tutorial->handAnim = anim;
        if (underParent) {
            tutorial->roadPieceParent = tray;
        }
        return *tutorial;
    }

    static Vec3 ButtonAt(int i) { return Vec3(2.0f * static_cast<float>(i + 1), 3.0f, 0.0f); }

    Object& AddButton(Vec3 position, const char* name = "RoadPieceButton(Clone)") {
        Object& b = tw.world().CreateObject(name, tray);
        b.transform().SetPosition(position);
        buttons_.push_back(&b);
        return b;
    }

    int Taps() const { return anim->TriggerCount("Tap"); }
    int Stops() const { return anim->TriggerCount("Stop"); }

    /// Steps until the hand taps again; where it tapped.
    Vec3 NextTap() {
        const int taps = Taps();
        EXPECT_TRUE(tw.StepUntil([&] { return Taps() > taps; }, 1000));
        return hand->transform().position();
    }

    /// The index of the button the hand stands on, or -1.
    int ButtonUnderHand() const {
        for (int i = 0; i < static_cast<int>(buttons_.size()); ++i) {
            if (glm::distance(hand->transform().position(),
                              buttons_[static_cast<std::size_t>(i)]->transform().position()) < 1e-4f) {
                return i;
            }
        }
        return -1;
    }

    TestWorld tw;
    Object* tray = nullptr;
    Object* hand = nullptr;
    Animator* anim = nullptr;
    TutorialManager* tutorial = nullptr;
    std::vector<Object*> buttons_;
};

TEST_F(TutorialHandTest, VisitsTheFirstThreeButtonsInTurnAndTapsEachOnArrival) {
    Make(5);
    tw.Step(2);
    ASSERT_TRUE(hand->activeSelf());
    EXPECT_EQ(tutorial->roadPiecePositions.size(), 5u); // all matching children are collected

    std::vector<int> visited;
    for (int i = 0; i < 7; ++i) {
        NextTap();
        visited.push_back(ButtonUnderHand());
        EXPECT_EQ(Taps(), i + 1);
    }
    EXPECT_EQ(visited, (std::vector<int>{0, 1, 2, 0, 1, 2, 0}));
}

TEST_F(TutorialHandTest, MovesSmoothlyAtItsSpeedAndPausesBetweenMoves) {
    Make(3);
    tw.Step(2);
    const double started = tw.time().time;
    NextTap();
    // Half a second before the first move, half a second of move, the tap on the next frame.
    EXPECT_NEAR(tw.time().time - started, 1.0, 0.06);
    const int stopsOfFirstMove = Stops();
    EXPECT_GE(stopsOfFirstMove, 29); // every frame of the move
    EXPECT_LE(stopsOfFirstMove, 32);

    // After the one-second pause and a quarter second of the next move: about halfway along.
    tw.Advance(1.25f);
    const Vec3 p = hand->transform().position();
    EXPECT_NEAR(p.x, (ButtonAt(0).x + ButtonAt(1).x) / 2.0f, 0.15f);
    EXPECT_FLOAT_EQ(p.y, ButtonAt(0).y);
    EXPECT_EQ(Taps(), 1);

    const double firstTap = tw.time().time;
    NextTap();
    EXPECT_EQ(ButtonUnderHand(), 1);
    EXPECT_NEAR(tw.time().time - firstTap, 0.3, 0.06);

    // Slower hand, longer pause: the scene's values are used.
    tutorial->handMoveSpeed = 1.0f;
    tutorial->handWaitTime = 0.25f;
    const double secondTap = tw.time().time;
    NextTap();
    EXPECT_NEAR(tw.time().time - secondTap, 1.0 + 1.0, 0.06); // the pause already under way, then 1 s
}

TEST_F(TutorialHandTest, WithoutAParentTheFirstThreeButtonsOfTheSceneAreTaken) {
    Make(4, /*underParent=*/false);
    tw.Step(2);
    ASSERT_EQ(tutorial->roadPiecePositions.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(tutorial->roadPiecePositions[static_cast<std::size_t>(i)].get(),
                  buttons_[static_cast<std::size_t>(i)]);
    }
}

TEST_F(TutorialHandTest, OnlyChildrenNamedAsTrayButtonsAreCollected) {
    Make(0);
    AddButton(ButtonAt(0), "Label");
    AddButton(ButtonAt(1), "RoadPieceButton");
    AddButton(ButtonAt(2), "roadpiecebutton"); // the match is case-sensitive
    AddButton(ButtonAt(3), "RoadPieceButton (2)");
    tutorial->FindRoadPiecePositions();
    ASSERT_EQ(tutorial->roadPiecePositions.size(), 2u);
    EXPECT_EQ(tutorial->roadPiecePositions[0].get(), buttons_[1]);
    EXPECT_EQ(tutorial->roadPiecePositions[1].get(), buttons_[3]);
}

TEST_F(TutorialHandTest, TooFewButtonsTimeOutAfterAboutFiveSecondsAndTheStepsStillWork) {
    Make(2);
    tw.Step(2);
    EXPECT_TRUE(tw.log().Has(LogLevel::Info, "Waiting for road pieces to be ready..."));
    // 51 looks, the last after the 51st wait: the timer adds up 0.1 in floats and stays just
    // below 5 after 50 waits.
    tw.Advance(5.05f);
    EXPECT_FALSE(tw.log().Contains("Timeout waiting for road pieces."));
    tw.Advance(0.1f);
    EXPECT_TRUE(
        tw.log().Has(LogLevel::Error, "Timeout waiting for road pieces. Hand animation will not start."));
    EXPECT_FALSE(tw.log().Contains("Starting hand animation..."));
    EXPECT_FALSE(hand->activeSelf());

    // A third button now comes too late: the wait is over.
    AddButton(ButtonAt(2));
    tw.Advance(1.0f);
    EXPECT_FALSE(hand->activeSelf());

    tutorial->OnTileSelect();
    EXPECT_EQ(tutorial->currentStep, 1);
}

TEST_F(TutorialHandTest, ButtonsThatAppearDuringTheWaitStartTheHand) {
    Make(1);
    tw.Step(2);
    tw.Advance(1.0f);
    EXPECT_FALSE(hand->activeSelf());
    AddButton(ButtonAt(1));
    AddButton(ButtonAt(2));
    tw.Advance(0.15f);
    EXPECT_TRUE(hand->activeSelf());
    EXPECT_TRUE(tutorial->HandCycleRunning());
    EXPECT_TRUE(tw.log().Has(LogLevel::Info, "Starting hand animation..."));
}

TEST_F(TutorialHandTest, AStepThatEndsBeforeTheButtonsAppearLeavesNoHandBehind) {
    Make(0);
    tw.Step(2);
    tutorial->SkipTutorial();
    for (int i = 0; i < 3; ++i) {
        AddButton(ButtonAt(i));
    }
    tw.Advance(1.5f);
    EXPECT_FALSE(hand->activeSelf());
    EXPECT_FALSE(tutorial->HandCycleRunning());
    EXPECT_FALSE(tw.log().Contains("Starting hand animation..."));
}

TEST_F(TutorialHandTest, StartingWithoutAHandOrWithTooFewButtonsIsLoggedAndChangesNothing) {
    Make(2);
    tutorial->FindRoadPiecePositions();
    tutorial->StartHandAnimation();
    EXPECT_TRUE(tw.log().Has(LogLevel::Error, "Road Piece Positions not found! Found: 2"));
    EXPECT_FALSE(hand->activeSelf());

    tutorial->roadPiecePositions.clear();
    tutorial->StartHandAnimation();
    EXPECT_TRUE(tw.log().Has(LogLevel::Error, "Road Piece Positions not found! Found: 0"));

    AddButton(ButtonAt(2));
    tutorial->FindRoadPiecePositions();
    tutorial->handPNG = nullptr;
    tutorial->StartHandAnimation();
    EXPECT_TRUE(tw.log().Has(LogLevel::Error, "Hand PNG not assigned."));
    EXPECT_FALSE(tutorial->HandCycleRunning());
    EXPECT_FALSE(hand->activeSelf());
}

TEST_F(TutorialHandTest, AHandAlreadyOnItsTargetTapsAtOnceWithoutMoving) {
    Make(3);
    hand->transform().SetPosition(ButtonAt(0) + Vec3(0.05f, 0.0f, 0.0f));
    tw.Step(2);
    tw.Advance(0.5f);
    tw.Step(1);
    EXPECT_EQ(Taps(), 1);
    EXPECT_EQ(Stops(), 0);
    EXPECT_EQ(ButtonUnderHand(), 0);
}

TEST_F(TutorialHandTest, APlayerWhoNeverPicksSeesOneHundredAndOneMovesThenTheHandRests) {
    Make(3);
    tw.Step(2);
    EXPECT_TRUE(tw.StepUntil([&] { return !tutorial->HandCycleRunning(); }, 12000));
    EXPECT_EQ(Taps(), 101);
    EXPECT_TRUE(tw.log().Has(LogLevel::Warning, "Hand animation stopped after 100 cycles."));
    // About 101 x 1.5 s after the first half second.
    EXPECT_NEAR(tw.time().time, 0.5 + 101 * 1.5, 101 * 0.05);
    EXPECT_TRUE(hand->activeSelf());
    EXPECT_EQ(ButtonUnderHand(), 1); // the 101st move ends on the second button
    EXPECT_EQ(tutorial->currentStep, 0);
}

TEST_F(TutorialHandTest, APickDuringAMoveHidesTheHandAtOnceWhileTheMoveFinishesUnseen) {
    Make(3);
    tw.Step(2);
    NextTap();
    tw.Advance(1.2f); // into the second move
    ASSERT_EQ(Taps(), 1);
    tutorial->OnTileSelect();
    EXPECT_FALSE(hand->activeSelf());
    EXPECT_FALSE(tutorial->HandCycleRunning());
    EXPECT_EQ(tutorial->currentStep, 1);

    tw.Advance(0.5f);
    EXPECT_EQ(Taps(), 2); // the move ran on to its end, hidden
    EXPECT_EQ(ButtonUnderHand(), 1);
    tw.Advance(3.0f);
    EXPECT_EQ(Taps(), 2); // and no further
    EXPECT_FALSE(hand->activeSelf());
}

TEST_F(TutorialHandTest, StandsStillWhileGameTimeIsFrozen) {
    Make(3);
    tw.Step(2);
    tw.Advance(0.75f); // halfway through the first move
    const Vec3 frozenAt = hand->transform().position();
    const int stops = Stops();
    tw.time().timeScale = 0.0f;
    tw.Step(120);
    EXPECT_EQ(hand->transform().position(), frozenAt);
    EXPECT_EQ(Stops(), stops + 120); // the move keeps setting "Stop" without advancing
    EXPECT_EQ(Taps(), 0);
    tw.time().timeScale = 1.0f;
    NextTap();
    EXPECT_EQ(ButtonUnderHand(), 0);
}

TEST_F(TutorialHandTest, AfterTheTrayIsRedrawnTheHandGoesOnOverTheNewButtons) {
    Make(3);
    tw.Step(2);
    NextTap();
    // A shuffle: the old buttons go, new ones come elsewhere.
    for (Object* b : std::vector<Object*>(buttons_)) {
        tw.world().Destroy(*b);
    }
    buttons_.clear();
    for (int i = 0; i < 3; ++i) {
        AddButton(ButtonAt(i) + Vec3(0.0f, -5.0f, 0.0f));
    }
    for (int i = 0; i < 4; ++i) {
        NextTap();
        EXPECT_NE(ButtonUnderHand(), -1) << "tap " << i << " missed the new buttons";
    }
}

TEST_F(TutorialHandTest, ATrayLeftWithoutButtonsEndsTheCycleWhereTheHandIs) {
    Make(3);
    tw.Step(2);
    NextTap();
    for (Object* b : std::vector<Object*>(buttons_)) {
        tw.world().Destroy(*b);
    }
    tw.Advance(1.5f);
    EXPECT_FALSE(tutorial->HandCycleRunning());
    EXPECT_TRUE(hand->activeSelf());
    EXPECT_EQ(Taps(), 1);
}

} // namespace
} // namespace eng::testkit
