// The guest-account API as the game meets it: the real paver-server on a loopback port.
#include "ApiClient.h"
#include "DbPeek.h"
#include "ScratchDir.h"
#include "ServerProcess.h"

#include <gtest/gtest.h>

#include <regex>
#include <thread>

namespace {

// Sends registrations, uploads and gameplay reports to a server started afresh for each test, and
// checks both the JSON reply and what is left in the database. Registration doubles as the way to
// read an account: RegisteredUser and EmailOf call it again for a known device, and the e-mail it
// returns is the key an upload needs. Most refusal tests take a dump of the users table first and
// compare it afterwards, so a request that is answered with an error but still writes something
// fails the test.
const Fields kProgress = {{"scores", "0"},
                          {"levels", "42"},
                          {"coins", "5"},
                          {"lives", "3"},
                          {"shuffle_tokens", "2147483647"},
                          {"slowdown_tokens", "0"},
                          {"unlimited_lives", "1"},
                          {"car_data", "6"},
                          {"world_data", "010"}};

// The malformed-number and missing-field tests run once for each name here, so a field left out of
// this list goes untested. total_game_played is absent because gameplay reports raise it and
// uploads do not carry it.
const std::vector<std::string> kNumberFields = {"scores",          "levels",         "coins",
                                                "lives",           "shuffle_tokens", "slowdown_tokens",
                                                "unlimited_lives", "car_data",       "world_data"};

// Error records spell their keys "Error", "StatusCode" and "Message", while a successful
// registration has "error" and "statusCode". The two shapes are not interchangeable.
void ExpectErrorRecord(const ApiReply& reply, int status) {
    EXPECT_EQ(reply.status, status) << reply.raw;
    // Indexing JSON that is not an object throws, so this check has to come first. A failed ASSERT
    // leaves only this helper; the calling test goes on.
    ASSERT_TRUE(reply.isJson && reply.json.is_object()) << reply.raw;
    EXPECT_TRUE(reply.json["Message"].is_string() && !reply.json["Message"].get<std::string>().empty())
        << reply.raw;
    EXPECT_EQ(reply.json["Error"], true) << reply.raw;
    EXPECT_EQ(reply.json["StatusCode"], status) << reply.raw;
    EXPECT_EQ(reply.json["version"], PAVER_EXPECTED_GAME_VERSION) << reply.raw;
}

class GuestApi : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running against a server that never came up.
    void SetUp() override { ASSERT_TRUE(server.Started()) << server.Output(); }

    // Creates the account if the device is new and otherwise returns the stored one, so the first
    // call for a device adds a row. A reply that is not JSON gives a null value instead of an
    // exception.
    nlohmann::json RegisteredUser(const std::string& mobileId) {
        ApiReply reply = api.Register(mobileId);
        EXPECT_EQ(reply.status, 200) << reply.raw;
        return reply.isJson ? reply.json["data"]["user"] : nlohmann::json();
    }
    std::string EmailOf(const std::string& mobileId) {
        return RegisteredUser(mobileId)["email"].get<std::string>();
    }

    // These four are built from top to bottom and destroyed in reverse. The directory must exist
    // before the server opens a file in it, and the client needs the server's port. On the way out
    // the client goes first and the directory last.
    ScratchDir dir;
    std::string db = dir.File("accounts.db");
    ServerProcess server{db};
    ApiClient api{server.Port()};
};

TEST_F(GuestApi, RegistrationAnswersAUserModelWithTheAccount) {
    ApiReply reply = api.Register("device-1", "Pixel 8", "Android 14");
    ASSERT_EQ(reply.status, 200) << reply.raw;
    ASSERT_TRUE(reply.json.is_object());
    EXPECT_EQ(reply.json["error"], false);
    EXPECT_EQ(reply.json["statusCode"], 200);
    EXPECT_EQ(reply.json["version"], PAVER_EXPECTED_GAME_VERSION);

    const nlohmann::json& user = reply.json["data"]["user"];
    EXPECT_TRUE(user["id"].is_number_integer());
    EXPECT_EQ(user["mobile_id"], "device-1");
    // regex_match requires the whole text to fit, so extra characters at either end fail. The
    // .invalid top-level domain is reserved and never resolves, so no mail can be delivered to
    // such an address.
    EXPECT_TRUE(std::regex_match(user["email"].get<std::string>(),
                                 std::regex("[0-9a-f]{32}@guest\\.paver\\.invalid")))
        << user["email"];
    // A new account has nothing to merge: every progress number is the text "0".
    for (const char* key : {"scores", "levels", "coins", "lives", "shuffle_tokens", "slowdown_tokens",
                            "unlimited_lives", "car_data", "world_data", "total_game_played"}) {
        EXPECT_EQ(user[key], "0") << key;
    }
    // Exactly three digits of milliseconds and a literal Z are required, so a time with no
    // fraction or with an offset such as +01:00 fails.
    std::regex isoTime("\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}\\.\\d{3}Z");
    EXPECT_TRUE(std::regex_match(user["created_at"].get<std::string>(), isoTime)) << user["created_at"];
    EXPECT_TRUE(std::regex_match(user["updated_at"].get<std::string>(), isoTime)) << user["updated_at"];
}

