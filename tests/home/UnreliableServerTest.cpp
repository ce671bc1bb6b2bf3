// The account sync when the network or the server misbehaves, played through the real scenes against
// the real paver-server behind a proxy: a registration reply that comes late, reply values no upload
// may carry, and an upload the server refuses.
#include "ReplyProxy.h"
#include "ServerLaunches.h"

#include "Scripts/GameMechanism/DailyRewardSystem.h"
#include "Scripts/LevelManager/PackedLocalDate.h"
#include "Scripts/UI/DayUI.h"
#include "engine/core/LocalClock.h"

#include <regex>

namespace hometest {
namespace {

constexpr const char* kRegister = "/user/create/guest";
constexpr const char* kUpload = "/save/user/data";
constexpr const char* kSaved = "Data saved successfully [hidden]";

class UnreliableServer : public ServerLaunches {
protected:
    UnreliableServer() {
        eng::Preferences first(store);
        first.SetInt(PrefKeys::TotalCoins, 400);
        first.Save();
        proxy.Start();
    }

    /// Claims the calendar's claimable row and closes the popup it opens.
    static void ClaimToday(Session& s) {
        const int row = s.w.prefs().GetInt(PrefKeys::DailyRewardDay, 0);
        DayUI& day = *DailyRewardSystem::instance->InstantiatedDays().at(row)->GetComponent<DayUI>();
        ASSERT_TRUE(day.claimButton->Click());
        s.w.tw.Step(3);
        s.Press("ClaimedPopup/Panel/OkButton");
    }
    /// Sets a reply field of the user record to a text of the test's choosing.
    static std::string WithField(std::string body, const std::string& field, const std::string& value) {
        return std::regex_replace(body, std::regex("\"" + field + "\":\"[^\"]*\""),
                                  "\"" + field + "\":\"" + value + "\"");
    }

