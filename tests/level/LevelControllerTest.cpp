/*
 * Checks how the level controller finds its labels, popups and buttons, fills the HUD and moves
 * between levels. Tests usually write the preferences first, load the scene and then step frames,
 * because the controller reads the store when it loads and looks up its labels a frame later.
 * Scene loads are deferred in the same way, so a click is followed by steps before the new scene
 * is examined. The controller works from its own copy of the totals, which a scene load refreshes.
 * The last test swaps the sample scene for a small hand-built one to cover duplicate controllers
 * and missing parts.
 */
#include "tests/board/GameSceneFixture.h"

#include "Scripts/LevelManager/PrefKeys.h"
#include "Scripts/UI/UIEntranceSequence.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

using namespace eng;
using namespace eng::testkit;

namespace {

// An absent object and one without a Text both give "<missing>", so a failed lookup shows up as a
// readable mismatch and not as a crash.
std::string LabelText(World& world, const char* name) {
    Object* o = world.Find(name);
    return o && o->GetComponent<Text>() ? o->GetComponent<Text>()->text : "<missing>";
}

class LevelController : public GameSceneFixture {
protected:
    Object& WinPopup() { return *level().winPopup; }
    Object& FailPopup() { return *level().failPopup; }
    // This getter and the next dereference each step of the lookup, so they need a scene whose
    // popup has the full path down to the button.
    Button& NextButton() { return *WinPopup().Find("Panel/Parent/NextLevelBtn")->GetComponent<Button>(); }
    Button& RetryButton() { return *FailPopup().Find("Panel/Parent/RetryLevelBtn")->GetComponent<Button>(); }
    /// As the car's end-of-road routine opens a popup: shown, then dropped in.
    void Open(Object& popup) {
        popup.SetActive(true);
        // A popup without an entrance sequence is simply shown.
        if (auto* entrance = popup.GetComponent<UIEntranceSequence>()) {
            entrance->Show();
        }
    }
};

// The label check right after the load and the one two frames later pin down the delay: code that
// uses the labels in between finds them unset.
TEST_F(LevelController, OneFrameAfterStartTheHudIsReadyOnAFreshInstall) {
    ASSERT_TRUE(tw.world().LoadSceneNow(content::kSampleGameScene));
    EXPECT_FALSE(level().levelText) << "the labels are found one frame late";
    tw.Step(2);
    // The labels are dereferenced below, so the test has to stop here if the lookup failed.
    ASSERT_TRUE(level().levelText);
    ASSERT_TRUE(level().totalCoinText);
    EXPECT_EQ(level().levelText->object().name, "LevelCounter");
    EXPECT_EQ(LabelText(tw.world(), "LevelCounter"), "1");
    EXPECT_EQ(LabelText(tw.world(), "TotalCoinCounter"), "0");
    EXPECT_EQ(level().shuffleTokensCountText->text, "0");
    EXPECT_EQ(level().slowdownTokensCountText->text, "0");

    EXPECT_FALSE(WinPopup().activeSelf());
    EXPECT_FALSE(FailPopup().activeSelf());
    EXPECT_FALSE(level().carFastForwardBtn->activeSelf());
    EXPECT_TRUE(level().carControllerButton->object().activeInHierarchy());
    EXPECT_TRUE(level().tileRefreshButton->object().activeInHierarchy());
    EXPECT_TRUE(level().pauseButton->activeInHierarchy());
    EXPECT_FALSE(level().carControllerButton->interactable) << "until the car starts";
    EXPECT_TRUE(level().gridManager->activeInHierarchy());
    EXPECT_TRUE(level().roadViewerCanvas->activeInHierarchy());
    EXPECT_FALSE(level().isPlayerInputDisabled);
}

// The totals are stored before the load because the controller copies them then. The -1 shows that
// a negative token count is displayed as it is, not raised to zero.
TEST_F(LevelController, ShowsTheStoredTotals) {
    prefs().SetInt(PrefKeys::SavedLevel, 42);
    prefs().SetInt(PrefKeys::TotalCoins, 1234);
    prefs().SetInt(PrefKeys::ShuffleTokens, 7);
    prefs().SetInt(PrefKeys::SlowdownTokens, -1);
    Load();
    tw.Step();
    EXPECT_EQ(LabelText(tw.world(), "LevelCounter"), "42");
    EXPECT_EQ(LabelText(tw.world(), "TotalCoinCounter"), "1234");
    EXPECT_EQ(level().shuffleTokensCountText->text, "7");
    EXPECT_EQ(level().slowdownTokensCountText->text, "-1");
}

// Level 51 is the first with a larger board: 5 + 50/50 gives a side of 6. Coins would come to 3 +
// 50/2 = 28 but are capped at 15, and blocks are 2 + 50/5 = 12. The stored level 3 must not show
// anywhere.
TEST_F(LevelController, TestModeShowsAndBuildsItsOwnLevel) {
    prefs().SetInt(PrefKeys::SavedLevel, 3);
    Load([](LevelManager& lm) {
        lm.overrideLevel = true;
        lm.testLevel = 51;
    });
    tw.Step();
    EXPECT_EQ(LabelText(tw.world(), "LevelCounter"), "51");
    EXPECT_EQ(board().gridWidth, 6);
    EXPECT_EQ(board().coinObjects.size(), 15u);
    // The board asks for 12 block tiles; when the coins leave fewer free cells off the path, it
    // lays what fits.
    EXPECT_EQ(board().numberOfBlocks, 12);
    EXPECT_LE(board().blockedPositions.size(), 12u);
    const std::size_t blocks = board().blockedPositions.size();
    // The shortfall is logged only when there is one, for example "Final blocks placed: 10/12".
    if (blocks < 12u) {
        EXPECT_TRUE(tw.log().Contains("Final blocks placed: " + std::to_string(blocks) + "/12"));
    }
}

// The controller wires the popup buttons again on every lookup. If it added its listener without
// removing the earlier one, a single click would run the handler twice and could raise the level
// by two.
TEST_F(LevelController, EachLookupLeavesThePopupButtonsOneRunTimeListener) {
    Load();
    tw.Step(3);
    EXPECT_EQ(NextButton().onClick.ListenerCount(), 1) << "the start and the load notice both wired it";
    EXPECT_EQ(RetryButton().onClick.ListenerCount(), 1);

    int sceneClicks = 0;
    // One listener of each kind is added by hand. The next lookup must drop the run-time one along
    // with the controller's old one, going from two back to one, and must keep the listener that
    // belongs to the scene.
    NextButton().onClick.AddSceneListener([&] { ++sceneClicks; });
    NextButton().onClick.AddListener([] {});
    WinPopup().SetActive(true);
    // An additive load sends the load notice while the game scene and its buttons stay alive, so
    // the same button can be examined afterwards.
    tw.world().LoadScene(content::kShopScene, LoadMode::Additive);
    tw.Step(3);
    EXPECT_FALSE(WinPopup().activeSelf()) << "a scene load hides the popup one frame later";
    EXPECT_EQ(NextButton().onClick.ListenerCount(), 1);
    EXPECT_EQ(NextButton().onClick.SceneListenerCount(), 1);
}

TEST_F(LevelController, OpeningTheShopOverAnEndedLevelBringsBackTheInGameButtons) {
    Load();
    tw.Step();
    // The state a win leaves: board hidden, popup up, fast-forward shown, the other buttons gone.
    level().gridManager->SetActive(false);
    WinPopup().SetActive(true);
    level().carFastForwardBtn->SetActive(true);
    level().carControllerButton->object().SetActive(false);
    level().tileRefreshButton->object().SetActive(false);
    level().pauseButton->SetActive(false);

    tw.world().LoadScene(content::kShopScene, LoadMode::Additive);
    // The reset runs a frame after the load, so the steps have to cover both.
    tw.Step(3);
    EXPECT_FALSE(WinPopup().activeSelf());
    EXPECT_FALSE(level().carFastForwardBtn->activeSelf());
    EXPECT_TRUE(level().carControllerButton->object().activeSelf());
    EXPECT_TRUE(level().tileRefreshButton->object().activeSelf());
    EXPECT_TRUE(level().pauseButton->activeSelf());
    EXPECT_FALSE(level().gridManager->activeSelf()) << "the board stays hidden";
}

TEST_F(LevelController, NextLevelRaisesSavesAndReloadsTheScene) {
    prefs().SetInt(PrefKeys::SavedLevel, 7);
    Load();
    tw.Step();
    // This reference turns false once its object is destroyed, which is how the test sees that the
    // old scene is gone.
    Ref<LevelManager> first = LevelManager::Instance;
    Open(WinPopup());
    EXPECT_TRUE(NextButton().Click());
    // Checked before any step: the click itself raises the stored level, and the reloaded
    // controller then reads 8 from the store.
    EXPECT_EQ(prefs().GetInt(PrefKeys::SavedLevel, 0), 8);
    tw.Step(2);
    EXPECT_FALSE(first) << "the reload replaced the scene";
    ASSERT_TRUE(LevelManager::Instance);
    EXPECT_EQ(level().CurrentLevel(), 8);
    EXPECT_EQ(LabelText(tw.world(), "LevelCounter"), "8");
}

TEST_F(LevelController, RetryReloadsAtTheSameLevel) {
    prefs().SetInt(PrefKeys::SavedLevel, 7);
    Load();
    tw.Step();
    Ref<LevelManager> first = LevelManager::Instance;
    // Gives the old run a coin, so that the zero after the reload proves a reset.
    level().AddCollectedCoin();
    Open(FailPopup());
    EXPECT_TRUE(RetryButton().Click());
    tw.Step(2);
    EXPECT_FALSE(first);
    EXPECT_EQ(level().CurrentLevel(), 7);
    EXPECT_EQ(level().CollectedCoinsThisLevel(), 0) << "a new level run counts from zero";
    EXPECT_EQ(prefs().GetInt(PrefKeys::SavedLevel, 0), 7);
}

TEST_F(LevelController, SceneLoadsReloadTheTotalsButOtherWritesWait) {
    Load();
    tw.Step();
    prefs().SetInt(PrefKeys::TotalCoins, 55);
    tw.Step(2);
    EXPECT_EQ(LabelText(tw.world(), "TotalCoinCounter"), "0") << "the HUD shows the controller's copy";
    tw.world().LoadScene(content::kShopScene, LoadMode::Additive);
    // The first frame loads the scene and re-reads the store, so the controller's copy is already
    // 55; the label follows in the next frame.
    tw.Step();
    EXPECT_EQ(level().TotalCollectedCoins(), 55);
    tw.Step();
    EXPECT_EQ(LabelText(tw.world(), "TotalCoinCounter"), "55");
}

// A scene of our own: two controllers, labels and popups only found by name, a popup without its
// button.
void BuildTwoControllers(World& world, const Scene&) {
    Object& board = world.CreateObject("Board");
    Object& tray = world.CreateObject("Tray");
    // Creation order decides which controller stays: "First" is made first and becomes the
    // instance. The board and tray are assigned directly, while the label and popups are left for
    // the lookup by name.
    for (const char* name : {"First", "Second"}) {
        auto& lm = world.CreateObject(name).AddComponent<LevelManager>();
        lm.gridManager = &board;
        lm.roadViewerCanvas = &tray;
    }
    world.CreateObject("LevelCounter").AddComponent<Text>();
    world.CreateObject("WinPopup").AddComponent<Text>(); // no "Panel/Parent/NextLevelBtn"
    // Builds the exact path the controller searches for, "Panel/Parent/RetryLevelBtn", so that
    // this popup is complete while the win popup is not.
    Object& fail = world.CreateObject("FailPopup");
    Object& panel = world.CreateObject("Panel", &fail);
    Object& parent = world.CreateObject("Parent", &panel);
    world.CreateObject("RetryLevelBtn", &parent).AddComponent<Button>();
}

TEST_F(LevelController, ASecondControllerRemovesItselfAndNamesAreLookedUp) {
    tw.world().RegisterScene("TwoControllers", BuildTwoControllers);
    prefs().SetInt(PrefKeys::SavedLevel, 4);
    ASSERT_TRUE(tw.world().LoadSceneNow("TwoControllers"));
    EXPECT_EQ(level().object().name, "First");
    // The duplicate is already gone when the load returns, without a frame being stepped.
    EXPECT_EQ(tw.world().Find("Second"), nullptr);
    EXPECT_EQ(tw.world().FindObjectsOfType<LevelManager>().size(), 1u);
    tw.Step(2);
    EXPECT_EQ(LabelText(tw.world(), "LevelCounter"), "4");
    ASSERT_TRUE(level().winPopup);
    EXPECT_FALSE(level().winPopup->activeSelf()) << "hidden although its button is missing";
    ASSERT_TRUE(level().failPopup);
    EXPECT_FALSE(level().failPopup->activeSelf());
    Button* retry = level().failPopup->Find("Panel/Parent/RetryLevelBtn")->GetComponent<Button>();
    // The missing button on the win popup must not end the lookup early: the retry button is still
    // wired, and only once.
    EXPECT_EQ(retry->onClick.ListenerCount(), 1);
}

} // namespace
