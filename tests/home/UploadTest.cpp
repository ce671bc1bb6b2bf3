// The progress upload and the game-played report: what they send, what they log, and the pair a
// finished level sends on its way to the next run, counted by the real server.
#include "HomeFixture.h"

#include "ApiCall.h"
#include "Scripts/LevelManager/LevelManager.h"
#include "Scripts/LevelManager/PrefKeys.h"
#include "Scripts/ShopManager/ShopManager.h"
#include "Scripts/UserModel.h"
#include "tests/server/ScratchDir.h"
#include "tests/server/ServerProcess.h"

namespace hometest {
namespace {

using Form = FakeBackend::Form;

// Builds the whole expected body in sending order. The tests compare it with a recorded form by
// equality and also index into it, so order counts as much as content: "levels" must stay third.
// The score has no parameter because "0" is expected in every upload.
Form UploadForm(const std::string& email, const std::string& level, const std::string& coins,
                const std::string& lives, const std::string& shuffle, const std::string& slowdown,
                const std::string& unlimited, const std::string& cars, const std::string& worlds) {
    return {{"emailId", email},
            {"scores", "0"},
            {"levels", level},
            {"coins", coins},
            {"lives", lives},
            {"shuffle_tokens", shuffle},
            {"slowdown_tokens", slowdown},
            {"unlimited_lives", unlimited},
            {"car_data", cars},
            {"world_data", worlds}};
}

// Runs the home scene against a scripted backend that refuses the guest registration, so each test
// starts without a stored email and sets one itself if it needs it.
class Upload : public HomeFixture {
protected:
    // The answers are set before the server starts, and the client is pointed at it before the
    // launch, because the launch already sends a request. Clearing the log last keeps the launch's
    // lines out of the checks that follow.
    void SetUp() override {
        backend.Answer("/user/create/guest", {503, R"({"Message":"down","Error":true,"StatusCode":503})"});
        backend.Answer("/save/user/data", {200, R"({"message":"saved","error":false,"statusCode":200})"});
        backend.Answer("/new/gameplay", {200, R"({"message":"counted"})"});
        backend.Start();
        PointAt(backend.BaseUrl());
        LaunchHome(); // the registration is refused: a store without an account
        tw.log().Clear();
    }
    // Runs one save to its end and hands back the form the backend recorded. The idle check is an
    // EXPECT because a gtest ASSERT can't be used in a function that returns a value.
    Form Sent(std::int32_t currentLevel) {
        tw.engine().Spawn(HomeUIManager::SaveGameEarningsAsync(currentLevel));
        EXPECT_TRUE(StepUntilIdle());
        return backend.LastForm("/save/user/data");
    }

