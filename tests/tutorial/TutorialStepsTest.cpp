// The tutorial in the real game scene: its two steps driven by real presses on the tray and the
// board, the completion record, and the hand over the tray's real buttons.

#include "Scripts/Tutorial/DestinationMarker.h"
#include "Scripts/Tutorial/TutorialManager.h"
#include "content/GameScenes.h"
#include "engine/core/Preferences.h"
#include "engine/render/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "tests/placement/PlacementFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace eng::testkit {
namespace {

const char* const kSelectText = "SELECT ROAD TILES TO BUILD YOUR PATH.";
const char* const kPlaceText = "TAP A HIGHLIGHTED AREA TO PLACE IT.";
const char* const kCompletedKey = "TutorialCompleted";

class TutorialSceneTest : public PlacementFixture {
protected:
    TutorialManager& tutorial() { return *world().FindObjectOfType<TutorialManager>(true); }
    Object& overlay() { return *tutorial().tutorialOverlay; }
    Object& hand() { return *tutorial().handPNG; }
    Object& destination() { return *tutorial().DestinationObject; }
    std::string GuideText() { return tutorial().tutorialText->text; }
    int Stored() { return prefs().GetInt(kCompletedKey, 0); }

    /// Where a UI element's centre shows on screen.
    static Vec2 CentreOf(const Object& o) { return o.GetComponent<RectTransform>()->ScreenRect().center(); }
    /// A real press on a UI element: the UI clicks the button under it.
    void Click(const Object& o) {
        UiSystem::Get().ForceUpdateCanvases();
        tw.Press(CentreOf(o));
    }

    /// A cell next to the start tile that some tile in the tray fits, and that tile's button.
    void PickATrayTile() {
        const auto buttons = TrayButtons();
        ASSERT_FALSE(buttons.empty());
        Click(*buttons.front());
        ASSERT_NE(placement().selectedRoad.get(), nullptr);
    }
    /// A frontier cell where the selected tile fits.
    std::optional<IVec2> FittingCell() {
        for (IVec2 cell : {IVec2(0, 1), IVec2(1, 0)}) {
            if (placement().CanPlaceObject(board().CellToWorld(cell))) {
                return cell;
            }
        }
        return std::nullopt;
    }
};

TEST_F(TutorialSceneTest, AFirstPlayWalksThroughPickAndPlaceAndRecordsCompletion) {
    Load({}, 1);
    // The scene has started; the tutorial waits one frame for the tray.
    EXPECT_FALSE(overlay().activeSelf());
    EXPECT_FALSE(destination().activeSelf());
    EXPECT_FALSE(tw.log().Contains("Executing tutorial step"));

    tw.Step();
    EXPECT_TRUE(overlay().activeSelf());
    EXPECT_TRUE(destination().activeSelf());
    EXPECT_EQ(GuideText(), kSelectText);
    EXPECT_TRUE(tw.log().Has(LogLevel::Info, "Executing tutorial step: 0"));
    EXPECT_TRUE(hand().activeSelf());
    EXPECT_TRUE(tutorial().waitingForPlayerAction);
    // The marker hovers over the end cell.
    EXPECT_NEAR(destination().GetComponent<DestinationMarker>()->anchor().x, board().CellToWorld(4, 4).x,
                1e-4f);
    EXPECT_NEAR(destination().GetComponent<DestinationMarker>()->anchor().z, board().CellToWorld(4, 4).z,
                1e-4f);

    PickATrayTile();
    EXPECT_EQ(tutorial().currentStep, 1);
    EXPECT_EQ(GuideText(), kPlaceText);
    EXPECT_FALSE(hand().activeSelf());
    EXPECT_TRUE(overlay().activeSelf());
    EXPECT_TRUE(tw.log().Has(LogLevel::Info, "Executing tutorial step: 1"));
    EXPECT_EQ(Stored(), 0);

    const std::optional<IVec2> cell = FittingCell();
    ASSERT_TRUE(cell.has_value());
    PressCell(*cell);
    EXPECT_TRUE(tw.log().Has(LogLevel::Info, "Executing tutorial step: 2"));
    EXPECT_FALSE(tutorial().isTutorialActive);
    EXPECT_FALSE(overlay().activeSelf());
    EXPECT_FALSE(hand().activeSelf());
    EXPECT_TRUE(destination().activeSelf()); // stays for the rest of the level
    EXPECT_EQ(Stored(), 1);

    // The tile still goes down as usual, and the tutorial hears of nothing more.
    tw.Advance(0.3f);
    EXPECT_EQ(DroppedTiles().size(), 1u);
    const int executed = tw.log().Count("Executing tutorial step");
    PickATrayTile();
    EXPECT_EQ(tw.log().Count("Executing tutorial step"), executed);
}

TEST_F(TutorialSceneTest, OnlyAStoredOneCountsAsCompleted) {
    struct Case {
        std::optional<int> stored;
        bool runs;
    };
    for (const Case& c :
         {Case{std::nullopt, true}, Case{0, true}, Case{2, true}, Case{-1, true}, Case{1, false}}) {
        SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "absent");
        if (c.stored) {
            prefs().SetInt(kCompletedKey, *c.stored);
        }
        Load();
        EXPECT_EQ(overlay().activeSelf(), c.runs);
        EXPECT_EQ(hand().activeSelf(), c.runs);
        EXPECT_EQ(destination().activeSelf(), c.runs);
        EXPECT_EQ(tutorial().isTutorialActive, c.runs);
        if (c.runs) {
            EXPECT_EQ(GuideText(), kSelectText);
        }
        tw.log().Clear();
        PickATrayTile();
        EXPECT_EQ(tw.log().Contains("Executing tutorial step: 1"), c.runs);
        if (c.stored) {
            EXPECT_EQ(prefs().GetInt(kCompletedKey, 0), *c.stored); // read, never rewritten at start
        }
    }
}

