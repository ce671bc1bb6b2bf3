/*
 * Checks how wins and losses change the stored progress, the popup and the log. The fixture
 * registers a small "Game" scene; Start writes chosen values to the store, loads that scene and
 * plays one frame, after which a test calls the counter through its static instance. Results are
 * compared twice, in the live preferences and in a fresh read of the saved file, so a change that
 * was made but not saved fails. Later tests cover reloading the scene, a second counter, empty
 * icon lists and the button sound.
 */
#include "Scripts/GameMechanism/WinStreakRewardSystem.h"
#include "Scripts/SoundManager/SoundManager.h"
#include "engine/audio/Audio.h"
#include "engine/backend/null/NullAudioOutput.h"
#include "engine/core/Preferences.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using namespace eng;
using eng::testkit::TestWorld;

namespace {

// Coin and token totals are expected to stop at this value.
constexpr int kTop = std::numeric_limits<std::int32_t>::max();

SpritePtr Icon(const std::string& name) {
    auto s = std::make_shared<Sprite>();
    s->name = name;
    return s;
}

/// The values a reward can touch, as the store holds them.
struct Stored {
    int coins = 0;
    int shuffle = 0;
    int slowdown = 0;
    int cars = 0;
    int streak = 0;
    int freeze = 0;

    // The values are matched to the fields by position, so their order here must follow the
    // declarations above. A key that is not in the store reads as 0.
    static Stored Read(const Preferences& p) {
        return {p.GetInt("TotalCoins", 0),      p.GetInt("ShuffleTokens", 0), p.GetInt("SlowdownTokens", 0),
                p.GetInt("CarPurchaseData", 0), p.GetInt("WinStreak", 0),     p.GetInt("HasStreakFreeze", 0)};
    }
    bool operator==(const Stored&) const = default;
};

// GoogleTest prints a failed comparison through this operator, so a mismatch shows named values.
std::ostream& operator<<(std::ostream& os, const Stored& s) {
    return os << "coins " << s.coins << " shuffle " << s.shuffle << " slowdown " << s.slowdown << " cars "
              << s.cars << " streak " << s.streak << " freeze " << s.freeze;
}

class WinStreakTest : public testing::Test {
protected:
    void SetUp() override {
        // The field is static and outlives a test, so a pointer from the test before must not be
        // taken for this test's counter.
        WinStreakRewardSystem::instance = nullptr;
        tw.world().RegisterScene("Game", [this](World& w, const Scene&) { Build(w); });
    }

    // The text and the icon must be children of the popup, because popup() finds it as the parent
    // of the Text. The car icons run from car1 to car6, so car n sits at index n - 1 of the list.
    void Build(World& w) {
        Object& popup = w.CreateObject("RewardPopup");
        Object& text = w.CreateObject("Message", &popup);
        Object& icon = w.CreateObject("Icon", &popup);
        std::vector<SpritePtr> cars;
        for (int n = 1; n <= 6; ++n) {
            cars.push_back(Icon("car" + std::to_string(n)));
        }
        auto& streak = w.CreateObject("WinStreak").AddComponent<WinStreakRewardSystem>();
        streak.SetRewardPopup(&popup, &text.AddComponent<Text>(), &icon.AddComponent<Image>(),
                              {Icon("coins")}, cars);
    }

    /// Stores the starting values, saves them, and plays the scene's first frame.
    void Start(const Stored& s) {
        // Every value is written, zeros included, so nothing carries over when one test calls
        // Start for several cases. The save comes before the load so that the file, too, holds the
        // starting values.
        Preferences& p = prefs();
        p.SetInt("TotalCoins", s.coins);
        p.SetInt("ShuffleTokens", s.shuffle);
        p.SetInt("SlowdownTokens", s.slowdown);
        p.SetInt("CarPurchaseData", s.cars);
        p.SetInt("WinStreak", s.streak);
        p.SetInt("HasStreakFreeze", s.freeze);
        p.Save();
        ASSERT_TRUE(tw.world().LoadSceneNow("Game"));
        tw.Step();
        ASSERT_TRUE(WinStreakRewardSystem::instance);
        // Clearing the log last drops what loading wrote, so the first line a test sees comes from
        // its own call.
        tw.log().Clear();
    }

