// The merge of the server's progress into the store: a positive server number wins, anything else
// keeps the local value, and a missing level becomes 1; a field changed since the server last
// acknowledged it is kept and sent instead.
#include "HomeFixture.h"

#include "Scripts/LevelManager/PrefKeys.h"
#include "Scripts/LevelManager/SyncedProgress.h"
#include "engine/ui/Text.h"

#include <functional>
#include <optional>

namespace hometest {
namespace {

// With no backend set, registration goes to the closed port and fails, so each test starts with a
// live controller and a store no reply has touched.
class Merge : public HomeFixture {
protected:
    void SetUp() override { LaunchHome(); } // offline: the controller is there, nothing merged
};

// Calls the merge of a single key directly, so no request or upload takes part in the result.
TEST_F(Merge, APositiveServerNumberWinsAndAnythingElseKeepsTheLocalValue) {
    struct Case {
        const char* key;
        std::optional<int> local;
        std::optional<std::string> server;
        int expected;
    };
    // Surrounding blanks and a leading plus are accepted, but the whole rest must be a number:
    // "12.5" and "- 4" are refused. 2147483647 is the largest int and is taken; one more overflows
    // and keeps 500. -2147483648 fits an int but is not positive, so it keeps 500 as well.
    const std::vector<Case> cases = {
        {PrefKeys::SavedLevel, std::nullopt, "0", 1},
        {PrefKeys::SavedLevel, 9, "0", 9},
        {PrefKeys::SavedLevel, std::nullopt, std::nullopt, 1},
        {PrefKeys::SavedLevel, 0, "junk", 1},
        {PrefKeys::SavedLevel, 9, "3", 3}, // lower, still taken
        {PrefKeys::TotalCoins, 500, "200", 200},
        {PrefKeys::TotalCoins, 500, "-5", 500}, // no upload could carry it back
        {PrefKeys::TotalCoins, 500, "lots", 500},
        {PrefKeys::TotalCoins, 500, "", 500},
        {PrefKeys::TotalCoins, 500, "12.5", 500},
        {PrefKeys::TotalCoins, 500, " \t42\n", 42},
        {PrefKeys::TotalCoins, 500, "+7", 7},
        {PrefKeys::TotalCoins, 500, "2147483647", 2147483647},
        {PrefKeys::TotalCoins, 500, "2147483648", 500},
        {PrefKeys::TotalCoins, 500, "-2147483648", 500},
        {PrefKeys::TotalCoins, 500, "-2147483649", 500},
        {PrefKeys::TotalCoins, std::nullopt, "0", 0}, // only the level has a floor
        {PrefKeys::CarPurchaseData, 2, "6", 6},       // replaced, not combined
        {PrefKeys::Life, 3, "- 4", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " local " + (c.local ? std::to_string(*c.local) : "none") +
                     " server '" + c.server.value_or("(absent)") + "'");
        // The same path serves each case: nothing is ever saved to it, so reopening it gives an
        // empty store.
        tw.engine().OpenPreferences(tw.tempDir() / "merge.json");
        if (c.local) {
            prefs().SetInt(c.key, *c.local);
        }
        home().AddToPlayerPrefInt(c.key, c.server);
        // The default -99 is no case's expected value, so a key the merge failed to write cannot
        // pass unnoticed.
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
    // Local values that differ from the reply, so each rule shows: level 9 survives the server's
    // "0", coins go from 500 to 200, and the car data goes from 2 to 6.
    prefs().SetInt(PrefKeys::SavedLevel, 9);
    prefs().SetInt(PrefKeys::TotalCoins, 500);
    prefs().SetInt(PrefKeys::CarPurchaseData, 2);
    prefs().SetString(PrefKeys::UnlimitedLife, "1");
    prefs().SetString(PrefKeys::CurrentVersion, "old");

    // SetUp already ran the launch's registration offline; this runs it again on the same
    // controller, now with a backend that answers.
    tw.engine().Spawn(home().UserAutoRegisterAsync());
    ASSERT_TRUE(StepUntilIdle());

    // Read back from disk, so these checks also prove that the registration saved what it merged.
    eng::Preferences saved = Saved();
    EXPECT_EQ(saved.GetString(PrefKeys::UserEmail, "?"), "a@b.c");
    // Absent on the server: emptied, then sent as "0" by the upload of the merged progress.
    EXPECT_EQ(backend.LastForm("/save/user/data").at(7).second, "0");
    EXPECT_EQ(saved.GetString(PrefKeys::UnlimitedLife, "?"), "0");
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

/// The record as the store holds it; a field without a usable key reads as -1.
SyncedProgress RecordIn(const eng::Preferences& prefs) {
    SyncedProgress p;
    // Each entry names a member of SyncedProgress through a pointer to member, so the loop fills
    // the integer fields without listing them. The -1 and "(none)" fallbacks match no expected
    // record, so a missing key shows up as a difference.
    for (const SyncedProgress::IntField& f : SyncedProgress::IntFields()) {
        p.*f.value = SyncedProgress::Recorded(prefs, f).value_or(-1);
    }
    p.unlimitedLife = SyncedProgress::RecordedUnlimitedLife(prefs).value_or("(none)");
    return p;
}

TEST_F(Merge, EachFieldTheServerHasNotAcknowledgedIsKeptAndUploadedRightAfter) {
    // The server's copy moved on (an operator's grant) since it acknowledged level 3 with 21 coins.
    FakeBackend backend;
    backend.Answer("/user/create/guest",
                   {200, UserReply(R"("levels":"7","coins":"900","car_data":"0","unlimited_lives":"0")")});
    backend.Answer("/save/user/data", {200, R"({"message":"saved","error":false,"statusCode":200})"});
    backend.Start();
    PointAt(backend.BaseUrl());
    // The fields not set here keep their defaults, which the record then holds as acknowledged
    // too.
    SyncedProgress acknowledged;
    acknowledged.level = 3;
    acknowledged.coins = 21;

    struct Case {
        const char* name;
        std::function<void(eng::Preferences&)> change; ///< what happened to the store meanwhile
        bool acknowledgedCopy;                         ///< the store holds the whole record
        SyncedProgress expected;
        bool uploaded;
    };
    // The rule is applied field by field. A local value equal to its record is unchanged, so the
    // server's positive number replaces it: level 3 becomes 7 and coins 21 become 900. A value
    // that differs from its record is kept and uploaded. A field with no usable record counts as
    // unchanged, since nothing shows that it was altered.
    const Case cases[] = {
        {"unchanged since the server saw it",
         [](eng::Preferences&) {},
         true,
         {.level = 7, .coins = 900},
         false},
        {"a level and a car won offline",
         [](eng::Preferences& p) {
             // Level 5 against a recorded 3 and cars 2 against 0 are both kept, while the coins
             // still match their record at 21 and take the server's 900.
             p.SetInt(PrefKeys::SavedLevel, 5);
             p.SetInt(PrefKeys::CarPurchaseData, 2);
         },
         true,
         {.level = 5, .coins = 900, .carData = 2},
         true},
        {"only the unlimited-life flag of a daily claim",
         [](eng::Preferences& p) { p.SetString(PrefKeys::UnlimitedLife, "1"); },
         true,
         {.level = 7, .coins = 900, .unlimitedLife = "1"},
         true},
        {"a store from before the record existed",
         [](eng::Preferences& p) { p.SetInt(PrefKeys::SavedLevel, 5); },
         false,
         {.level = 7, .coins = 900},
         false},
        {"a record without its level",
         [](eng::Preferences& p) {
             // The record is written by hand with every field except the level. Level 5 then has
             // nothing to be compared with, so the server's 7 wins.
             p.SetInt(PrefKeys::SavedLevel, 5);
             p.SetInt(PrefKeys::SyncedTotalCoins, 21);
             for (const char* key :
                  {PrefKeys::SyncedShuffleTokens, PrefKeys::SyncedSlowdownTokens, PrefKeys::SyncedLife,
                   PrefKeys::SyncedCarPurchaseData, PrefKeys::SyncedWorldPurchaseData}) {
                 p.SetInt(key, 0);
             }
             p.SetString(PrefKeys::SyncedUnlimitedLife, "0");
         },
         false,
         {.level = 7, .coins = 900},
         false},
        {"a record whose level holds text",
         [](eng::Preferences& p) {
             p.SetInt(PrefKeys::SavedLevel, 5);
             // Stores text under a key that should hold a number. Even though the text reads "3",
             // it is not used as a record, and the level is treated as unrecorded.
             p.SetString(PrefKeys::SyncedSavedLevel, "3");
         },
         true,
         {.level = 7, .coins = 900},
         false},
        {"a lives count no upload may carry, left by an older game",
         [](eng::Preferences& p) {
             // Store and record agree on -1 and the reply brings no lives, yet the result must
             // read back with the default count and cause no upload.
             p.SetInt(PrefKeys::Life, -1);
             p.SetInt(PrefKeys::SyncedLife, -1);
         },
         true,
         {.level = 7, .coins = 900},
         false},
    };
    // A running total, because one backend serves all the cases and its log is never emptied.
    int uploads = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own file, named after it, so the saves of one case cannot reach the
        // next. Case names must therefore be usable as file names.
        tw.engine().OpenPreferences(tw.tempDir() / (std::string(c.name) + ".json"));
        prefs().SetInt(PrefKeys::SavedLevel, acknowledged.level);
        prefs().SetInt(PrefKeys::TotalCoins, acknowledged.coins);
        if (c.acknowledgedCopy) {
            // Must come before the change: the record has to hold the old values for the change to
            // count as unacknowledged. Stored afterwards, it would match the store and the
            // server's numbers would win.
            acknowledged.StoreAcknowledged(prefs());
        }
        c.change(prefs());

        tw.engine().Spawn(home().UserAutoRegisterAsync());
        ASSERT_TRUE(StepUntilIdle());
        EXPECT_EQ(SyncedProgress::ReadLocal(Saved()), c.expected);
        if (c.uploaded) {
            // Exactly one more upload than before, so a repeated one fails as well.
            ASSERT_EQ(backend.Count("/save/user/data"), ++uploads);
            const FakeBackend::Form form = backend.LastForm("/save/user/data");
            // Fields are addressed by their place in the form: the level is at index 2 and the
            // unlimited-life flag at index 7. A change in the upload's field order breaks these
            // checks.
            EXPECT_EQ(form[2].second, std::to_string(c.expected.level));
            EXPECT_EQ(form[7].second, c.expected.unlimitedLife);
            // Once the server has accepted the upload, the record equals the merged progress, so
            // the same values are not seen as changed at the next launch.
            EXPECT_EQ(RecordIn(Saved()), c.expected) << "the upload's acknowledgement";
        } else {
            EXPECT_EQ(backend.Count("/save/user/data"), uploads) << "nothing to send";
            // What the reply said the server holds is what the next launch compares against.
            EXPECT_EQ(RecordIn(Saved()), (SyncedProgress{.level = 7, .coins = 900}));
        }
        // The labels must show the merged numbers, whichever side each one came from.
        EXPECT_EQ(home().levelText->text, "Level " + std::to_string(c.expected.level));
        EXPECT_EQ(home().totalCoinText->text, std::to_string(c.expected.coins));
    }
}

} // namespace
} // namespace hometest