    FakeBackend backend;
};

// With nothing stored, the email goes out empty, the level as 1 and the other values as 0. The
// unlimited-life key is the one default that is also written back: first to the preferences in
// memory, then to the file by the save that follows the server's answer.
TEST_F(Upload, AFreshInstallSendsDefaultsAndStoresTheUnlimitedLifePlaceholder) {
    ASSERT_FALSE(prefs().HasKey(PrefKeys::UnlimitedLife));
    home().SaveUserData();
    // The "?" fallback tells a missing key apart from a stored "0".
    EXPECT_EQ(prefs().GetString(PrefKeys::UnlimitedLife, "?"), "0");
    EXPECT_FALSE(Saved().HasKey(PrefKeys::UnlimitedLife)); // left for a later save
    ASSERT_TRUE(StepUntilIdle());
    EXPECT_EQ(backend.LastForm("/save/user/data"), UploadForm("", "1", "0", "0", "0", "0", "0", "0", "0"));
    // The save that records what the server acknowledged is that later save.
    EXPECT_EQ(Saved().GetString(PrefKeys::UnlimitedLife, "?"), "0");
    EXPECT_TRUE(tw.log().Has(eng::LogLevel::Info, "Data saved successfully "));
    EXPECT_TRUE(
        tw.log().Has(eng::LogLevel::Info,
                     R"(Response after saving data: {"message":"saved","error":false,"statusCode":200})"));
}

// Gives each field its own value, so two swapped fields would show up in the comparison. The coins
// and slowdown tokens also cover a negative number and the largest 32-bit one, both of which must
// arrive unclamped.
TEST_F(Upload, TheStoredValuesTravelAsDecimalText) {
    prefs().SetString(PrefKeys::UserEmail, "guest7@paver.test");
    prefs().SetInt(PrefKeys::SavedLevel, 12);
    prefs().SetInt(PrefKeys::TotalCoins, -5);
    prefs().SetInt(PrefKeys::Life, 3);
    prefs().SetInt(PrefKeys::ShuffleTokens, 4);
    prefs().SetInt(PrefKeys::SlowdownTokens, 2147483647);
    prefs().SetString(PrefKeys::UnlimitedLife, "1");
    prefs().SetInt(PrefKeys::CarPurchaseData, 6);
    prefs().SetInt(PrefKeys::WorldPurchaseData, 14);
    home().SaveUserData();
    ASSERT_TRUE(StepUntilIdle());
    EXPECT_EQ(backend.LastForm("/save/user/data"),
              UploadForm("guest7@paver.test", "12", "-5", "3", "4", "2147483647", "1", "6", "14"));
    // The "0" placeholder only fills a missing key; a value already stored is left as it is.
    EXPECT_EQ(prefs().GetString(PrefKeys::UnlimitedLife, "?"), "1");
    EXPECT_TRUE(tw.log().Has("Data saved successfully [hidden]"));
    EXPECT_FALSE(tw.log().Contains("guest7@paver.test")); // the account's only credential
}

// The larger of the stored and the handed level wins. Handing in 5 over a stored 3 stores and
// sends 5, while a stored 9 stays 9. With nothing stored, handing in 0 sends the default 1 and
// writes no level, so the file read falls back to -1.
TEST_F(Upload, AHigherLevelHandedInIsStoredSavedAndSent) {
    struct Case {
        std::optional<int> stored;
        int handed;
        const char* sent;
        int storedAfter;
    };
    for (const Case& c :
         std::vector<Case>{{3, 5, "5", 5}, {9, 5, "9", 9}, {std::nullopt, 0, "1", -1}, {4, 4, "4", 4}}) {
        SCOPED_TRACE(c.handed);
        // Each handed level names its own file, so the case without a stored level gets one no
        // other case has written. The first two cases share level5.json; the second replaces the 5
        // left there with its own 9.
        tw.engine().OpenPreferences(tw.tempDir() / ("level" + std::to_string(c.handed) + ".json"));
        if (c.stored) {
            prefs().SetInt(PrefKeys::SavedLevel, *c.stored);
            prefs().Save();
        }
        Form form = Sent(c.handed);
        // Must hold before the third entry is indexed below.
        ASSERT_EQ(form.size(), 10u);
        EXPECT_EQ(form[2], (std::pair<std::string, std::string>{"levels", c.sent}));
        EXPECT_EQ(Saved().GetInt(PrefKeys::SavedLevel, -1), c.storedAfter);
    }
}

// An email is stored first, so that sending it in the "emailId" field by mistake would be noticed.
TEST_F(Upload, TheReportSendsTheDeviceIdNotTheEmail) {
    prefs().SetString(PrefKeys::UserEmail, "guest7@paver.test");
    home().UserGamePlayUpdate();
    ASSERT_TRUE(StepUntilIdle());
    EXPECT_EQ(backend.LastForm("/new/gameplay"), (Form{{"emailId", tw.engine().device().UniqueId()}}));
    EXPECT_TRUE(tw.log().Has(eng::LogLevel::Info, "Gameplay Successful"));
}

// One failure carries a JSON body and the other an empty one, and both must end in the plain
// "Failed" line at Info level. The coins are saved beforehand to show that a refused upload leaves
// the file alone.
TEST_F(Upload, FailuresAreLoggedAndNothingElseHappens) {
    backend.Answer("/save/user/data", {500, R"({"Message":"db down","Error":true,"StatusCode":500})"});
    backend.Answer("/new/gameplay", {404, ""});
    prefs().SetInt(PrefKeys::TotalCoins, 70);
    prefs().Save();
    home().UserGamePlayUpdate();
    home().SaveUserData();
    ASSERT_TRUE(StepUntilIdle());
    EXPECT_TRUE(tw.log().Has(eng::LogLevel::Info, "Data saving Failed"));
    EXPECT_TRUE(tw.log().Has(eng::LogLevel::Info, "Gameplay Failed"));
    EXPECT_EQ(Saved().GetInt(PrefKeys::TotalCoins, 0), 70);
    EXPECT_EQ(backend.Count("/save/user/data"), 1); // no retry
    EXPECT_EQ(backend.Count("/new/gameplay"), 1);
}

// Both replies have status 200, so only reading the body can fail. The second is 200,000 braces:
// not valid JSON, as an object needs a quoted key after its opening brace, and deep enough to
// strain a parser that recurses.
TEST_F(Upload, ABodyThatIsNotJsonEndsBothWithAnErrorInTheLog) {
    for (const FakeBackend::Reply& reply :
         {FakeBackend::Reply{200, "<html>ok</html>", "text/html"},
          FakeBackend::Reply{200, std::string(100'000, '{') + std::string(100'000, '}')}}) {
        SCOPED_TRACE(reply.body.substr(0, 16));
        // Cleared for each reply, so the count of two errors below means one per request and not a
        // running total.
        tw.log().Clear();
        backend.Answer("/save/user/data", reply);
        backend.Answer("/new/gameplay", reply);
        home().UserGamePlayUpdate();
        home().SaveUserData();
        ASSERT_TRUE(StepUntilIdle());
        int errors = 0;
        for (const eng::LogLine& line : tw.log().Lines()) {
            errors += line.level == eng::LogLevel::Error ? 1 : 0;
        }
        EXPECT_EQ(errors, 2);
        // The cut-off text covers both "Data saved successfully" and "Data saving Failed"; the
        // next two checks do the same for the report. A body that can't be read counts as neither
        // success nor failure.
        EXPECT_FALSE(tw.log().Contains("Data sav"));
        EXPECT_FALSE(tw.log().Contains("Gameplay S"));
        EXPECT_FALSE(tw.log().Contains("Gameplay F"));
    }
}

// Both requests have to be started before OnLevelFailed returns, since the reload then replaces
// the scene that asked for them. The spawn count proves the start, and the backend's counts prove
// that each arrived exactly once.
TEST_F(Upload, LeavingAFinishedLevelSendsTheReportAndTheUploadBeforeTheReload) {
    ASSERT_TRUE(tw.world().LoadSceneNow(content::kSampleGameScene));
    tw.Step(3);
    ASSERT_TRUE(LevelManager::Instance);
    const std::size_t before = tw.engine().SpawnedCount();
    LevelManager::Instance->OnLevelFailed();           // the fail popup's retry
    EXPECT_EQ(tw.engine().SpawnedCount(), before + 2); // both started inside the call
    EXPECT_EQ(tw.world().ActiveScene()->name, "SampleGameScene");
    ASSERT_TRUE(StepUntilIdle());
    EXPECT_EQ(backend.Count("/new/gameplay"), 1);
    EXPECT_EQ(backend.Count("/save/user/data"), 1);
    EXPECT_TRUE(LevelManager::Instance);
}

// Closing the shop uploads without looking for a purchase, but it doesn't count as a played game,
// so no report goes out.
TEST_F(Upload, ClosingTheShopUploadsEvenWhenNothingWasBought) {
    home().OpenShop();
    tw.Step(2);
    ASSERT_TRUE(ShopManager::instance);
    ShopManager::instance->CloseShopScene();
    ASSERT_TRUE(StepUntilIdle());
    EXPECT_EQ(backend.Count("/save/user/data"), 1);
    EXPECT_EQ(backend.Count("/new/gameplay"), 0);
}

// Plays the same exit against a real server process, then reads the account back to see what was
// kept. It builds its own world because the fixture's scripted backend would stand in the way.
TEST(UploadToPaverServer, AFinishedLevelIsCountedAndItsProgressKeptOnTheServer) {
    // Declared before the server so that it is destroyed after it: the database file lies in this
    // directory.
    ScratchDir dir;
    ServerProcess server(dir.File("accounts.db"));
    ASSERT_TRUE(server.Started()) << server.Output();
    HomeWorld w;
    w.PointAt("http://127.0.0.1:" + std::to_string(server.Port()));
    w.LaunchHome();
    const std::string email = w.prefs().GetString(PrefKeys::UserEmail, "");
    // Here the registration has to succeed, because the upload and the final comparison both
    // depend on the account's email.
    ASSERT_FALSE(email.empty());

    ASSERT_TRUE(w.tw.world().LoadSceneNow(content::kSampleGameScene));
    w.tw.Step(3);
    w.prefs().SetInt(PrefKeys::SavedLevel, 3);
    w.prefs().SetInt(PrefKeys::TotalCoins, 45);
    LevelManager::Instance->OnLevelFailed();
    ASSERT_TRUE(w.StepUntilIdle());
    EXPECT_TRUE(w.tw.log().Has("Gameplay Successful"));
    EXPECT_TRUE(w.tw.log().Has("Data saved successfully [hidden]"));
    EXPECT_FALSE(w.tw.log().Contains(email));

    // Registering the same device again is how the test reads the server's record: it returns the
    // existing account, which the email comparison confirms.
    eng::HttpForm again;
    again.AddField("mobile_id", w.home().deviceID);
    again.AddField("device_name", w.home().deviceName);
    again.AddField("os_version", w.home().deviceOsVersion);
    again.AddField("os_system", "android");
    ApiCall call = ApiCall::Run(
        w.tw,
        CorvelClient::HttpApi::Post(CorvelClient::HttpApiUri::apiUrl + "/user/create/guest", again, true));
    ASSERT_TRUE(call.response && call.response->IsSuccess);
    // Taken by value, so the checks below don't depend on the parsed model staying alive.
    const User user = *UserModel::Parse(call.response->Text)->data->user;
    EXPECT_EQ(user.email, email);
    // One finished level gives one count; neither registration adds to it.
    EXPECT_EQ(user.total_game_played, "1");
    EXPECT_EQ(user.levels, "3");
    EXPECT_EQ(user.coins, "45");
}

} // namespace
} // namespace hometest