    Preferences& prefs() { return tw.engine().prefs(); }
    /// What a fresh read of the store file gives: only saved values.
    Stored OnDisk() const { return Stored::Read(Preferences(tw.tempDir() / "prefs.json")); }
    WinStreakRewardSystem& streak() { return *WinStreakRewardSystem::instance; }
    // Callers also use this while the popup is hidden, so the search has to reach objects that are
    // not active.
    Object& popup() { return *tw.world().FindObjectOfType<Text>(true)->object().parent(); }
    std::string PopupText() { return tw.world().FindObjectOfType<Text>(true)->text; }
    // A missing sprite gets a name of its own, so a test can expect an empty icon without touching
    // a null pointer.
    std::string PopupIcon() {
        const SpritePtr& s = tw.world().FindObjectOfType<Image>(true)->sprite;
        return s ? s->name : "<none>";
    }

    TestWorld tw;
};

TEST_F(WinStreakTest, EachWinPaysTheRewardOfItsExactCountAndSavesEverything) {
    struct Case {
        const char* what;
        Stored before;
        Stored after;
        const char* text; ///< null: no popup
        const char* icon;
    };
    // Fields left out of a row are 0, so "after" must repeat each value that should survive. Car n
    // is bit n of the cars value, and the 20th win sets the lowest clear bit from 1 to 6: 0b1010
    // holds cars 1 and 3, so car 2 is added and gives 0b1110. All six cars make 126 (0b1111110),
    // and then coins are paid instead. Bit 0 stands for no car but is kept: 1 becomes 0b11.
    const Case cases[] = {
        {"1st win", {.coins = 7}, {.coins = 7, .streak = 1}, nullptr, nullptr},
        {"5th win", {.coins = 7, .streak = 4}, {.coins = 27, .streak = 5}, "20 Coins Added", "coins"},
        {"6th win", {.coins = 7, .streak = 5}, {.coins = 7, .streak = 6}, nullptr, nullptr},
        {"9th win", {.coins = 7, .streak = 8}, {.coins = 7, .streak = 9}, nullptr, nullptr},
        {"10th win",
         {.coins = 7, .shuffle = 2, .slowdown = 3, .streak = 9},
         {.coins = 57, .shuffle = 3, .slowdown = 4, .streak = 10},
         "50 Coins, 1 Shuffle & 1 Slow Down Token Added",
         "coins"},
        {"11th win", {.streak = 10}, {.streak = 11}, nullptr, nullptr},
        {"20th win, no car",
         {.coins = 7, .streak = 19},
         {.coins = 7, .cars = 0b10, .streak = 0},
         "New Car Added",
         "car1"},
        {"20th win, cars 1-3",
         {.cars = 0b1110, .streak = 19},
         {.cars = 0b11110, .streak = 0},
         "New Car Added",
         "car4"},
        {"20th win, cars 1 and 3",
         {.cars = 0b1010, .streak = 19},
         {.cars = 0b1110, .streak = 0},
         "New Car Added",
         "car2"},
        {"20th win, all cars",
         {.coins = 7, .cars = 126, .streak = 19},
         {.coins = 1007, .cars = 126, .streak = 0},
         "1000 Coins Added",
         "coins"},
        {"20th win, stray bit 0",
         {.cars = 1, .streak = 19},
         {.cars = 0b11, .streak = 0},
         "New Car Added",
         "car1"},
        {"count past the top", {.streak = 25}, {.streak = 26}, nullptr, nullptr},
        // Totals near the largest integer stop there instead of wrapping negative.
        {"5th win, coins near the top",
         {.coins = kTop - 5, .streak = 4},
         {.coins = kTop, .streak = 5},
         "20 Coins Added",
         "coins"},
        {"10th win, everything at the top",
         {.coins = kTop, .shuffle = kTop, .slowdown = kTop, .streak = 9},
         {.coins = kTop, .shuffle = kTop, .slowdown = kTop, .streak = 10},
         "50 Coins, 1 Shuffle & 1 Slow Down Token Added",
         "coins"},
        {"20th win, all cars, coins near the top",
         {.coins = kTop - 999, .cars = 126, .streak = 19},
         {.coins = kTop, .cars = 126, .streak = 0},
         "1000 Coins Added",
         "coins"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Loading the scene again for each case also brings back a hidden popup, which the next
        // line checks before the win.
        Start(c.before);
        ASSERT_FALSE(popup().activeSelf()) << "hidden when the scene starts";
        streak().RegisterWin();
        // The first check reads the live store, the second the file. Both are needed, since a
        // missing save would leave only the file behind.
        EXPECT_EQ(Stored::Read(prefs()), c.after);
        EXPECT_EQ(OnDisk(), c.after) << "everything a win changes is saved before it returns";
        EXPECT_EQ(streak().CurrentWinStreak(), c.after.streak);
        EXPECT_EQ(popup().activeSelf(), c.text != nullptr);
        if (c.text != nullptr) {
            EXPECT_EQ(PopupText(), c.text);
            EXPECT_EQ(PopupIcon(), c.icon);
        }
        // The logged count is the one reached by this win, before any reset: the 20th win logs 20
        // although the stored streak is then 0.
        EXPECT_TRUE(
            tw.log().Has(LogLevel::Info, "Current Win Streak: " + std::to_string(c.before.streak + 1)));
    }
}

TEST_F(WinStreakTest, RewardsAreLoggedAfterTheCountAndBeforeTheGrant) {
    struct Case {
        int before;
        const char* reward;
    };
    // These are the counts just before the three rewarded wins: 4 leads to the 5th, 9 to the 10th
    // and 19 to the 20th.
    for (const Case c : {Case{4, "20 Coins"}, Case{9, "50 Coins + 1 Shuffle + 1 Slow Down"},
                         Case{19, "Car Unlock (Next Tier) or fallback reward"}}) {
        Start({.streak = c.before});
        streak().RegisterWin();
        const auto lines = tw.log().Lines();
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[0].text, "Current Win Streak: " + std::to_string(c.before + 1));
        EXPECT_EQ(lines[1].text, std::string("Win Streak Reward Granted: ") + c.reward);
        EXPECT_EQ(tw.log().Count("Win Streak Reward Granted"), 1);
    }
}

TEST_F(WinStreakTest, ALossUsesUpTheFreezeOrResetsTheCount) {
    struct Case {
        const char* what;
        Stored before;
        Stored after;
    };
    // Only a flag of exactly 1 protects the count, and it is spent even when the count is already
    // 0. A flag of 2 gives no protection and is left as it was.
    const Case cases[] = {
        {"7 with a freeze", {.streak = 7, .freeze = 1}, {.streak = 7, .freeze = 0}},
        {"7 without", {.streak = 7}, {.streak = 0}},
        {"0 with a freeze", {.streak = 0, .freeze = 1}, {.streak = 0, .freeze = 0}},
        {"a freeze flag other than 1 is none", {.streak = 7, .freeze = 2}, {.streak = 0, .freeze = 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Start(c.before);
        streak().RegisterLoss();
        EXPECT_TRUE(tw.log().Has(LogLevel::Info, "Streak broken at " + std::to_string(c.before.streak) +
                                                     " wins. Resetting..."))
            << "written also when the freeze keeps the streak";
        EXPECT_EQ(Stored::Read(prefs()), c.after);
        EXPECT_EQ(OnDisk(), c.after);
        EXPECT_FALSE(popup().activeSelf());
    }
}

TEST_F(WinStreakTest, TwoLossesWithOneFreezeKeepTheCountOnceThenReset) {
    Start({.streak = 7, .freeze = 1});
    // The first loss spends the freeze and keeps 7. The second finds the flag at 0 and resets the
    // count.
    streak().RegisterLoss();
    EXPECT_EQ(streak().CurrentWinStreak(), 7);
    streak().RegisterLoss();
    EXPECT_EQ(streak().CurrentWinStreak(), 0);
    EXPECT_EQ(OnDisk(), (Stored{.streak = 0, .freeze = 0}));
}

TEST_F(WinStreakTest, TheCountComesFromTheStoreAtEachLoadAndRewardsComeAgain) {
    Start({.streak = 3});
    // Starting at 3, 17 wins reach exactly 20. The coins come to 20 + 50 = 70, so the 15th win
    // must pay nothing.
    for (int i = 0; i < 17; ++i) {
        streak().RegisterWin();
        tw.world().LoadScene("Game"); // every level is a fresh load of the scene
        tw.Step(2);                   // built at the end of one frame, started in the next
    }
    // 4, 5 (+20), ..., 10 (+50), ..., 20 (car 1, back to 0).
    EXPECT_EQ(OnDisk(), (Stored{.coins = 70, .shuffle = 1, .slowdown = 1, .cars = 0b10, .streak = 0}));
    // No reload is needed between wins: the count goes from 0 to 5 in one scene, and 70 + 20 gives
    // 90.
    for (int i = 0; i < 5; ++i) {
        streak().RegisterWin();
    }
    EXPECT_EQ(prefs().GetInt("TotalCoins", 0), 90) << "the 5-win reward comes again after a full round";
}

TEST_F(WinStreakTest, TheFirstLiveCounterKeepsTheFieldAndTheNextSceneTakesItOver) {
    Start({});
    WinStreakRewardSystem* first = WinStreakRewardSystem::instance.get();
    // A second counter in the same scene leaves the field alone.
    Object& extra = tw.world().CreateObject("Extra");
    // The extra counter gets a frame of its own before the check, so taking the field late would
    // be noticed as well.
    extra.AddComponent<WinStreakRewardSystem>();
    tw.Step();
    EXPECT_EQ(WinStreakRewardSystem::instance.get(), first);

    tw.world().LoadScene("Game");
    // One step is enough here: the scene is built at the end of that frame, and the field must
    // already name the new counter before its first frame.
    tw.Step();
    ASSERT_TRUE(WinStreakRewardSystem::instance);
    EXPECT_EQ(WinStreakRewardSystem::instance->object().name, "WinStreak");
    EXPECT_TRUE(WinStreakRewardSystem::instance->object().activeInHierarchy());
}

TEST_F(WinStreakTest, ShortIconListsStillGrantAndLeaveNoWrongIcon) {
    tw.world().RegisterScene("Bare", [](World& w, const Scene&) {
        Object& popup = w.CreateObject("RewardPopup");
        Object& icon = w.CreateObject("Icon", &popup);
        Image& image = icon.AddComponent<Image>();
        // The icon starts with a sprite so that the test can tell clearing it from never setting
        // it.
        image.sprite = Icon("stale");
        Object& text = w.CreateObject("Message", &popup);
        w.CreateObject("WinStreak")
            .AddComponent<WinStreakRewardSystem>()
            .SetRewardPopup(&popup, &text.AddComponent<Text>(), &image, {}, {});
    });
    // Start always loads "Game", so this test sets the count itself, one win short of the car
    // reward. With both icon lists empty the car bit must still be set.
    prefs().SetInt("WinStreak", 19);
    ASSERT_TRUE(tw.world().LoadSceneNow("Bare"));
    tw.Step();
    streak().RegisterWin();
    EXPECT_EQ(prefs().GetInt("CarPurchaseData", 0), 0b10);
    EXPECT_EQ(PopupText(), "New Car Added");
    EXPECT_EQ(PopupIcon(), "<none>");
    EXPECT_EQ(OnDisk().streak, 0);
}

TEST_F(WinStreakTest, ButtonSoundPlaysTheClick) {
    // As with the counter's field, a manager from an earlier test must not stay in place.
    SoundManager::Instance = nullptr;
    auto click = std::make_shared<Sound>();
    click->clip = AudioClip::Make("click", 0.1f);
    Object& service = tw.world().CreateObject("Sounds");
    service.AddComponent<SoundManager>().sounds = {{"ButtonSound", click}};
    // The manager was created before this load, so the test also relies on its sound still being
    // reachable afterwards.
    Start({});
    streak().ButtonSound();
    // The cast holds only while the engine runs with the null audio output, which counts plays by
    // clip name.
    EXPECT_EQ(static_cast<NullAudioOutput&>(Audio::Get().output()).PlayCount("click"), 1);
}

} // namespace
