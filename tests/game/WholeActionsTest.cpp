// A player action whose save fails, through the real scenes: a token pack and a car bought in the
// shop over the home screen, the day's claim on the calendar, a level won into a streak reward. The
// disk holds the whole action or none of it, whichever of the saves around it fails, and once a save
// goes through again it holds the whole action.

#include "GameFlowFixture.h"

#include "Scripts/GameMechanism/DailyRewardSystem.h"
#include "Scripts/LevelManager/PackedLocalDate.h"
#include "Scripts/ShopManager/ShopManager.h"
#include "Scripts/UI/DayUI.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <functional>
#include <optional>
#include <ostream>
#include <tuple>

namespace eng::testkit {
namespace {

class WholeAction;

struct ActionCase {
    const char* name;
    std::function<void(WholeAction&)> arrange; ///< from launch up to the moment before the action
    std::function<void(WholeAction&)> act;
    /// Whether the store holds all of the action (true), none of it (false), or a part (nothing).
    std::function<std::optional<bool>(WholeAction&, const Preferences&)> whole;
};

// Test listings name the case, not its bytes.
void PrintTo(const ActionCase& c, std::ostream* out) { *out << c.name; }

class WholeAction : public GameFlowFixture,
                    public ::testing::WithParamInterface<std::tuple<ActionCase, int>> {
public:
    using GameFlowFixture::Launch;
    using GameFlowFixture::level;
    using GameFlowFixture::player;
    using GameFlowFixture::prefs;
    using GameFlowFixture::PressOn;
    using GameFlowFixture::tw;

    void MarkTodayClaimed() {
        prefs().SetString(PrefKeys::LastClaimDate,
                          PackedLocalDate::PackText(LocalClock::TicksOf(2026, 5, 14)));
    }
    void OpenShop() {
        PressOn("HomeCanvas/ShopButton");
        tw.Step(2);
        ASSERT_TRUE(Shown("ShopCanvas"));
    }

    int before = 0;     ///< coins just before the action
    int levelCoins = 0; ///< coins the won level picked up
};

const ActionCase kCases[] = {
    {"token pack",
     [](WholeAction& t) {
         t.MarkTodayClaimed();
         t.Launch();
         t.OpenShop();
     },
     [](WholeAction& t) { t.PressOn("ShopCanvas/TokenPacks/ShufflePack/BuyButton"); },
     [](WholeAction& t, const Preferences& disk) -> std::optional<bool> {
         const int coins = disk.GetInt(PrefKeys::TotalCoins, -1);
         const int tokens = disk.GetInt(PrefKeys::ShuffleTokens, 0);
         if (coins == t.before - 15 && tokens == 15) {
             return true;
         }
         if (coins == t.before && tokens == 0) {
             return false;
         }
         return std::nullopt;
     }},
    {"car",
     [](WholeAction& t) {
         t.MarkTodayClaimed();
         t.Launch();
         t.OpenShop();
     },
     [](WholeAction& t) { t.PressOn("ShopCanvas/CarPacks/CarsContent/TinyTurbo/BuyButton"); },
     [](WholeAction& t, const Preferences& disk) -> std::optional<bool> {
         const int coins = disk.GetInt(PrefKeys::TotalCoins, -1);
         const bool bit = disk.GetInt(PrefKeys::CarPurchaseData, 0) == 0b10;
         const bool key = disk.GetString("TinyTurbo", "0") == "1";
         if (coins == t.before - 100 && bit && key) {
             return true;
         }
         if (coins == t.before && !bit && !key) {
             return false;
         }
         return std::nullopt;
     }},
    {"daily claim", [](WholeAction& t) { t.Launch(); },
     [](WholeAction& t) {
         DayUI& today = *DailyRewardSystem::instance->InstantiatedDays().at(0)->GetComponent<DayUI>();
         t.PressOn(&today.claimButton->object());
     },
     [](WholeAction& t, const Preferences& disk) -> std::optional<bool> {
         const int coins = disk.GetInt(PrefKeys::TotalCoins, -1);
         const bool row = disk.GetInt(PrefKeys::DailyRewardDay, 0) == 1;
         const bool date = disk.HasKey(PrefKeys::LastClaimDate);
         if (coins == t.before + 50 && row && date) {
             return true;
         }
         if (coins == t.before && !row && !date) {
             return false;
         }
         return std::nullopt;
     }},
    {"win-streak reward",
     [](WholeAction& t) {
         t.MarkTodayClaimed();
         t.prefs().SetInt(PrefKeys::WinStreak, 4);
         t.Launch();
         t.PressOn("HomeCanvas/PlayButton");
         t.tw.Step(3);
     },
     [](WholeAction& t) {
         ASSERT_TRUE(t.player.PlayLevel(true));
         t.levelCoins = t.level().CollectedCoinsThisLevel();
     },
     [](WholeAction& t, const Preferences& disk) -> std::optional<bool> {
         const int coins = disk.GetInt(PrefKeys::TotalCoins, -1);
         const int streak = disk.GetInt(PrefKeys::WinStreak, -1);
         if (coins == t.before + 20 + t.levelCoins && streak == 5) {
             return true;
         }
         if (coins == t.before && streak == 4) {
             return false;
         }
         return std::nullopt;
     }},
};

TEST_P(WholeAction, AFailedSaveLeavesTheWholeActionOrNoneOnDiskAndTheNextSaveStoresItWhole) {
    const auto& [c, failingSave] = GetParam();
    prefs().SetInt(PrefKeys::TotalCoins, 400);
    prefs().SetInt(PrefKeys::TutorialCompleted, 1);
    c.arrange(*this);
    if (HasFatalFailure()) {
        return;
    }
    before = Saved().GetInt(PrefKeys::TotalCoins, -1);
    ASSERT_EQ(before, 400);

    // The disk fills up at that save of the action, counting from its first.
    prefs().FailSaveAfter(failingSave, ENOSPC);
    c.act(*this);
    prefs().FailSaveAfter(-1, 0);
    const std::optional<bool> afterFailure = c.whole(*this, Saved());
    EXPECT_TRUE(afterFailure.has_value()) << "a part of the " << c.name << " is on disk";
    if (failingSave == 0) {
        EXPECT_EQ(afterFailure, std::optional<bool>(false));
        EXPECT_TRUE(tw.log().Contains(std::strerror(ENOSPC))) << "the failure is logged with its reason";
    }

    ASSERT_TRUE(prefs().Save());
    EXPECT_EQ(c.whole(*this, Saved()), std::optional<bool>(true)) << "the next save stores the whole action";
}

INSTANTIATE_TEST_SUITE_P(EachSaveOfEachAction, WholeAction,
                         ::testing::Combine(::testing::ValuesIn(kCases), ::testing::Values(0, 1, 2)),
                         [](const ::testing::TestParamInfo<WholeAction::ParamType>& info) {
                             std::string name = std::get<0>(info.param).name;
                             for (char& ch : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) {
                                     ch = '_';
                                 }
                             }
                             return name + "_save" + std::to_string(std::get<1>(info.param));
                         });

} // namespace
} // namespace eng::testkit
