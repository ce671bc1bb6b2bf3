// The client and records against the real paver-server: the three requests as the game sends them.
#include "ApiCall.h"

#include "Scripts/UserModel.h"
#include "tests/server/ScratchDir.h"
#include "tests/server/ServerProcess.h"

#include <gtest/gtest.h>

using CorvelClient::HttpApi;
using eng::HttpForm;

namespace {

// Each test gets its own world, scratch folder and server process with a database in that folder,
// so accounts made by one test do not show up in another.
class AgainstPaverServer : public ::testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body, so no request goes to a server that did
    // not start. The server's output is printed with the failure.
    void SetUp() override { ASSERT_TRUE(server.Started()) << server.Output(); }
    std::string Api(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(server.Port()) + "/api" + path;
    }
    // Sends the guest registration that the tests start from. Calling it again with the same
    // deviceId reads the stored account back, which is how saved values are checked.
    ApiCall Register(const std::string& deviceId) {
        HttpForm form;
        form.AddField("mobile_id", deviceId);
        form.AddField("device_name", "Pixel 8");
        form.AddField("os_version", "Android 14");
        form.AddField("os_system", "android");
        return ApiCall::Run(world, HttpApi::Post(Api("/user/create/guest"), form, true));
    }

    eng::testkit::TestWorld world;
    ScratchDir dir;
    // Declared after dir because its initializer uses dir. Members are destroyed in reverse order,
    // so the server goes before the folder that holds its database.
    ServerProcess server{dir.File("accounts.db")};
};

TEST_F(AgainstPaverServer, ARegistrationReplyReadsIntoAUserModelWithItsUser) {
    // The two escaped bytes are the UTF-8 form of one accented letter. Getting them back unchanged
    // in mobile_id shows that the form encoding, the server and the JSON reader all keep non-ASCII
    // text.
    ApiCall call = Register("device-\xC3\xA9");
    ASSERT_TRUE(call.response) << "the call failed";
    EXPECT_TRUE(call.response->IsSuccess);
    ASSERT_TRUE(call.response->Api);
    EXPECT_EQ(call.response->Api->StatusCode, 200); // from "statusCode", letter case aside
    EXPECT_EQ(call.response->Api->version, PAVER_EXPECTED_GAME_VERSION);

    // Parses the same body a second time, now as the full record; the Api part above covers only
    // the common fields.
    std::optional<UserModel> model = UserModel::Parse(call.response->Text);
    ASSERT_TRUE(model && model->data && model->data->user);
    const User& user = *model->data->user;
    EXPECT_EQ(model->version, PAVER_EXPECTED_GAME_VERSION);
    EXPECT_EQ(user.mobile_id, "device-\xC3\xA9");
    ASSERT_TRUE(user.email);
    EXPECT_NE(user.email->find("@"), std::string::npos);
    EXPECT_FALSE(world.log().Contains(*user.email)) << "the account's credential reached the log";
    EXPECT_EQ(user.levels, "0");
    // A default DateTime is what an absent key leaves, so a later value proves that the date was
    // sent and read.
    EXPECT_GT(user.created_at, eng::DateTime{});
}

TEST_F(AgainstPaverServer, AnUploadAndAGameplayReportComeBackInTheNextRegistration) {
    // The server chooses the email at registration, and the upload below must name the account by
    // it.
    std::string email = *UserModel::Parse(Register("device-1").response->Text)->data->user->email;

    HttpForm upload;
    for (auto [name, value] : std::vector<std::pair<const char*, const char*>>{{"emailId", email.c_str()},
                                                                               {"scores", "0"},
                                                                               {"levels", "7"},
                                                                               {"coins", "250"},
                                                                               {"lives", "3"},
                                                                               {"shuffle_tokens", "2"},
                                                                               {"slowdown_tokens", "1"},
                                                                               {"unlimited_lives", "0"},
                                                                               {"car_data", "6"},
                                                                               {"world_data", "2"}}) {
        upload.AddField(name, value);
    }
    ApiCall saved = ApiCall::Run(world, HttpApi::Post(Api("/save/user/data"), upload, true));
    ASSERT_TRUE(saved.response);
    EXPECT_TRUE(saved.response->IsSuccess);

    // Here emailId carries the device id, where the upload carried the account's email. The last
    // read shows that both requests reached the same account.
    HttpForm gameplay;
    gameplay.AddField("emailId", "device-1");
    ApiCall played = ApiCall::Run(world, HttpApi::Post(Api("/new/gameplay"), gameplay, true));
    ASSERT_TRUE(played.response);
    EXPECT_TRUE(played.response->IsSuccess);

    // The second registration must return the existing account: the email is unchanged, the
    // uploaded values are there and one game is counted.
    const User user = *UserModel::Parse(Register("device-1").response->Text)->data->user;
    EXPECT_EQ(user.email, email);
    EXPECT_EQ(user.levels, "7");
    EXPECT_EQ(user.coins, "250");
    EXPECT_EQ(user.car_data, "6");
    EXPECT_EQ(user.total_game_played, "1");
}

TEST_F(AgainstPaverServer, ARefusedUploadIsAFailureWithTheServersErrorRecord) {
    HttpForm upload;
    // The empty emailId names no account, which is what makes the server refuse. The client must
    // then report a failure and still parse the body into Error.
    upload.AddField("emailId", "");
    upload.AddField("levels", "1");
    ApiCall call = ApiCall::Run(world, HttpApi::Post(Api("/save/user/data"), upload, true));
    ASSERT_TRUE(call.response) << "the call failed";
    EXPECT_FALSE(call.response->IsSuccess);
    ASSERT_TRUE(call.response->Error);
    EXPECT_EQ(call.response->Error->StatusCode, 400);
    EXPECT_TRUE(call.response->Error->Error);
}

} // namespace
