// The popups as the real game scene holds them: the level controller's win and fail popups with
// their entrance sequences, the token toast shared by the tray and the slow-down button, and the
// win-streak counter with its reward popup over the win popup.

#include "Scripts/GameMechanism/ObjectViewer.h"
#include "Scripts/GameMechanism/WinStreakRewardSystem.h"
#include "Scripts/LevelManager/LevelManager.h"
#include "Scripts/LevelManager/PrefKeys.h"
#include "Scripts/UI/PopupController.h"
#include "Scripts/UI/UIEntranceSequence.h"
#include "content/GameScenes.h"
#include "engine/core/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/OpacityGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>

using namespace eng;
using eng::testkit::TestWorld;

namespace {

// Each test writes its preferences before calling Load(), so the scene starts from a stored
// streak, coins or tokens; level() may be called only after Load() has succeeded.
class GameScenePopupsTest : public testing::Test {
protected:
    void SetUp() override {
        // These pointers are static and outlive one test's world. Cleared here, they can only
        // satisfy the checks in Load() if the scene loaded by this test has set them.
        LevelManager::Instance = nullptr;
        WinStreakRewardSystem::instance = nullptr;
        content::RegisterGameScenes(tw.world());
        prefs().SetInt(PrefKeys::TutorialCompleted, 1);
    }
    void Load() {
        ASSERT_TRUE(tw.world().LoadSceneNow(content::kSampleGameScene));
        tw.Step(2); // the controller's lookup runs one frame after the start
        ASSERT_TRUE(LevelManager::Instance);
        ASSERT_TRUE(WinStreakRewardSystem::instance) << "the game scene holds the win-streak counter";
    }

    Preferences& prefs() { return tw.engine().prefs(); }
    LevelManager& level() { return *LevelManager::Instance; }
    // Searches inactive objects too, since the popups are hidden when this is called. The result
    // is null both when no live object has the name and when several do, so a duplicate popup
    // fails the test as surely as a missing one.
    Object* Named(const std::string& name) {
        Object* found = nullptr;
        int count = 0;
        for (Object* o : tw.world().objects()) {
            if (!o->destroyed() && o->name == name) {
                found = o;
                ++count;
            }
        }
        return count == 1 ? found : nullptr;
    }
    // The object must carry a RectTransform; the result is in screen pixels, as the UI system's
    // hit tests take it.
    static Vec2 CentreOf(Object& o) { return o.GetComponent<RectTransform>()->ScreenRect().center(); }

    // With 80 frames to the second, Step(80) is one second of game time.
    TestWorld tw{1.0 / 80.0};
};

TEST_F(GameScenePopupsTest, TheControllerHoldsTheEntrancePopupsAndOneToastForBothTokenButtons) {
    Load();
    struct Case {
        Ref<Object> popup;
        const char* name;
        const char* button;
    };
    for (const Case& c : {Case{level().winPopup, "WinPopup", "Panel/Parent/NextLevelBtn"},
                          Case{level().failPopup, "FailPopup", "Panel/Parent/RetryLevelBtn"}}) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.popup);
        EXPECT_EQ(Named(c.name), c.popup.get()) << "one popup of that name, the controller's";
        EXPECT_FALSE(c.popup->activeSelf()) << "hidden one frame after the start";
        auto* entrance = c.popup->GetComponent<UIEntranceSequence>();
        ASSERT_NE(entrance, nullptr);
        EXPECT_TRUE(entrance->panelRt && entrance->nameplateRt && entrance->background);
        ASSERT_NE(c.popup->Find(c.button), nullptr);
    }

    ASSERT_TRUE(level().insufficientPopup);
    // Passing true widens the search to components on inactive objects.
    auto* tray = tw.world().FindObjectOfType<ObjectViewer>(true);
    ASSERT_NE(tray, nullptr);
    EXPECT_EQ(tray->insufficientPopup, level().insufficientPopup);
    // The toast is hidden by its opacity, unlike the two popups, which are switched off.
    EXPECT_EQ(level().insufficientPopup->cg->alpha, 0.0f);
}