TEST_F(GuestApi, OneDeviceRegisteredTwiceHasOneAccount) {
    nlohmann::json first = RegisteredUser("device-1");
    nlohmann::json second = RegisteredUser("device-1");
    EXPECT_EQ(first["email"], second["email"]);
    EXPECT_EQ(first["id"], second["id"]);
    EXPECT_EQ(DbPeek::CountUsers(db), 1);

    nlohmann::json other = RegisteredUser("device-2");
    EXPECT_NE(other["email"], first["email"]);
    EXPECT_EQ(DbPeek::CountUsers(db), 2);
}

TEST_F(GuestApi, SimultaneousFirstLaunchesOfOneDeviceCreateOneAccount) {
    // Each thread writes only its own element and the vector keeps its size, so no lock is needed.
    // A registration that fails leaves its element empty.
    std::vector<std::string> emails(16);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < emails.size(); ++i) {
        threads.emplace_back([&, i] {
            // A client per thread lets the registrations overlap at the server, which is the race
            // under test.
            ApiClient own(server.Port());
            ApiReply reply = own.Register("same-device");
            if (reply.status == 200) {
                emails[i] = reply.json["data"]["user"]["email"];
            }
        });
    }
    for (auto& t : threads) {
        t.join();
    }
    for (const std::string& email : emails) {
        EXPECT_EQ(email, emails[0]);
    }
    // If all sixteen registrations had failed, the texts would all be empty and equal, and the
    // loop above would pass.
    EXPECT_FALSE(emails[0].empty());
    EXPECT_EQ(DbPeek::CountUsers(db), 1);
}

TEST_F(GuestApi, RegistrationReturnsTheLastUploadedProgress) {
    std::string email = EmailOf("device-1");
    // The second account exists before the upload, so the check of its coins further down shows
    // that the upload reached only the account it named.
    EmailOf("device-2");

    ApiReply upload = api.Upload(email, kProgress);
    ASSERT_EQ(upload.status, 200) << upload.raw;
    EXPECT_TRUE(upload.json.is_object());

    nlohmann::json user = RegisteredUser("device-1");
    // The world_data text "010" is accepted and must come back as "10", while "2147483647", the
    // largest 32-bit signed value, comes back unchanged.
    for (const auto& [name, value] : kProgress) {
        // Numbers come back as canonical decimal text.
        EXPECT_EQ(user[name], std::to_string(std::stoll(value))) << name;
    }
    EXPECT_EQ(RegisteredUser("device-2")["coins"], "0");

    // A later upload replaces the progress, even with lower numbers.
    ASSERT_EQ(api.Upload(email, {{"levels", "3"}, {"coins", "7"}}).status, 200);
    user = RegisteredUser("device-1");
    EXPECT_EQ(user["levels"], "3");
    EXPECT_EQ(user["coins"], "7");
    // The second upload names only levels and coins, yet car_data drops from 6 to 0: the stored
    // set is replaced as a whole, with nothing carried over from the upload before.
    EXPECT_EQ(user["car_data"], "0");
}

