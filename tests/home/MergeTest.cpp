// The merge of the server's progress into the store: a non-zero server number wins, anything else
// keeps the local value, and a missing level becomes 1.
#include "HomeFixture.h"

#include "Scripts/LevelManager/PrefKeys.h"

#include <optional>

namespace hometest {
namespace {

class Merge : public HomeFixture {
protected:
    void SetUp() override { LaunchHome(); } // offline: the controller is there, nothing merged
};

TEST_F(Merge, ANonZeroServerNumberWinsAndAnythingElseKeepsTheLocalValue) {
    struct Case {
        const char* key;
        std::optional<int> local;
        std::optional<std::string> server;
        int expected;
    };
    const std::vector<Case> cases = {
        {PrefKeys::SavedLevel, std::nullopt, "0", 1},
        {PrefKeys::SavedLevel, 9, "0", 9},
        {PrefKeys::SavedLevel, std::nullopt, std::nullopt, 1},
        {PrefKeys::SavedLevel, 0, "junk", 1},
        {PrefKeys::SavedLevel, 9, "3", 3}, // lower, still taken
        {PrefKeys::TotalCoins, 500, "200", 200},
        {PrefKeys::TotalCoins, 500, "-5", -5},
        {PrefKeys::TotalCoins, 500, "lots", 500},
        {PrefKeys::TotalCoins, 500, "", 500},
        {PrefKeys::TotalCoins, 500, "12.5", 500},
        {PrefKeys::TotalCoins, 500, " \t42\n", 42},
        {PrefKeys::TotalCoins, 500, "+7", 7},
        {PrefKeys::TotalCoins, 500, "2147483647", 2147483647},
        {PrefKeys::TotalCoins, 500, "2147483648", 500},
        {PrefKeys::TotalCoins, 500, "-2147483648", -2147483647 - 1},
        {PrefKeys::TotalCoins, 500, "-2147483649", 500},
        {PrefKeys::TotalCoins, std::nullopt, "0", 0}, // only the level has a floor
        {PrefKeys::CarPurchaseData, 2, "6", 6},       // replaced, not combined
        {PrefKeys::Life, 3, "- 4", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " local " + (c.local ? std::to_string(*c.local) : "none") +
                     " server '" + c.server.value_or("(absent)") + "'");
        tw.engine().OpenPreferences(tw.tempDir() / "merge.json");
        if (c.local) {
            prefs().SetInt(c.key, *c.local);
        }
        home().AddToPlayerPrefInt(c.key, c.server);
        EXPECT_EQ(prefs().GetInt(c.key, -99), c.expected);
        EXPECT_FALSE(Saved().HasKey(c.key)); // the caller saves
    }
}

TEST_F(Merge, AReplyFillsEachKeyFromItsFieldAndStoresTheTextsAsTheyCome) {
    FakeBackend backend;
    backend.Answer("/user/create/guest",
                   {200, R"({"message":"ok","error":false,"statusCode":200,"data":{"user":{
                       "email":"a@b.c","levels":"0","coins":"200","lives":"3","shuffle_tokens":"4",
                       "slowdown_tokens":"5","car_data":"6","world_data":"8"}}})"});
    backend.Start();
    PointAt(backend.BaseUrl());
    prefs().SetInt(PrefKeys::SavedLevel, 9);
    prefs().SetInt(PrefKeys::TotalCoins, 500);
    prefs().SetInt(PrefKeys::CarPurchaseData, 2);
    prefs().SetString(PrefKeys::UnlimitedLife, "1");
    prefs().SetString(PrefKeys::CurrentVersion, "old");

    tw.engine().Spawn(home().UserAutoRegisterAsync());
    ASSERT_TRUE(StepUntilIdle());

    eng::Preferences saved = Saved();
    EXPECT_EQ(saved.GetString(PrefKeys::UserEmail, "?"), "a@b.c");
    EXPECT_EQ(saved.GetString(PrefKeys::UnlimitedLife, "?"), "");  // absent on the server: emptied
    EXPECT_EQ(saved.GetString(PrefKeys::CurrentVersion, "?"), ""); // no version in the reply
    EXPECT_EQ(saved.GetInt(PrefKeys::SavedLevel, 0), 9);
    EXPECT_EQ(saved.GetInt(PrefKeys::TotalCoins, 0), 200);
    EXPECT_EQ(saved.GetInt(PrefKeys::Life, 0), 3);
    EXPECT_EQ(saved.GetInt(PrefKeys::ShuffleTokens, 0), 4);
    EXPECT_EQ(saved.GetInt(PrefKeys::SlowdownTokens, 0), 5);
    EXPECT_EQ(saved.GetInt(PrefKeys::CarPurchaseData, 0), 6);
    EXPECT_EQ(saved.GetInt(PrefKeys::WorldPurchaseData, 0), 8);
    EXPECT_TRUE(PopupShown()); // a reply without a version asks for an update
    EXPECT_TRUE(tw.log().Has("New update available"));
    EXPECT_TRUE(holder().isUserLoggedIn);
}

} // namespace
} // namespace hometest
