/*
 * Builds the popups into an otherwise empty scene and checks what the builder hands back and how
 * it behaves under presses. Load() registers a scene that runs an optional hook and then
 * PopupContent::Build, and keeps the result in the fixture. The hook comes first so that a test
 * can plant objects the builder has to deal with, such as a controller that already holds a popup.
 * Loading the scene again runs the same steps and replaces the fixture's references.
 */
#include "content/PopupContent.h"
#include "Scripts/GameMechanism/WinStreakRewardSystem.h"
#include "Scripts/LevelManager/LevelManager.h"
#include "Scripts/UI/PopupController.h"
#include "Scripts/UI/UIEntranceSequence.h"
#include "content/SampleGameScene.h"
#include "engine/core/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/OpacityGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace eng;
using eng::testkit::TestWorld;

namespace {

std::string TextUnder(Object& o, const std::string& path) {
    Object* child = o.Find(path);
    Text* t = child ? child->GetComponent<Text>() : nullptr;
    return t ? t->text : "<none>";
}

// The popups and the canvas are filled in by the scene builder, so they are empty until Load() has
// run.
class PopupContentTest : public testing::Test {
protected:
    void SetUp() override { WinStreakRewardSystem::instance = nullptr; }

    /// Loads a scene whose builder runs `before`, then the popups; with `start` it also plays the
    /// first frame.
    void Load(std::function<void(World&, content::GameSceneParts&)> before = {}, bool start = true) {
        // The hook is captured by value because the registered builder outlives this call: a later
        // LoadScene("Game") runs it again, after the parameter is gone.
        tw.world().RegisterScene("Game", [this, before](World& w, const Scene&) {
            content::GameSceneParts parts;
            if (before) {
                before(w, parts);
            }
            popups = content::PopupContent::Build(w, parts);
            // Read after Build, which puts the canvas it created into the parts.
            canvas = parts.popups;
        });
        ASSERT_TRUE(tw.world().LoadSceneNow("Game"));
        // Without this frame the objects exist but their start has not run, which lets a test look
        // at the builder's own wiring.
        if (start) {
            tw.Step();
        }
    }