TEST_F(GameScenePopupsTest, TheFifthWinShowsTheRewardOverTheWinPopupUntilItIsClosed) {
    // Four stored wins make the one played below the fifth. Its reward of 20 coins on top of the
    // stored 100 gives the 120 expected in the total.
    prefs().SetInt(PrefKeys::WinStreak, 4);
    prefs().SetInt(PrefKeys::TotalCoins, 100);
    Load();
    Object* reward = Named("WinStreakPopup");
    ASSERT_NE(reward, nullptr);
    EXPECT_FALSE(reward->activeSelf());

    // The car's win, as its end-of-road routine runs it.
    level().AddCollectedCoinAtTheEndofLevel();
    level().GameEndPopUp();
    // The controller has hidden the popup, and the entrance's parts would stay out of sight under
    // an inactive parent, so it is switched on before Show().
    level().winPopup->SetActive(true);
    level().UpdateWinPopupUi();
    level().winPopup->GetComponent<UIEntranceSequence>()->Show();
    tw.Step(80); // the drop-in is over

    EXPECT_TRUE(reward->activeSelf());
    EXPECT_EQ(reward->Find("Panel/Message")->GetComponent<Text>()->text, "20 Coins Added");
    EXPECT_EQ(level().winningStreakCounter->text, "5");
    EXPECT_EQ(level().totalCoinCounter->text, "120") << "the reward is in the balance the popup shows";
    // No coin was picked up in this run, and the reward goes to the total without counting as
    // collected.
    EXPECT_EQ(level().collectedCoinCounter->text, "0");

    Object* next = level().winPopup->Find("Panel/Parent/NextLevelBtn");
    ASSERT_NE(next, nullptr);
    // ButtonAt gives the button that a press at this point would reach, so the same query is made
    // again after the reward is closed and must then find the next-level button.
    EXPECT_NE(UiSystem::Get().ButtonAt(CentreOf(*next)), next->GetComponent<Button>())
        << "the reward popup lies over the win popup";
    Object* ok = reward->Find("Panel/CloseBtn");
    ASSERT_NE(ok, nullptr);
    ASSERT_TRUE(UiSystem::Get().ClickAt(CentreOf(*ok)));
    EXPECT_FALSE(reward->activeSelf());
    EXPECT_EQ(UiSystem::Get().ButtonAt(CentreOf(*next)), next->GetComponent<Button>());
}

// The tenth win adds one token of each kind. The preferences go from 2 and 3 to 3 and 4 at once,
// while the popup still shows 2 and 3 until LoadProgress() reads them again.
TEST_F(GameScenePopupsTest, TheWinPopupsTokenFiguresAreTheControllersCopiesBeforeTheTenthWinsReward) {
    prefs().SetInt(PrefKeys::WinStreak, 9);
    prefs().SetInt(PrefKeys::ShuffleTokens, 2);
    prefs().SetInt(PrefKeys::SlowdownTokens, 3);
    Load();
    level().AddCollectedCoinAtTheEndofLevel();
    level().GameEndPopUp();
    level().winPopup->SetActive(true);
    level().UpdateWinPopupUi();
    level().winPopup->GetComponent<UIEntranceSequence>()->Show();
    tw.Step();

    // Reads a label by its name under the popup's inner parent; the label must exist, since the
    // lookup is dereferenced directly.
    auto figure = [this](const char* name) {
        return level().winPopup->Find(std::string("Panel/Parent/") + name)->GetComponent<Text>()->text;
    };
    EXPECT_EQ(prefs().GetInt(PrefKeys::ShuffleTokens, 0), 3);
    EXPECT_EQ(prefs().GetInt(PrefKeys::SlowdownTokens, 0), 4);
    EXPECT_EQ(figure("WinShuffleTokens"), "2") << "the next game scene shows the reward's tokens";
    EXPECT_EQ(figure("WinSlowdownTokens"), "3");
    EXPECT_EQ(figure("WinStreakCount"), "10");

    // Resuming from a pause reloads the totals; the popup follows the labels it mirrors.
    level().LoadProgress();
    // The popup's labels catch up with the controller's during a frame, so one has to pass before
    // they are read.
    tw.Step();
    EXPECT_EQ(figure("WinShuffleTokens"), "3");
    EXPECT_EQ(figure("WinSlowdownTokens"), "4");
}

} // namespace