TEST_F(TutorialSceneTest, ALaterPlayAfterCompletionShowsNoTutorial) {
    Load();
    Click(tutorial().skipButton->object());
    ASSERT_EQ(Stored(), 1);

    // Next level: the scene is built afresh and reads the record again.
    ASSERT_TRUE(world().LoadSceneNow(content::kSampleGameScene));
    tw.log().Clear();
    tw.Step(30);
    EXPECT_FALSE(tutorial().isTutorialActive);
    EXPECT_FALSE(overlay().activeSelf());
    EXPECT_FALSE(hand().activeSelf());
    EXPECT_FALSE(destination().activeSelf());
    EXPECT_FALSE(tw.log().Contains("Executing tutorial step"));
    EXPECT_FALSE(tw.log().Contains("Waiting for road pieces"));
}

TEST_F(TutorialSceneTest, CompletionBecomesDurableOnlyWithTheNextSave) {
    prefs().SetInt("ShuffleTokens", 10);
    Load();
    PickATrayTile();
    PressCell(FittingCell().value_or(IVec2(0, 1)));
    ASSERT_EQ(Stored(), 1);
    // Killed now, the next play would start from the file: no record there yet.
    EXPECT_EQ(Preferences(prefs().Path()).GetInt(kCompletedKey, 0), 0);

    // Any later save takes it along, here a paid shuffle.
    tray().RefreshSelection();
    EXPECT_EQ(Preferences(prefs().Path()).GetInt(kCompletedKey, 0), 1);
}

TEST_F(TutorialSceneTest, ASceneThatSwitchesTheTutorialOffNeverShowsOrWritesIt) {
    Load([&] { tutorial().isTutorialActive = false; });
    tw.Step(10);
    EXPECT_FALSE(overlay().activeSelf());
    EXPECT_FALSE(hand().activeSelf());
    EXPECT_FALSE(destination().activeSelf());
    PickATrayTile();
    PressCell(IVec2(0, 1));
    EXPECT_EQ(tutorial().currentStep, 0);
    EXPECT_FALSE(prefs().HasKey(kCompletedKey));
}

TEST_F(TutorialSceneTest, NextDoesNothingWhileAStepWaitsForThePlayer) {
    Load();
    Object& next = tutorial().nextButton->object();
    Click(next);
    EXPECT_EQ(tutorial().currentStep, 0);
    EXPECT_EQ(GuideText(), kSelectText);
    EXPECT_TRUE(hand().activeSelf());

    PickATrayTile();
    Click(next);
    EXPECT_EQ(tutorial().currentStep, 1);
    EXPECT_EQ(GuideText(), kPlaceText);
    EXPECT_EQ(Stored(), 0);
}

TEST_F(TutorialSceneTest, InTheSecondStepAnotherPickChangesNothingAndAnyBoardTapCompletes) {
    Load();
    PickATrayTile();
    ASSERT_EQ(tutorial().currentStep, 1);
    PickATrayTile();
    EXPECT_EQ(tutorial().currentStep, 1);
    EXPECT_EQ(GuideText(), kPlaceText);

    // A cell far from the road: the tile fits nowhere there, yet the step is done.
    PressCell(IVec2(3, 3));
    EXPECT_TRUE(DroppedTiles().empty());
    EXPECT_FALSE(tutorial().isTutorialActive);
    EXPECT_FALSE(overlay().activeSelf());
    EXPECT_EQ(Stored(), 1);
}

