/*
 * Exercises how the tray of three road buttons is drawn at random, paid for and refreshed. Each
 * test loads a scene through the fixture, often narrows the tile set or the board, then triggers a
 * new selection by UpdateSelection, RefreshSelection or the shuffle button. The outcome is read
 * from the buttons, from selectedRoads, whose slot k belongs to button k, from the token count in
 * the store and from the log. Where a message must come from one particular call, the log is
 * cleared just before it.
 */
#include "tests/placement/PlacementFixture.h"

#include "Scripts/LevelManager/PrefKeys.h"
#include "Scripts/UI/PopupController.h"
#include "engine/core/Preferences.h"
#include "engine/core/Random.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/OpacityGroup.h"
#include "engine/ui/Text.h"

#include <string>

namespace eng::testkit {
namespace {

using TrayTest = PlacementFixture;

/// Counts the tray's buttons as the frame's late updates see them.
struct TrayWatcher : Behaviour<TrayWatcher> {
    Ref<Object> slots;
    // Starts at -1 because 0 is a real observation: a late update that saw an empty tray.
    int seenInLateUpdate = -1;
    void OnLateUpdate() override {
        // Only the first late update counts; later frames would overwrite the 0 with the filled
        // tray.
        if (seenInLateUpdate < 0) {
            seenInLateUpdate = static_cast<int>(slots->children().size());
        }
    }
};

TEST_F(TrayTest, FirstFillComesAtTheEndOfTheFirstFrame) {
    TrayWatcher* watcher = nullptr;
    // With 0 as the second argument the tray is still empty when Load returns, so the single Step
    // below is the frame under test.
    Load(
        [&] {
            watcher = &world().CreateObject("Watcher").AddComponent<TrayWatcher>();
            watcher->slots = tray().imageParent;
        },
        0);
    EXPECT_TRUE(TrayButtons().empty());
    tw.Step();
    // The late update saw 0 buttons, yet 3 exist once the same Step is over, so the fill runs
    // after the late updates.
    EXPECT_EQ(watcher->seenInLateUpdate, 0);
    EXPECT_EQ(TrayButtons().size(), 3u);
}

TEST_F(TrayTest, ButtonsOfferFittingTilesWithTheirIcons) {
    for (std::uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
        SCOPED_TRACE(seed);
        // The seed is set inside the load callback, which runs before the first fill, so the tiles
        // checked here are drawn from it.
        Load([seed] { Random::SeedShared(seed); });
        const std::vector<Object*> buttons = TrayButtons();
        ASSERT_EQ(buttons.size(), 3u);
        for (std::size_t k = 0; k < buttons.size(); ++k) {
            Object* road = tray().selectedRoads[k].get();
            ASSERT_NE(road, nullptr);
            // The first frontier takes tiles open downward (on (0, 1)) or to the left (on (1, 0)).
            const RoadPiece& piece = *road->GetComponent<RoadPiece>();
            // One matching side is enough, since a tile has to fit only one of the two cells. A
            // tile open only up and to the right would fail here.
            EXPECT_TRUE(piece.HasRoad(2) || piece.HasRoad(3)) << road->name;
            EXPECT_NE(buttons[k]->name.find("RoadPieceButton"), std::string::npos);
            EXPECT_EQ(buttons[k]->GetComponentInChildren<Image>(true)->sprite, piece.roadIcon);
            // Two null pointers would pass the comparison above, so the icon must also be shown to
            // exist.
            ASSERT_NE(piece.roadIcon, nullptr);

            buttons[k]->GetComponent<Button>()->Click();
            EXPECT_EQ(placement().selectedRoad.get(), road);
        }
    }
}

TEST_F(TrayTest, ClickSelectsWhatTheSlotHoldsWhenItComes) {
    Load();
    // The slot is changed after its button was built. The click must still select the new tile, so
    // the handler has to read the slot when clicked and not remember the tile it was made with.
    tray().selectedRoads[0] = Tile(kNoDown);
    TrayButtons()[0]->GetComponent<Button>()->Click();
    EXPECT_EQ(placement().selectedRoad.get(), Tile(kNoDown));
}

// A rejected draw uses up the limit just as a kept one does: when nothing fits, the tray gives up
// after 20 draws and warns, and when everything fits it takes 3, one for each button. The draws
// cannot be seen directly, so the test counts them by how far the shared random sequence has
// moved.
TEST_F(TrayTest, EveryDrawCountsTowardTheLimit) {
    struct Case {
        const char* what;
        std::vector<int> set;
        int draws; ///< draws taken from the shared range; 0 when it depends on the luck of the draw
        std::size_t buttons;
        bool warned;
        int onlyKept; ///< the one template that can be kept, or -1
    };
    // Only tiles open downward or to the left fit the first frontier.
    const Case cases[] = {
        {"nothing fits", {kUpRight, kUpRight}, 20, 0, true, -1},
        {"everything fits", {kCross, kUpDown}, 3, 3, false, -1},
        {"one of two fits", {kUpRight, kCross}, 0, 3, false, kCross},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load();
        tray().allRoadPrefabs.clear();
        for (int i : c.set) {
            tray().allRoadPrefabs.push_back(Tile(i));
        }
        const int n = static_cast<int>(c.set.size());
        // Must come after Load, whose own first fill also takes numbers from the shared sequence.
        Random::SeedShared(77);
        tw.log().Clear();
        tray().UpdateSelection();
        // Takes the next number after the selection; its value depends on how many draws went
        // before.
        const int next = Random::SharedRange(0, 1000000);

        EXPECT_EQ(TrayButtons().size(), c.buttons);
        EXPECT_EQ(tw.log().Has(LogLevel::Warning, "Not enough valid road pieces found!"), c.warned);
        for (std::size_t k = 0; k < c.buttons; ++k) {
            ASSERT_NE(tray().selectedRoads[k].get(), nullptr);
            // One fitting template has to fill all three slots, so repeats in the tray are
            // allowed.
            if (c.onlyKept >= 0) {
                EXPECT_EQ(tray().selectedRoads[k].get(), Tile(c.onlyKept));
            }
        }
        if (c.draws > 0) {
            // Replays the sequence from the same seed: the expected draws over a set of n tiles,
            // then the probe. For "nothing fits" that is 20 calls of Range(0, 2); one draw more or
            // less would shift the sequence and give a different probe.
            Random reference(77);
            for (int i = 0; i < c.draws; ++i) {
                reference.Range(0, n);
            }
            EXPECT_EQ(next, reference.Range(0, 1000000));
        }
    }
}

TEST_F(TrayTest, NoFittingTileAnywhereLeavesTheTrayEmpty) {
    Load();
    // A block on (1, 0) and (0, 1) taken off the frontier: nothing can fit anywhere.
    board().blockedPositions.insert(IVec2(1, 0));
    // The list holds Vec3 values with the cell's second coordinate on z, so cell (0, 1) is Vec3(0,
    // 0, 1).
    std::erase(board().validPlacementPositions, Vec3(0, 0, 1));
    tw.log().Clear();
    tray().UpdateSelection();
    EXPECT_TRUE(TrayButtons().empty());
    EXPECT_TRUE(tw.log().Has(LogLevel::Warning, "Not enough valid road pieces found!"));
}

TEST_F(TrayTest, ShuffleIsPaidWithExactlyThePrice) {
    // A balance equal to the price is enough: 5 tokens at price 5 leave 0, while 4 tokens are
    // refused and stay 4. A price of 0 succeeds even with no tokens.
    struct Case {
        int price;
        int tokens;
        bool paid;
        bool toast;
    };
    const Case cases[] = {
        {5, 5, true, true}, {5, 4, false, true}, {5, 4, false, false},
        {7, 7, true, true}, {7, 6, false, true}, {0, 0, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("price " + std::to_string(c.price) + ", tokens " + std::to_string(c.tokens));
        Load();
        level().costOfTileRefresh = c.price;
        prefs().SetInt(PrefKeys::ShuffleTokens, c.tokens);
        PopupController* toast = nullptr;
        if (c.toast) {
            toast = &world().CreateObject("Toast").AddComponent<PopupController>();
            tray().insufficientPopup = toast;
        } else {
            tray().insufficientPopup = nullptr;
        }
        // Held as Ref because a paid shuffle destroys these buttons, and live() can still be asked
        // afterwards.
        const std::vector<Ref<Object>> oldButtons = TrayButtonRefs();
        const int clicks = Plays("ButtonSound");
        // Read from disk through a second Preferences. A refused shuffle must leave this saved
        // value alone, while a paid one must save the remainder.
        const int savedBefore = Preferences(prefs().Path()).GetInt(PrefKeys::ShuffleTokens, -1);
        tw.log().Clear();

        ASSERT_TRUE(level().tileRefreshButton->Click());
        tw.Step();

        EXPECT_EQ(Plays("ButtonSound"), clicks + 1);
        EXPECT_EQ(tw.log().Has(LogLevel::Info, "Refresh Selection"), c.paid);
        const int left = c.paid ? c.tokens - c.price : c.tokens;
        EXPECT_EQ(prefs().GetInt(PrefKeys::ShuffleTokens, -1), left);
        EXPECT_EQ(Preferences(prefs().Path()).GetInt(PrefKeys::ShuffleTokens, -1),
                  c.paid ? left : savedBefore);
        for (const Ref<Object>& b : oldButtons) {
            EXPECT_EQ(b.live(), !c.paid);
        }
        EXPECT_EQ(TrayButtons().size(), 3u);
        if (c.paid) {
            EXPECT_EQ(level().TotalShuffleToken(), left);
            EXPECT_EQ(level().shuffleTokensCountText->text, std::to_string(left));
        }
        if (toast != nullptr) {
            // A running tween on the popup's cg shows that it was raised, which may happen only on
            // a refusal.
            EXPECT_EQ(Tweens::IsTweening(toast->cg.get()), !c.paid);
        }
        EXPECT_EQ(tw.log().Has(LogLevel::Warning, "Insufficient balance, but no popup assigned."),
                  !c.paid && !c.toast);
    }
}

TEST_F(TrayTest, SelectionSurvivesAShuffleAndCanStillBeLaid) {
    Load();
    Pick(kUpDown);
    tw.Step();
    ASSERT_TRUE(Lit(IVec2(0, 1)));

    // The new tray cannot offer the selected tile.
    tray().allRoadPrefabs = {Tile(kLeftRight)};
    // Exactly the price, so the balance of 0 checked below proves that the shuffle was paid and
    // did take place.
    prefs().SetInt(PrefKeys::ShuffleTokens, 5);
    tray().RefreshSelection();
    tw.Step();
    ASSERT_EQ(prefs().GetInt(PrefKeys::ShuffleTokens, -1), 0);
    for (const Ref<Object>& road : tray().selectedRoads) {
        EXPECT_EQ(road.get(), Tile(kLeftRight));
    }
    EXPECT_EQ(placement().selectedRoad.get(), Tile(kUpDown));
    EXPECT_EQ(LitCells(), std::vector<IVec2>{IVec2(0, 1)});

    PressCell(IVec2(0, 1));
    tw.Advance(0.25f);
    ASSERT_TRUE(board().placedRoads(0, 1));
    // The open sides tell the tile chosen before the shuffle from the kLeftRight tiles now on
    // offer.
    EXPECT_EQ(board().placedRoads(0, 1)->hasRoad, Tile(kUpDown)->GetComponent<RoadPiece>()->hasRoad);
}

TEST_F(TrayTest, EmptyTileSetKeepsTheTrayEmptyAndTheTokens) {
    // Emptied in the callback, so the first fill already meets the empty set and logs the error
    // once.
    Load([&] { tray().allRoadPrefabs.clear(); });
    EXPECT_EQ(tw.log().Count("Assign all prefabs and UI elements in the Inspector."), 1);
    EXPECT_TRUE(TrayButtons().empty());

    prefs().SetInt(PrefKeys::ShuffleTokens, 5);
    tw.log().Clear();
    // The tile set has to be checked before payment, otherwise the 5 tokens would be gone with
    // nothing drawn.
    tray().RefreshSelection();
    tw.Step();
    EXPECT_TRUE(tw.log().Has(LogLevel::Error, "Assign all prefabs and UI elements in the Inspector."));
    EXPECT_FALSE(tw.log().Has("Refresh Selection"));
    EXPECT_EQ(prefs().GetInt(PrefKeys::ShuffleTokens, -1), 5);
    EXPECT_TRUE(TrayButtons().empty());
}

TEST_F(TrayTest, DrawingWithoutPlacementLogsAndStaysEmpty) {
    Load();
    // Load left three buttons, so the empty tray at the end means the old ones are removed even
    // when no new ones can be drawn.
    world().Destroy(placement().object());
    tw.log().Clear();
    tray().UpdateSelection();
    EXPECT_TRUE(tw.log().Has(LogLevel::Error, "No PlacementManager found in scene!"));
    EXPECT_TRUE(TrayButtons().empty());
}

} // namespace
} // namespace eng::testkit