    ReplyProxy proxy{server.Port()};
};

TEST_F(UnreliableServer, ALateRegistrationReplyRollsBackNothingAnUploadCarriedMeanwhile) {
    ASSERT_TRUE(server.Started()) << server.Output();
    {
        // The account exists, its e-mail is stored and the server holds the 400 coins.
        auto s = Launch(Direct());
        s->Press("HomeCanvas/ShopButton");
        s->Press("ShopCanvas/CloseButton");
        Idle(*s);
        ASSERT_EQ(OnServer().coins, 400);
    }
    proxy.Hold(kRegister);
    SyncedProgress acknowledged;
    {
        auto s = Launch(proxy.BaseUrl(), false);
        ASSERT_TRUE(s->StepUntil([&] { return proxy.Held(kRegister) == 1; }));
        // While the reply waits: the day's 50 coins claimed and a car bought, both uploaded and
        // acknowledged.
        ClaimToday(*s);
        ASSERT_TRUE(s->StepUntil([&] { return s->LogCount(kSaved) == 1; }));
        s->Press("HomeCanvas/ShopButton");
        s->Press("ShopCanvas/CarPacks/CarsContent/TinyTurbo/BuyButton");
        s->Press("ShopCanvas/CloseButton");
        ASSERT_TRUE(s->StepUntil([&] { return s->LogCount(kSaved) == 2; }));
        acknowledged = s->Stored();
        ASSERT_EQ(acknowledged.coins, 400 + 50 - 100);
        ASSERT_EQ(acknowledged.carData, 0b10);
        ASSERT_EQ(OnServer(), acknowledged);

        proxy.Release(kRegister);
        Idle(*s);
        ASSERT_EQ(proxy.Delivered(kRegister), 1);
        EXPECT_EQ(s->Stored(), acknowledged);
        EXPECT_EQ(s->w.Saved().GetInt(PrefKeys::DailyRewardDay, 0), 1);
        EXPECT_EQ(s->TextOf("HomeCanvas/TopBar/TotalCoinText"), "350");
        EXPECT_EQ(OnServer(), acknowledged);
    }
    auto s = Launch(true);
    EXPECT_EQ(s->Stored(), acknowledged);
    EXPECT_EQ(OnServer(), acknowledged);
    EXPECT_EQ(s->w.Saved().GetInt(PrefKeys::DailyRewardDay, 0), 1) << "the day cannot be claimed again";
}

TEST_F(UnreliableServer, ReplyValuesNoUploadMayCarryKeepTheLocalOnesAndUploadsGoOn) {
    ASSERT_TRUE(server.Started()) << server.Output();
    {
        eng::Preferences local(store);
        local.SetInt(PrefKeys::Life, 2);
        local.SetInt(PrefKeys::ShuffleTokens, 3);
        local.SetInt(PrefKeys::SlowdownTokens, 4);
        local.SetString(PrefKeys::UnlimitedLife, "1");
        local.Save();
    }
    const std::pair<const char*, const char*> hostile[] = {
        {"lives", "-1"}, {"coins", "2147483648"}, {"shuffle_tokens", "1.5"}, {"unlimited_lives", "true"}};
    proxy.RewriteReply(kRegister, [&](std::string body) {
        for (const auto& [field, value] : hostile) {
            body = WithField(std::move(body), field, value);
        }
        return body;
    });
    const SyncedProgress before = SyncedProgress::ReadLocal(eng::Preferences(store));

    auto s = Launch(proxy.BaseUrl());
    EXPECT_EQ(s->Stored(), before);
    for (const auto& [field, value] : hostile) {
        SCOPED_TRACE(field);
        int warnings = 0;
        for (const eng::LogLine& line : s->w.tw.log().Lines()) {
            warnings += line.level == eng::LogLevel::Warning &&
                                line.text.find(std::string(" ") + field + " ") != std::string::npos
                            ? 1
                            : 0;
        }
        EXPECT_EQ(warnings, 1);
    }
    // The upload after the merge, and the one of a level won, both go through.
    EXPECT_EQ(s->LogCount(kSaved), 1);
    EXPECT_EQ(OnServer(), before);
    s->Press("HomeCanvas/PlayButton");
    s->WinAndGoOn();
    Idle(*s);
    EXPECT_EQ(s->LogCount(kSaved), 2);
    EXPECT_FALSE(s->w.tw.log().Has("Data saving Failed"));
    EXPECT_EQ(OnServer(), s->Stored());
    EXPECT_EQ(s->Stored().unlimitedLife, "1");
}

TEST_F(UnreliableServer, ARefusedUploadStopsNoLaterSync) {
    ASSERT_TRUE(server.Started()) << server.Output();
    {
        // Yesterday's claim was the first row; today's grants two shuffle tokens and no coins.
        eng::Preferences local(store);
        local.SetInt(PrefKeys::DailyRewardDay, 1);
        local.SetString(PrefKeys::LastClaimDate, PackedLocalDate::PackText(eng::LocalClock().TodayMidnight() -
                                                                           eng::LocalClock::TicksPerDay));
        local.Save();
    }
    {
        auto s = Launch(proxy.BaseUrl());
        // The claim's upload reaches the server with a value it refuses.
        proxy.RewriteRequest(kUpload, [](std::string body) {
            return std::regex_replace(body, std::regex("lives=0"), "lives=-1");
        });
        ClaimToday(*s);
        Idle(*s);
        ASSERT_TRUE(s->w.tw.log().Has("Data saving Failed"));
        ASSERT_EQ(s->Stored().shuffleTokens, 2);
    }
    Operator("UPDATE users SET coins = coins + 1000");

    auto s = Launch(true);
    SyncedProgress expected = OnServer();
    expected.shuffleTokens = 2;
    EXPECT_EQ(s->Stored().coins, 1400) << "the operator's grant reaches the store";
    EXPECT_EQ(s->Stored(), expected);
    EXPECT_EQ(OnServer(), expected) << "the claim the server refused goes up with the grant kept";
    EXPECT_EQ(s->LogCount(kSaved), 1);
}

} // namespace
} // namespace hometest