TEST_F(TutorialSceneTest, ABoardTapWithoutASelectedTileIsNoPlacement) {
    Load();
    PickATrayTile();
    placement().selectedRoad = nullptr;
    PressCell(IVec2(0, 1));
    EXPECT_EQ(tutorial().currentStep, 1);
    EXPECT_EQ(Stored(), 0);
}

TEST_F(TutorialSceneTest, SkipInTheFirstStepStopsTheHandAndCompletes) {
    Load();
    tw.Advance(1.2f); // the hand is on its way
    ASSERT_TRUE(tutorial().HandCycleRunning());
    Click(tutorial().skipButton->object());
    EXPECT_FALSE(hand().activeSelf());
    EXPECT_FALSE(tutorial().HandCycleRunning());
    EXPECT_FALSE(overlay().activeSelf());
    EXPECT_FALSE(tutorial().isTutorialActive);
    EXPECT_EQ(Stored(), 1);
    EXPECT_TRUE(destination().activeSelf());

    tw.Advance(3.0f);
    EXPECT_FALSE(hand().activeSelf());
    PickATrayTile(); // the tray no longer tells the tutorial
    EXPECT_EQ(tutorial().currentStep, 0);
}

TEST_F(TutorialSceneTest, TheHandTapsTheTrayButtonsWithoutBlockingThem) {
    Load();
    Animator& anim = *tutorial().handAnim;
    const std::vector<Object*> buttons = TrayButtons();
    ASSERT_EQ(buttons.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const int taps = anim.TriggerCount("Tap");
        ASSERT_TRUE(tw.StepUntil([&] { return anim.TriggerCount("Tap") > taps; }, 400));
        // The fingertip is on the button's centre, on screen.
        const Vec3 tip = TutorialManager::PositionOf(hand());
        const Vec2 centre = CentreOf(*buttons[static_cast<std::size_t>(i)]);
        EXPECT_NEAR(tip.x, centre.x, 0.5f);
        EXPECT_NEAR(tip.y, centre.y, 0.5f);
        // A press there reaches the button under the hand.
        EXPECT_EQ(UiSystem::Get().ButtonAt(centre),
                  buttons[static_cast<std::size_t>(i)]->GetComponent<Button>());
    }
}

TEST_F(TutorialSceneTest, AShuffleInTheFirstStepSendsTheHandOverTheNewButtons) {
    prefs().SetInt("ShuffleTokens", 10);
    Load();
    Animator& anim = *tutorial().handAnim;
    const int taps = anim.TriggerCount("Tap");
    ASSERT_TRUE(tw.StepUntil([&] { return anim.TriggerCount("Tap") > taps; }, 400));
    tray().RefreshSelection();
    tw.Step();
    const std::vector<Object*> fresh = TrayButtons();
    ASSERT_FALSE(fresh.empty());
    for (int n = 0; n < 3; ++n) {
        const int before = anim.TriggerCount("Tap");
        ASSERT_TRUE(tw.StepUntil([&] { return anim.TriggerCount("Tap") > before; }, 400));
        const Vec3 tip = TutorialManager::PositionOf(hand());
        bool onAButton = false;
        for (Object* b : fresh) {
            onAButton = onAButton || glm::distance(Vec2(tip), CentreOf(*b)) < 0.5f;
        }
        EXPECT_TRUE(onAButton) << "tap " << n;
    }
    EXPECT_EQ(tutorial().currentStep, 0);
}

TEST_F(TutorialSceneTest, EachTapSqueezesTheHandBrieflyAndAHiddenHandComesBackAtFullSize) {
    Load();
    Animator& anim = *tutorial().handAnim;
    ASSERT_TRUE(tw.StepUntil([&] { return anim.TriggerCount("Tap") == 1; }, 400));
    tw.Step(3);
    EXPECT_LT(hand().transform().localScale.x, 1.0f);
    tw.Advance(0.4f);
    EXPECT_FLOAT_EQ(hand().transform().localScale.x, 1.0f);

    ASSERT_TRUE(tw.StepUntil([&] { return anim.TriggerCount("Tap") == 2; }, 400));
    tw.Step(3);
    PickATrayTile(); // hides the hand mid-squeeze
    EXPECT_FLOAT_EQ(hand().transform().localScale.x, 1.0f);
}

TEST_F(TutorialSceneTest, TheDestinationMarkerIsDrawnOnlyWhileTheBoardIs) {
    Load();
    const MeshRenderer& drawing = *destination().GetComponent<MeshRenderer>();
    tw.Step();
    EXPECT_TRUE(drawing.enabled);
    board().object().SetActive(false); // a pause or the end of the level
    tw.Step();
    EXPECT_TRUE(destination().activeSelf());
    EXPECT_FALSE(drawing.enabled);
    board().object().SetActive(true);
    tw.Step();
    EXPECT_TRUE(drawing.enabled);
}

} // namespace
} // namespace eng::testkit