    TestWorld tw;
    content::PopupContent::Popups popups;
    Object* canvas = nullptr;
};

TEST_F(PopupContentTest, WinAndFailPopupsCarryTheirButtonsAndEntranceParts) {
    Load();
    ASSERT_NE(canvas, nullptr);
    EXPECT_GT(canvas->GetComponent<Canvas>()->sortOrder, 1) << "above the HUD and the tray";
    struct Case {
        const char* popup;
        const char* button;
        const char* title;
    };
    for (const Case c : {Case{"WinPopup", "Panel/Parent/NextLevelBtn", "LEVEL COMPLETE"},
                         Case{"FailPopup", "Panel/Parent/RetryLevelBtn", "LEVEL FAILED"}}) {
        SCOPED_TRACE(c.popup);
        Object* popup = tw.world().Find(c.popup);
        ASSERT_NE(popup, nullptr) << "shown until the level controller hides it, so it is found by name";
        EXPECT_EQ(popup->parent(), canvas);
        Object* button = popup->Find(c.button);
        ASSERT_NE(button, nullptr);
        EXPECT_NE(button->GetComponent<Button>(), nullptr);
        auto* entrance = popup->GetComponent<UIEntranceSequence>();
        ASSERT_NE(entrance, nullptr);
        ASSERT_TRUE(entrance->panelRt && entrance->nameplateRt && entrance->background);
        // The entrance must move the very panel that holds the button; a reference to some other
        // transform would animate without bringing the button in.
        EXPECT_EQ(&entrance->panelRt->object(), popup->Find("Panel"));
        EXPECT_EQ(TextUnder(entrance->nameplateRt->object(), "Title"), c.title);
        EXPECT_EQ(popup->children().front(), &entrance->background->object()) << "drawn beneath the panel";
        // By now the entrance has hidden its parts, while the popup object itself is still active.
        EXPECT_FALSE(entrance->panelRt->object().activeSelf());
        EXPECT_FALSE(entrance->nameplateRt->object().activeSelf());

        entrance->Show();
        tw.Step(80);
        // Compared exactly: a finished entrance has to leave both parts on their targets, not
        // merely close to them.
        EXPECT_EQ(entrance->panelRt->anchoredPosition, entrance->panelTargetPos);
        EXPECT_EQ(entrance->nameplateRt->anchoredPosition, entrance->nameplateTargetPos);
        EXPECT_TRUE(button->activeInHierarchy());
        // The hit test goes through the whole UI at the button's centre, so it would fail if the
        // backdrop or another popup took the press.
        EXPECT_EQ(UiSystem::Get().ButtonAt(button->GetComponent<RectTransform>()->ScreenRect().center()),
                  button->GetComponent<Button>())
            << "the button can be pressed once the popup is in";
    }
}

// The hook plants a controller that already holds a popup named WinPopup. Build has to destroy
// that one and point the controller at the new popups, toast and counters.
TEST_F(PopupContentTest, TheLevelControllerGetsThesePopupsInPlaceOfEarlierOnes) {
    Ref<Object> oldWin;
    Load(
        [&oldWin](World& w, content::GameSceneParts& parts) {
            parts.level = &w.CreateObject("LevelManager").AddComponent<LevelManager>();
            Object& placeholder = w.CreateObject("WinPopup");
            // Inactive, as a popup is once the controller has hidden it, so the replacement has to
            // work for hidden popups as well.
            placeholder.SetActive(false);
            parts.level->winPopup = &placeholder;
            oldWin = &placeholder;
        },
        /*start=*/false);
    // No frame has run yet, so the references checked below come from Build and not from the
    // controller's own lookup, which runs after its start.
    LevelManager* level = tw.world().FindObjectOfType<LevelManager>(true);
    ASSERT_NE(level, nullptr);
    // A Ref turns false once its object is destroyed, which is how the removal is seen here.
    EXPECT_FALSE(oldWin) << "the earlier popup is gone";
    EXPECT_EQ(level->winPopup, popups.winPopup);
    EXPECT_EQ(level->failPopup, popups.failPopup);
    EXPECT_EQ(level->insufficientPopup, popups.tokenToast);
    EXPECT_EQ(level->collectedCoinCounter, popups.collectedCoinCounter);
    EXPECT_EQ(level->totalCoinCounter, popups.totalCoinCounter);
    EXPECT_EQ(level->winningStreakCounter, popups.winningStreakCounter);
    EXPECT_EQ(popups.collectedCoinCounter->object().parent(), popups.winPopup->Find("Panel/Parent"));
    int winPopups = 0;
    // Counts inactive objects too, so a hidden leftover would make the total 2.
    for (Object* o : tw.world().objects()) {
        winPopups += (!o->destroyed() && o->name == "WinPopup") ? 1 : 0;
    }
    EXPECT_EQ(winPopups, 1);
}

TEST_F(PopupContentTest, TheToastSaysSoAndNeverCatchesAPress) {
    Ref<Button> under;
    Load([&under](World& w, content::GameSceneParts&) {
        Object& hud = w.CreateObject("Hud");
        hud.AddComponent<RectTransform>();
        hud.AddComponent<Canvas>();
        Object& b = w.CreateObject("UnderTheToast", &hud);
        auto& rt = b.AddComponent<RectTransform>();
        // Anchors from 0 to 1 with no extra size stretch the button over its whole canvas, so it
        // lies under the toast wherever the toast is placed.
        rt.anchorMin = Vec2(0.0f);
        rt.anchorMax = Vec2(1.0f);
        rt.sizeDelta = Vec2(0.0f);
        under = &b.AddComponent<Button>();
    });
    ASSERT_TRUE(popups.tokenToast);
    Object& toast = popups.tokenToast->object();
    EXPECT_EQ(TextUnder(toast, "Message"), "Not enough tokens");
    EXPECT_EQ(popups.tokenToast->cg->alpha, 0.0f);

    const Rect r = toast.GetComponent<RectTransform>()->ScreenRect();
    // Screen y grows upwards, so the toast's centre must lie below 640, the lowest third of a
    // 1920-pixel screen.
    EXPECT_LT(r.center().y, 1920.0f / 3.0f) << "near the bottom of the screen";
    // Both ends of the fade are tried, because a toast that lets presses through only while
    // invisible would still block them when shown.
    for (float alpha : {0.0f, 1.0f}) {
        popups.tokenToast->cg->alpha = alpha;
        EXPECT_EQ(UiSystem::Get().ButtonAt(r.center()), under.get()) << "at alpha " << alpha;
    }
}

TEST_F(PopupContentTest, TheWinStreakPopupStartsHiddenAndShowsTheRewardIcons) {
    Load();
    ASSERT_TRUE(popups.winStreak);
    EXPECT_EQ(WinStreakRewardSystem::instance, popups.winStreak);
    EXPECT_FALSE(popups.winStreakPopup->activeSelf());

    Preferences& prefs = tw.engine().prefs();
    struct Case {
        // A stored streak of 4 makes the next win the fifth, and 19 makes it the twentieth. For
        // the twentieth the mask picks the car: with no bits set it is car_1, with bits 1 to 5 set
        // it is car_6, and with bits 1 to 6 set no car is left and 1000 coins are given instead.
        // Bit 0 is clear in these masks and does not lead to a car.
        int streakBefore;
        int carMask;
        const char* text;
        const char* sprite;
    };
    for (const Case c :
         {Case{4, 0, "20 Coins Added", "coin"}, Case{19, 0, "New Car Added", "car_1"},
          Case{19, 0b0111110, "New Car Added", "car_6"}, Case{19, 0b1111110, "1000 Coins Added", "coin"}}) {
        SCOPED_TRACE(c.text);
        // Stored before the scene is loaded again, so the new counter starts from these values.
        prefs.SetInt("WinStreak", c.streakBefore);
        prefs.SetInt("CarPurchaseData", c.carMask);
        tw.world().LoadScene("Game");
        tw.Step(2); // built at the end of one frame, started in the next
        ASSERT_FALSE(popups.winStreakPopup->activeSelf());
        popups.winStreak->RegisterWin();
        // Taken afresh in each round, since the reload has replaced the popup of the round before.
        Object& shown = *popups.winStreakPopup;
        EXPECT_TRUE(shown.activeSelf());
        EXPECT_EQ(TextUnder(shown, "Panel/Message"), c.text);
        Image* icon = shown.Find("Panel/Icon")->GetComponent<Image>();
        ASSERT_TRUE(icon->sprite);
        EXPECT_EQ(icon->sprite->name, c.sprite);
        EXPECT_EQ(icon->sprite->path, std::string("sprites/") + c.sprite + ".png");

        Button* close = shown.Find("Panel/CloseBtn")->GetComponent<Button>();
        ASSERT_TRUE(close->Click());
        EXPECT_FALSE(shown.activeSelf()) << "OK closes it";
    }
}

} // namespace