TEST_F(GuestApi, GameplayReportsCountGamesOfTheDeviceNamedInEmailId) {
    std::string email = EmailOf("device-1");
    EmailOf("device-2");
    // The reply carries the count after the report is added, as text: "1", "2", then "3".
    for (int i = 1; i <= 3; ++i) {
        ApiReply reply = api.Gameplay("device-1");
        ASSERT_EQ(reply.status, 200) << reply.raw;
        EXPECT_EQ(reply.json["data"]["total_game_played"], std::to_string(i));
    }
    EXPECT_EQ(RegisteredUser("device-1")["total_game_played"], "3");
    EXPECT_EQ(RegisteredUser("device-2")["total_game_played"], "0");
    // The report names the account by device id; the e-mail is no device id.
    ExpectErrorRecord(api.Gameplay(email), 404);
}

TEST_F(GuestApi, SqlMetacharactersAreStoredAndReturnedAsPlainText) {
    // The quoted fragments would change a statement built by joining text, and % and _ are
    // wildcards in a LIKE pattern. The last entry mixes multi-byte UTF-8 with +, & and =, which
    // have meanings of their own in a form body, so it also tests the encoding both ways.
    const std::vector<std::string> nasty = {
        "'; DROP TABLE users; --",
        "' OR '1'='1",
        "\" OR \"\"=\"",
        "Robert'); DELETE FROM users WHERE ('1'='1",
        "%",
        "_",
        "\\",
        "/* comment",
        "\xC3\xBC\xF0\x9F\x98\x80 spaced + plus & amp = eq",
    };
    for (const std::string& text : nasty) {
        SCOPED_TRACE(text);
        ApiReply reply =
            api.Post("/api/user/create/guest",
                     {{"mobile_id", text}, {"device_name", text}, {"os_version", text}, {"os_system", text}});
        ASSERT_EQ(reply.status, 200) << reply.raw;
        const nlohmann::json& user = reply.json["data"]["user"];
        EXPECT_EQ(user["mobile_id"], text);
        EXPECT_EQ(user["device_name"], text);
        EXPECT_EQ(user["os_version"], text);
        EXPECT_EQ(user["os_system"], text);
        // Finding the account again matches the text exactly, not as a pattern.
        EXPECT_EQ(RegisteredUser(text)["email"], user["email"]);
        ASSERT_EQ(api.Gameplay(text).status, 200);
        EXPECT_EQ(RegisteredUser(text)["total_game_played"], "1");
    }
    // Nine texts must give nine accounts. If the lookup treated the id as a LIKE pattern,
    // registering "%" would find an account stored earlier and the count would fall short.
    EXPECT_EQ(DbPeek::CountUsers(db), static_cast<int>(nasty.size()));

    std::string before = DbPeek::Dump(db);
    // These texts are now known device ids, but none is an e-mail, and an upload finds its account
    // by e-mail. A 404 for each shows that the two keys are not mixed up.
    for (const std::string& text : nasty) {
        ExpectErrorRecord(api.Upload(text), 404);
    }
    ExpectErrorRecord(api.Upload("x' OR '1'='1"), 404);
    EXPECT_EQ(DbPeek::Dump(db), before);
}

TEST_F(GuestApi, MalformedNumbersAreRefusedAndChangeNothing) {
    std::string email = EmailOf("device-1");
    // Stored values other than zero make the later comparison meaningful: a refused upload that
    // still reset the progress would change the dump.
    ASSERT_EQ(api.Upload(email, kProgress).status, 200);
    std::string before = DbPeek::Dump(db);

    // 2147483648 and -2147483649 lie one step outside the 32-bit signed range. "00000000001" is
    // refused although its value is 1, while kProgress has "010" accepted, so a leading zero alone
    // is not the reason.
    std::vector<std::string> malformed = {
        "",           "abc",         "1.5",         " 1",          "1 ",
        "+1",         "0x10",        "1e3",         "--1",         "-",
        "2147483648", "-2147483649", "99999999999", "00000000001", "\xD9\xA1" /* an Arabic-Indic one */,
    };
    // Counts and ownership masks are never negative: -1 in car_data would own every car.
    malformed.insert(malformed.end(), {"-1", "-0", "-5", "-2147483648"});
    // SQL text in a number field is refused like any other non-number.
    malformed.insert(malformed.end(), {"1; DROP TABLE users", "1 OR 1=1", "0)--"});
    // Every field meets every value, 9 times 22 or 198 uploads, so a single field that skips the
    // check shows up. The trace names the pair that failed.
    for (const std::string& field : kNumberFields) {
        for (const std::string& value : malformed) {
            SCOPED_TRACE(field + "=" + value);
            ExpectErrorRecord(api.Upload(email, {{field, value}}), 400);
        }
    }
    EXPECT_EQ(DbPeek::Dump(db), before);
}

