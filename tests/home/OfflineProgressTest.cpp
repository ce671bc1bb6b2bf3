// Progress made while the server cannot be reached, played through the real home and game scenes
// against the real paver-server, one fresh engine per launch on a store file kept between them: what
// the server has not seen is kept and sent at the next launch, and what the server changed behind
// an unchanged local copy still wins.
#include "ServerLaunches.h"

#include <nlohmann/json.hpp>

#include <fstream>

namespace hometest {
namespace {

class OfflineProgress : public ServerLaunches {
protected:
    OfflineProgress() {
        eng::Preferences first(store);
        first.SetInt(PrefKeys::TotalCoins, 400);
        first.Save();
    }

    /// Online, level 1 won and left by Next, which uploads; then offline, level 2 won and left.
    SyncedProgress WinOnlineThenOffline() {
        {
            auto s = Launch(true);
            s->Press("HomeCanvas/PlayButton");
            s->WinAndGoOn();
            Idle(*s);
            EXPECT_EQ(OnServer(), s->Stored());
        }
        auto s = Launch(false);
        s->Press("HomeCanvas/PlayButton");
        s->WinAndGoOn();
        Idle(*s);
        EXPECT_EQ(s->level().CurrentLevel(), 3);
        return s->Stored();
    }
};

TEST_F(OfflineProgress, WhatWasPlayedOfflineIsKeptAndSentWhileAnOperatorsGrantStillWins) {
    ASSERT_TRUE(server.Started()) << server.Output();
    {
        // Online: levels 1 and 2 won, each left by Next, which uploads.
        auto s = Launch(true);
        s->Press("HomeCanvas/PlayButton");
        s->WinAndGoOn();
        s->WinAndGoOn();
        Idle(*s);
        ASSERT_EQ(s->level().CurrentLevel(), 3);
        ASSERT_EQ(OnServer(), s->Stored());
    }
    SyncedProgress offline;
    {
        // The connection is lost: levels 3 and 4 won and a car bought, none of it uploaded.
        auto s = Launch(false);
        s->Press("HomeCanvas/PlayButton");
        ASSERT_EQ(s->level().CurrentLevel(), 3);
        s->WinAndGoOn();
        s->WinAndGoOn();
        s->Press("ShopButton");
        s->Press("ShopCanvas/CarPacks/CarsContent/TinyTurbo/BuyButton");
        s->Press("ShopCanvas/CloseButton");
        Idle(*s);
        EXPECT_TRUE(s->w.tw.log().Has("Data saving Failed"));
        offline = s->Stored();
        ASSERT_EQ(offline.level, 5);
        ASSERT_EQ(offline.carData, 0b10);
        ASSERT_NE(OnServer(), offline);
    }
    {
        // Back online: the server's older copy does not overwrite the progress; the progress goes up.
        auto s = Launch(true);
        Idle(*s);
        EXPECT_EQ(s->Stored(), offline);
        EXPECT_EQ(OnServer(), offline);
        EXPECT_EQ(s->TextOf("HomeCanvas/TopBar/LevelText"), "Level 5");
        EXPECT_EQ(s->TextOf("HomeCanvas/TopBar/TotalCoinText"), std::to_string(offline.coins));
        s->Press("HomeCanvas/PlayButton");
        EXPECT_EQ(s->level().CurrentLevel(), 5);
    }
    // An operator grants coins and levels in the database while the device's copy stays as the
    // server saw it.
    Operator("UPDATE users SET coins = coins + 1000, levels = levels + 2");
    {
        auto s = Launch(true);
        SyncedProgress granted = offline;
        granted.level += 2;
        granted.coins += 1000;
        EXPECT_EQ(s->Stored(), granted);
        EXPECT_EQ(OnServer(), granted);
        EXPECT_EQ(s->TextOf("HomeCanvas/TopBar/LevelText"), "Level 7");
        EXPECT_EQ(s->TextOf("HomeCanvas/TopBar/TotalCoinText"), std::to_string(granted.coins));
        s->Press("HomeCanvas/PlayButton");
        EXPECT_EQ(s->level().CurrentLevel(), 7);
    }
}

TEST_F(OfflineProgress, AWinLeftByQuittingReachesTheServerAtTheNextLaunch) {
    ASSERT_TRUE(server.Started()) << server.Output();
    SyncedProgress won;
    {
        auto s = Launch(true);
        s->Press("HomeCanvas/PlayButton");
        ASSERT_TRUE(s->player.PlayLevel(true));
        Idle(*s);
        won = s->Stored(); // the game is closed on the win popup: nothing was uploaded
        ASSERT_NE(OnServer(), won);
    }
    {
        auto s = Launch(true);
        Idle(*s);
        EXPECT_EQ(s->Stored(), won);
        EXPECT_EQ(OnServer(), won);
    }
}

TEST_F(OfflineProgress, AnOperatorsCarGrantAndALevelWonOfflineAreBothKept) {
    ASSERT_TRUE(server.Started()) << server.Output();
    const SyncedProgress offline = WinOnlineThenOffline();
    Operator("UPDATE users SET car_data = car_data | 8");

    auto s = Launch(true);
    SyncedProgress both = offline;
    both.carData |= 8;
    EXPECT_EQ(s->Stored(), both);
    EXPECT_EQ(OnServer(), both) << "the upload after the merge keeps the grant on the server";
    EXPECT_EQ(s->TextOf("HomeCanvas/TopBar/LevelText"), "Level 3");
}

TEST_F(OfflineProgress, ARecordFieldMissingOrDamagedLeavesTheOtherFieldsKept) {
    ASSERT_TRUE(server.Started()) << server.Output();
    struct Case {
        const char* name;
        std::function<void(nlohmann::json&)> damage; ///< done to the store file between launches
    };
    const Case cases[] = {
        {"the lives key missing", [](nlohmann::json& j) { j["int"].erase(PrefKeys::SyncedLife); }},
        {"the world key holding text", [](nlohmann::json& j) {
             j["int"].erase(PrefKeys::SyncedWorldPurchaseData);
             j["text"][PrefKeys::SyncedWorldPurchaseData] = "0";
         }}};
    const std::string fresh = dir.File("fresh.json");
    std::filesystem::copy_file(store, fresh);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::copy_file(fresh, store, std::filesystem::copy_options::overwrite_existing);
        Operator("DELETE FROM users");
        const SyncedProgress offline = WinOnlineThenOffline();
        nlohmann::json file;
        std::ifstream(store) >> file;
        c.damage(file);
        std::ofstream(store) << file.dump(2);

        auto s = Launch(true);
        EXPECT_EQ(s->Stored(), offline);
        EXPECT_EQ(OnServer(), offline);
    }
}

} // namespace
} // namespace hometest