TEST_F(GuestApi, ControlCharactersInIdsAndDeviceTextsAreRefusedAndChangeNothing) {
    std::string email = EmailOf("device-1");
    std::string before = DbPeek::Dump(db);
    // The two texts with a NUL are built with an explicit length. Made from the bare literal,
    // "nul\0inside" would end at the NUL and become plain "nul", which has no control character
    // left to refuse.
    const std::vector<std::string> controls = {
        std::string(1, '\0'), std::string("nul\0inside", 10), "\r\n", "tab\there", "bell\a", "del\x7F",
        "esc\x1B[2J"};
    for (const std::string& text : controls) {
        // The text is percent-encoded for the trace, since raw control characters would garble the
        // test output.
        SCOPED_TRACE(ApiClient::Encode({{"v", text}}));
        for (const char* field : {"mobile_id", "device_name", "os_version", "os_system"}) {
            // Each request starts from four valid fields and spoils one, so the 400 can only be
            // due to that one. device-new is not registered, so a server that stored before
            // checking would add a row to the dump.
            Fields fields{{"mobile_id", "device-new"}, {"device_name", "Pixel"}, {"os_version", "14"}};
            fields.emplace_back("os_system", "android");
            for (auto& [name, value] : fields) {
                if (name == field) {
                    value = text;
                }
            }
            ExpectErrorRecord(api.Post("/api/user/create/guest", fields), 400);
        }
        // The bad text is added to an id that exists. A server that cut the value at a NUL would
        // find the account and answer 200 instead of 400.
        ExpectErrorRecord(api.Upload(email + text), 400);
        ExpectErrorRecord(api.Gameplay("device-1" + text), 400);
    }
    EXPECT_EQ(DbPeek::Dump(db), before);
}

TEST_F(GuestApi, MissingFieldsAreRefusedAndChangeNothing) {
    std::string email = EmailOf("device-1");
    std::string before = DbPeek::Dump(db);
    for (const std::string& missing : kNumberFields) {
        // Starts from a complete upload and takes out one field, so each number field is shown to
        // be required by itself.
        Fields fields = ApiClient::UploadFields(email, {});
        std::erase_if(fields, [&](const auto& f) { return f.first == missing; });
        ExpectErrorRecord(api.Post("/api/save/user/data", fields), 400);
    }
    ExpectErrorRecord(api.Post("/api/save/user/data", {{"coins", "5"}}), 400);
    ExpectErrorRecord(api.Post("/api/new/gameplay", {}), 400);
    ExpectErrorRecord(api.Post("/api/user/create/guest", {{"device_name", "Pixel"}}), 400);
    // An empty mobile_id counts as missing and gives 400. An empty account key in an upload or
    // gameplay report gives 404 instead, as the unknown-account test shows.
    ExpectErrorRecord(api.Post("/api/user/create/guest", {{"mobile_id", ""}}), 400);
    EXPECT_EQ(DbPeek::Dump(db), before);
}

TEST_F(GuestApi, OversizedRequestsAreRefusedAndChangeNothing) {
    std::string email = EmailOf("device-1");
    std::string before = DbPeek::Dump(db);

    // A declared body of 8193 bytes is already refused in HostileClientTest, so 9000 characters of
    // padding go over the limit by themselves.
    std::string huge(9000, 'a');
    ExpectErrorRecord(api.Register("device-big", huge), 413);
    ExpectErrorRecord(api.Upload(email, {{"coins", "1"}, {"scores", "0&pad=" + huge}}), 413);

    // A body sent in chunks with no declared length meets the same limit.
    httplib::Client chunked("127.0.0.1", server.Port());
    auto result = chunked.Post(
        "/api/user/create/guest",
        [&](size_t offset, httplib::DataSink& sink) {
            // httplib calls this repeatedly with the number of bytes written so far. The first
            // call writes 37 bytes of form text plus 4000 of padding, and later calls add 4000
            // each: 4037, 8037, 12037, 16037, 20037. The next call ends the body, if the server
            // has let it get that far.
            if (offset == 0) {
                std::string start = "mobile_id=device-chunked&device_name=";
                sink.write(start.data(), start.size());
            }
            if (offset < 20000) {
                sink.write(huge.data(), 4000);
            } else {
                sink.done();
            }
            return true;
        },
        "application/x-www-form-urlencoded");
    // An empty result means the exchange broke off. The refusal has to arrive as a readable reply,
    // even though the client may still be sending.
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 413);

    // A single field over its own limit, in a small body.
    ExpectErrorRecord(api.Register("device-long", std::string(257, 'n')), 400);
    ExpectErrorRecord(api.Register(std::string(257, 'm')), 400);
    EXPECT_EQ(DbPeek::Dump(db), before);

    // The connection is still in step: the next request on it is answered normally.
    EXPECT_EQ(api.Register("device-1").status, 200);
    // 256 characters are still accepted, while 257 were refused above, so this pins the exact edge
    // of the limit.
    EXPECT_EQ(api.Register("device-1", std::string(256, 'n')).status, 200);
}

TEST_F(GuestApi, UnknownAccountsAreRefusedWithoutCreatingOne) {
    std::string email = EmailOf("device-1");
    std::string before = DbPeek::Dump(db);
    // The progress sent here is valid, so the 404 is due to the account alone.
    ExpectErrorRecord(api.Upload("nobody@guest.paver.invalid", kProgress), 404);
    ExpectErrorRecord(api.Upload("", kProgress), 404);
    // The trailing space must not be trimmed away, or the upload would reach the real account. A
    // space is no control character, so the answer is 404 and not 400.
    ExpectErrorRecord(api.Upload(email + " ", kProgress), 404);
    ExpectErrorRecord(api.Gameplay("unknown-device"), 404);
    ExpectErrorRecord(api.Gameplay(""), 404);
    EXPECT_EQ(DbPeek::Dump(db), before);
}

TEST_F(GuestApi, EveryRefusalIsAJsonErrorRecord) {
    struct Case {
        const char* what;
        std::function<ApiReply(ApiClient&)> send;
        int status;
        // Left null, the wording of the message is not compared; ExpectErrorRecord still requires
        // it to be a text that is not empty.
        const char* message = nullptr;
    };
    const std::vector<Case> cases = {
        {"unknown path", [](ApiClient& a) { return a.Post("/api/nothing/here", {}); }, 404},
        {"outside the api", [](ApiClient& a) { return a.Get("/"); }, 404},
        {"GET on a POST path", [](ApiClient& a) { return a.Get("/api/user/create/guest"); }, 405},
        {"JSON body",
         [](ApiClient& a) {
             return a.PostRaw("/api/user/create/guest", R"({"mobile_id":"x"})", "application/json");
         },
         415},
        {"broken escape", [](ApiClient& a) { return a.PostRaw("/api/user/create/guest", "mobile_id=%zz"); },
         400},
        {"cut escape", [](ApiClient& a) { return a.PostRaw("/api/user/create/guest", "mobile_id=a%4"); },
         400},
        {"not UTF-8", [](ApiClient& a) { return a.PostRaw("/api/user/create/guest", "mobile_id=%FF"); }, 400},
        {"overlong UTF-8",
         [](ApiClient& a) { return a.PostRaw("/api/user/create/guest", "mobile_id=%C0%AF"); }, 400},
        {"field twice",
         [](ApiClient& a) { return a.PostRaw("/api/user/create/guest", "mobile_id=a&mobile_id=b"); }, 400},
        {"field twice, encoded apart, with a thousand others between",
         [](ApiClient& a) {
             // The thousand short fields bring the body to 4915 bytes, small enough not to be
             // refused for its size. %5F decodes to an underscore, so the two names are equal only
             // after decoding, and the duplicate must be found by the decoded name.
             std::string body = "mobile_id=a";
             for (int i = 0; i < 1000; ++i) {
                 body += "&f" + std::to_string(i);
             }
             return a.PostRaw("/api/user/create/guest", body + "&mobile%5Fid=b");
         },
         400, "Field sent twice: mobile_id"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ApiReply reply = c.send(api);
        ExpectErrorRecord(reply, c.status);
        if (c.message) {
            EXPECT_EQ(reply.json["Message"], c.message) << reply.raw;
        }
    }
    // No account was registered beforehand, so a single row here would mean that one of the
    // refused requests had created it.
    EXPECT_EQ(DbPeek::CountUsers(db), 0);
}

} // namespace
