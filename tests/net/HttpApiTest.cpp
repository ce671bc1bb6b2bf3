// The game's backend calls: results, records, failures and logging, awaited across frames.
#include "ApiCall.h"
#include "RawTcpServer.h"
#include "TestHttpServer.h"

#include "Scripts/ApiManager/HttpApiUri.h"
#include "engine/net/HttpClient.h"
#include "engine/net/JsonReadError.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <future>

using CorvelClient::ApiResponse;
using CorvelClient::HttpApi;
using CorvelClient::HttpApiUri;
using eng::HttpForm;
using namespace std::chrono_literals;

namespace {

// Routes are registered first, then the server is started, then calls run by stepping the world.
// As members are destroyed in reverse order, the server goes before the world.
class HttpApiCalls : public ::testing::Test {
protected:
    /// A route that answers with this status, body and content type.
    void Answer(const std::string& path, int status, std::string body,
                std::string type = "application/json") {
        // The captures are copies, because the handler runs long after this helper's parameters
        // are gone. The same answer is given to POST and GET, so a test may use either call on the
        // path.
        server.routes().Post(path, [=](const httplib::Request&, httplib::Response& res) {
            res.status = status;
            res.set_content(body, type);
        });
        server.routes().Get(path, [=](const httplib::Request&, httplib::Response& res) {
            res.status = status;
            res.set_content(body, type);
        });
    }
    // Blocks the test until the call is done or ApiCall's default limit of ten seconds is over. In
    // the second case both response and failure are empty, which is why the tests assert the
    // response before reading it.
    ApiCall Post(const std::string& path, HttpForm form = {}) {
        return ApiCall::Run(world, HttpApi::Post(server.Url(path), std::move(form), true));
    }
    // An awaited call ends with either a response or an exception, so the response must be empty
    // here. A failed ASSERT leaves this helper but not the test that called it.
    static void ExpectFailedWithJsonError(const ApiCall& call) {
        ASSERT_TRUE(call.done);
        EXPECT_FALSE(call.response);
        ASSERT_TRUE(call.failure);
        EXPECT_THROW(std::rethrow_exception(call.failure), eng::JsonReadError);
    }

    eng::testkit::TestWorld world;
    TestHttpServer server;
};

TEST_F(HttpApiCalls, SuccessIsAStatusFrom200To299) {
    // Covers both edges of the range: 200 and 299 succeed, 300 does not. The lower neighbour, 199,
    // has its own test because it is an interim status and needs a server that sends raw bytes.
    const std::vector<std::pair<int, bool>> cases = {{200, true},  {201, true},  {299, true}, {300, false},
                                                     {400, false}, {404, false}, {503, false}};
    for (auto [status, success] : cases) {
        // The status is repeated inside the body, so status 404 answers on /s404 with the Message
        // "m404". A reply matched to the wrong call would show up in the message check.
        Answer("/s" + std::to_string(status), status,
               R"({"Message":"m)" + std::to_string(status) + R"(","Error":false,"StatusCode":)" +
                   std::to_string(status) + R"(,"version":"1"})");
    }
    server.Start();
    for (auto [status, success] : cases) {
        SCOPED_TRACE(status);
        ApiCall call = Post("/s" + std::to_string(status));
        ASSERT_TRUE(call.response) << "the call failed";
        EXPECT_EQ(call.response->IsSuccess, success);
        ASSERT_TRUE(call.response->Api);
        // Appended rather than "m" + ...: GCC 12's -Wrestrict misfires on that form in Release.
        EXPECT_EQ(call.response->Api->Message, std::string("m").append(std::to_string(status)));
        // The error record is kept for failures only.
        EXPECT_EQ(call.response->Error.has_value(), !success);
    }
}

TEST_F(HttpApiCalls, An199ReplyIsAFailure) {
    RawTcpServer odd("HTTP/1.1 199 Odd\r\nContent-Length: 2\r\n\r\n{}");
    // The total limit of 300 ms bounds the wait in case the client goes on expecting a final reply
    // after the interim one.
    world.engine().Service<eng::HttpClient>().SetLimits({2s, 300ms});
    ApiCall call = ApiCall::Run(world, HttpApi::Post(odd.Url("/"), {}, true));
    ASSERT_TRUE(call.response);
    EXPECT_FALSE(call.response->IsSuccess);
}

TEST_F(HttpApiCalls, ASuccessWithAnEmptyBodyHasNoRecords) {
    // An empty body is not treated as broken JSON: the call completes with a response instead of
    // raising a JsonReadError, and the records stay empty.
    Answer("/empty", 200, "", "text/plain");
    server.Start();
    ApiCall call = Post("/empty");
    ASSERT_TRUE(call.response);
    EXPECT_TRUE(call.response->IsSuccess);
    EXPECT_EQ(call.response->Text, "");
    EXPECT_FALSE(call.response->Api);
    EXPECT_FALSE(call.response->Error);
}

TEST_F(HttpApiCalls, AFailureWithAJsonErrorRecordKeepsIt) {
    Answer("/refused", 404,
           R"({"Message":"Unknown account","Error":true,"StatusCode":404,"version":"0.1.0"})");
    Answer("/refused-empty", 500, "", "text/plain");
    server.Start();
    ApiCall call = Post("/refused");
    ASSERT_TRUE(call.response) << "the call failed";
    EXPECT_FALSE(call.response->IsSuccess);
    ASSERT_TRUE(call.response->Error);
    EXPECT_EQ(call.response->Error->Message, "Unknown account");
    EXPECT_TRUE(call.response->Error->Error);
    EXPECT_EQ(call.response->Error->StatusCode, 404);
    EXPECT_EQ(call.response->Error->version, "0.1.0");
    // A readable failure fills both records from the same body, whereas a success fills Api alone.
    ASSERT_TRUE(call.response->Api);
    EXPECT_EQ(call.response->Api->Message, "Unknown account");

    // Without a body there is nothing to build an error record from, so the failure shows in
    // IsSuccess alone.
    ApiCall empty = Post("/refused-empty");
    ASSERT_TRUE(empty.response);
    EXPECT_FALSE(empty.response->IsSuccess);
    EXPECT_FALSE(empty.response->Error);
    EXPECT_FALSE(empty.response->Api);
}

TEST_F(HttpApiCalls, AnHtmlPageFailsTheCallWhateverItsStatus) {
    Answer("/html200", 200, "<html><body>hello</body></html>", "text/html");
    Answer("/html502", 502, "<html><body>Bad Gateway</body></html>", "text/html");
    // Cut off inside a string, this body fails although its status and content type are both fine.
    // The outcome depends on whether the body can be read, not on how it is labelled.
    Answer("/truncated", 200, R"({"Message":"cut)", "application/json");
    server.Start();
    for (const char* path : {"/html200", "/html502", "/truncated"}) {
        SCOPED_TRACE(path);
        ExpectFailedWithJsonError(Post(path));
    }
}

TEST_F(HttpApiCalls, KeysInOtherLetterCasesAreRead) {
    // The body says 201 while the HTTP status is 200, so the StatusCode check below proves that
    // the value comes from the body.
    Answer("/lower", 200, R"({"message":"hi","statusCode":201,"error":true,"VERSION":"2"})");
    server.Start();
    ApiCall call = Post("/lower");
    ASSERT_TRUE(call.response && call.response->Api);
    EXPECT_EQ(call.response->Api->Message, "hi");
    EXPECT_EQ(call.response->Api->StatusCode, 201);
    EXPECT_TRUE(call.response->Api->Error);
    EXPECT_EQ(call.response->Api->version, "2");
}

TEST_F(HttpApiCalls, NoServerAtAllIsAFailureWithNothingElse) {
    int freePort;
    {
        // The inner scope ends the probe's life and frees its port, which leaves a port number
        // that nothing listens on.
        RawTcpServer probe;
        freePort = probe.Port();
    }
    ApiCall call =
        ApiCall::Run(world, HttpApi::Post("http://127.0.0.1:" + std::to_string(freePort) + "/api", {}, true));
    ASSERT_TRUE(call.response) << "the call failed";
    EXPECT_FALSE(call.response->IsSuccess);
    // A failed connection is reported through the response, with an empty text, and not as an
    // exception. Callers therefore need to handle both ways of failing: a response without
    // success, and a raised JsonReadError.
    EXPECT_EQ(call.response->Text, "");
    EXPECT_FALSE(call.response->Error);
    EXPECT_FALSE(call.response->Api);
}

TEST_F(HttpApiCalls, AServerThatNeverAnswersEndsAtTheTimeLimit) {
    RawTcpServer silent;
    world.engine().Service<eng::HttpClient>().SetLimits({2s, 300ms});
    // The 5 s given here are the test's own patience, far above the client's total limit of 300
    // ms. Finishing inside them shows that the client ended the call.
    ApiCall call = ApiCall::Run(world, HttpApi::Post(silent.Url("/api"), {}, true), 5s);
    ASSERT_TRUE(call.done);
    ASSERT_TRUE(call.response);
    EXPECT_FALSE(call.response->IsSuccess);
    EXPECT_FALSE(call.response->Error);
}

TEST_F(HttpApiCalls, TheCallerGoesOnFrameByFrameUntilTheReplyComes) {
    std::promise<void> answer;
    // A shared future can be copied into the handler, which a plain future cannot.
    auto mayAnswer = answer.get_future().share();
    server.routes().Post("/slow", [mayAnswer](const httplib::Request&, httplib::Response& res) {
        // The wait is bounded so that a test that stops early does not hold the server's thread
        // for good.
        mayAnswer.wait_for(10s);
        res.set_content(R"({"Message":"late"})", "application/json");
    });
    server.Start();
    ApiCall call;
    // The spawned task writes into call by reference, so call must stay alive and in place until
    // it is done.
    ApiCall::Start(world, HttpApi::Post(server.Url("/slow"), {}, true), call);
    // Thirty frames pass while the server holds the reply, so stepping the world cannot depend on
    // the reply being there.
    world.Step(30);
    EXPECT_FALSE(call.done);
    answer.set_value();
    ASSERT_TRUE(call.StepUntilDone(world));
    // The count covers the frames stepped by StepUntilDone, not the thirty before it.
    EXPECT_GT(call.frames, 0);
    ASSERT_TRUE(call.response && call.response->Api);
    EXPECT_EQ(call.response->Api->Message, "late");
}

TEST_F(HttpApiCalls, CallsInFlightTogetherCompleteInAnyOrder) {
    std::promise<void> releaseFirst;
    auto mayAnswerFirst = releaseFirst.get_future().share();
    server.routes().Post("/first", [mayAnswerFirst](const httplib::Request&, httplib::Response& res) {
        mayAnswerFirst.wait_for(10s);
        res.set_content(R"({"Message":"first"})", "application/json");
    });
    Answer("/second", 200, R"({"Message":"second"})");
    server.Start();
    ApiCall first, second;
    ApiCall::Start(world, HttpApi::Post(server.Url("/first"), {}, true), first);
    ApiCall::Start(world, HttpApi::Post(server.Url("/second"), {}, true), second);
    // Both calls live in the same world, so these steps advance the first call too. It stays open
    // because its reply is still held back, not because it was left unstepped.
    ASSERT_TRUE(second.StepUntilDone(world));
    EXPECT_FALSE(first.done);
    releaseFirst.set_value();
    ASSERT_TRUE(first.StepUntilDone(world));
    EXPECT_EQ(first.response->Api->Message, "first");
    EXPECT_EQ(second.response->Api->Message, "second");
}

TEST_F(HttpApiCalls, EveryReplyBodyIsLogged) {
    Answer("/ok", 200, R"({"Message":"logged"})");
    Answer("/bad", 404, R"({"Message":"also logged"})");
    Answer("/none", 200, "", "text/plain");
    // This body holds an e-mail under data.user, with the key spelled "Email". The log must
    // replace the value but keep the rest of the text, including the spelling of the key.
    Answer("/account", 200, R"({"data":{"user":{"Email":"5f3a@guest.paver.invalid","levels":"4"}}})");
    server.Start();
    Post("/ok");
    Post("/bad");
    Post("/none");
    ApiCall account = Post("/account");
    EXPECT_TRUE(world.log().Has(eng::LogLevel::Info, R"({"Message":"logged"})"));
    EXPECT_TRUE(world.log().Has(eng::LogLevel::Info, R"({"Message":"also logged"})"));
    // Has compares a whole line: were it a search within lines, the empty text would match the
    // lines logged above. Contains, used below, does search within lines.
    EXPECT_FALSE(world.log().Has(eng::LogLevel::Info, "")) << "an empty body logs no empty line";
    // The e-mail alone lets anyone overwrite the account, so the log never shows it; the result
    // still carries the body untouched.
    EXPECT_TRUE(
        world.log().Has(eng::LogLevel::Info, R"({"data":{"user":{"Email":"[hidden]","levels":"4"}}})"));
    EXPECT_FALSE(world.log().Contains("5f3a@guest.paver.invalid"));
    ASSERT_TRUE(account.response);
    EXPECT_NE(account.response->Text.find("5f3a@guest.paver.invalid"), std::string::npos);
}

TEST_F(HttpApiCalls, AFailedRequestLogsItsReasonOnce) {
    Answer("/broken", 500, "", "text/plain");
    Answer("/missing", 404, R"({"Message":"Unknown account"})");
    server.routes().Post("/moved", [](const httplib::Request&, httplib::Response& res) {
        // Nothing is registered at /elsewhere, so a client that followed the redirect would end
        // with a 404. The expected reason "302 Found" shows that the redirect itself is taken as
        // the reply.
        res.set_redirect("/elsewhere", 302);
    });
    // The text around the x's takes 14 bytes, so the body is 1048576 + 14 = 1048590 bytes, just
    // over the limit.
    Answer("/huge", 200, R"({"Message":")" + std::string(1u << 20, 'x') + R"("})");
    server.Start();
    int closedPort;
    {
        RawTcpServer probe;
        closedPort = probe.Port();
    }
    // Stays alive through the loop, so its case connects and then times out, unlike the closed
    // port, which refuses the connection.
    RawTcpServer silent;
    struct Case {
        std::string url;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {server.Url("/broken"), "500 Internal Server Error"},
        {server.Url("/missing"), "404 Not Found"},
        {server.Url("/moved"), "302 Found"},
        {server.Url("/huge"), "reply too large: more than 1048576 bytes"},
        {"http://127.0.0.1:" + std::to_string(closedPort) + "/api", "Connection refused"},
        {silent.Url("/api"), "timed out"},
    };
    // The body limit is passed on at its default, which the expected text for /huge gives as
    // 1048576 bytes. The two time limits are shortened for the silent server.
    world.engine().Service<eng::HttpClient>().SetLimits({2s, 300ms, eng::HttpLimits{}.maxBodyBytes});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // Starting each case with an empty log makes the count of one below belong to this
        // request.
        world.log().Clear();
        ApiCall call = ApiCall::Run(world, HttpApi::Post(c.url, {}, true), 5s);
        ASSERT_TRUE(call.response);
        EXPECT_FALSE(call.response->IsSuccess);
        std::vector<std::string> warnings;
        for (const eng::LogLine& line : world.log().Lines()) {
            EXPECT_NE(line.text, "") << "no empty line";
            // Everything above or below Info is collected, so a second report at another level
            // would also break the count. Info lines are left out because a reply body is logged
            // there, as for /missing.
            if (line.level != eng::LogLevel::Info) {
                warnings.push_back(line.text);
            }
        }
        ASSERT_EQ(warnings.size(), 1u);
        // Searching backwards from position 0 can match only at the start, so this checks that the
        // line begins with the request's own URL.
        EXPECT_EQ(warnings[0].rfind("Request to " + c.url + " failed: ", 0), 0u) << warnings[0];
        EXPECT_NE(warnings[0].find(c.reason), std::string::npos) << warnings[0];
    }
}

TEST_F(HttpApiCalls, TheReplyLimitIsOneMebibyte) {
    // The wrapper is 14 bytes long, so 1048576 - 14 = 1048562 x's make a body of exactly 1048576
    // bytes. A reply right at the limit is accepted; the limit is inclusive.
    const std::string wrapper = R"({"Message":""})";
    Answer("/full", 200, R"({"Message":")" + std::string((1u << 20) - wrapper.size(), 'x') + R"("})");
    server.Start();
    ApiCall full = Post("/full");
    ASSERT_TRUE(full.response);
    EXPECT_TRUE(full.response->IsSuccess);
    EXPECT_EQ(full.response->Text.size(), 1u << 20);
}

TEST_F(HttpApiCalls, AReplyNestedTooDeepIsABadReplyAndIsNotLogged) {
    // The first body nests 100,000 levels. The second is a record only a little too deep: two
    // objects, 70 arrays and an inner object make 73 levels against the 64 allowed.
    const std::string deep = std::string(100'000, '[') + std::string(100'000, ']');
    const std::string deepRecord = R"({"data":{"user":)" + std::string(70, '[') + R"({"email":"a@b.test"})" +
                                   std::string(70, ']') + "}}";
    Answer("/deep200", 200, deep);
    Answer("/deep500", 500, deep);
    Answer("/record", 200, deepRecord);
    server.Start();
    for (const char* path : {"/deep200", "/deep500", "/record"}) {
        SCOPED_TRACE(path);
        world.log().Clear();
        ExpectFailedWithJsonError(Post(path));
        // The placeholder is logged even though the call then raises, so the log still shows that
        // a reply came. Its e-mail cannot be hidden in place when the body is not read that deep,
        // hence the whole text is withheld.
        EXPECT_TRUE(
            world.log().Has(eng::LogLevel::Info, "[a reply nested deeper than 64 levels, not shown]"));
        EXPECT_FALSE(world.log().Contains("[[[[")) << "the body itself stays out of the log";
        EXPECT_FALSE(world.log().Contains("a@b.test"));
    }
    EXPECT_EQ(HttpApi::LoggedBody(deepRecord), "[a reply nested deeper than 64 levels, not shown]");
}

TEST_F(HttpApiCalls, HeaderTokenAddsNoHeader) {
    std::vector<httplib::Headers> seen;
    std::mutex mutex;
    server.routes().Post("/h", [&](const httplib::Request& req, httplib::Response& res) {
        // The handler runs on the server's threads, so the vector is guarded while it grows. The
        // test reads it after both calls have ended.
        std::lock_guard lock(mutex);
        seen.push_back(req.headers);
        res.set_content("{}", "application/json");
    });
    server.Start();
    ApiCall::Run(world, HttpApi::Post(server.Url("/h"), {}, true));
    ApiCall::Run(world, HttpApi::Post(server.Url("/h"), {}, false));
    ASSERT_EQ(seen.size(), 2u);
    // Compares header names and not values. The REMOTE_ and LOCAL_ entries are put there by the
    // server library to describe the connection; the client did not send them.
    auto names = [](const httplib::Headers& headers) {
        std::set<std::string> n;
        for (const auto& [k, v] : headers) {
            if (k.rfind("REMOTE_", 0) != 0 && k.rfind("LOCAL_", 0) != 0) {
                n.insert(k);
            }
        }
        return n;
    };
    EXPECT_EQ(names(seen[0]), names(seen[1]));
    EXPECT_EQ(names(seen[0]).count("Authorization"), 0u);
}

TEST_F(HttpApiCalls, GetNeitherLogsNorReadsTheBodyAndFallsBackOnAnUnreadableError) {
    // An HTML page raises a JsonReadError when it answers a POST. A GET instead keeps the raw text
    // and makes up an error record from the status line.
    Answer("/page", 500, "<html>Internal</html>", "text/html");
    Answer("/json", 200, R"({"Message":"not read"})");
    server.Start();
    ApiCall page = ApiCall::Run(world, HttpApi::Get(server.Url("/page"), true));
    ASSERT_TRUE(page.response) << "a GET does not read the body as a message";
    EXPECT_FALSE(page.response->IsSuccess);
    EXPECT_EQ(page.response->Text, "<html>Internal</html>");
    ASSERT_TRUE(page.response->Error);
    EXPECT_EQ(page.response->Error->Message, "Request was failed due to HTTP/1.1 500 Internal Server Error");
    EXPECT_TRUE(page.response->Error->Error);
    // The made-up record carries 400 although the server answered 500, so its StatusCode does not
    // tell the real status; the message does.
    EXPECT_EQ(page.response->Error->StatusCode, 400);
    EXPECT_FALSE(page.response->Error->version);
    EXPECT_FALSE(world.log().Has(eng::LogLevel::Info, "<html>Internal</html>"));

    ApiCall json = ApiCall::Run(world, HttpApi::Get(server.Url("/json"), true));
    ASSERT_TRUE(json.response);
    EXPECT_TRUE(json.response->IsSuccess);
    // Even a valid JSON message stays unread after a GET: callers have to take it from Text.
    EXPECT_FALSE(json.response->Api);
}

TEST(HttpApi, IsErrorOccuredOutside200To299) {
    // Besides the four edge values, the table holds zero, a negative number whose magnitude would
    // pass, and a number too large for 32 bits.
    const std::vector<std::pair<std::int64_t, bool>> cases = {{0, true},    {199, true},      {200, false},
                                                              {250, false}, {299, false},     {300, true},
                                                              {-200, true}, {1LL << 40, true}};
    for (auto [status, error] : cases) {
        EXPECT_EQ(HttpApi::IsErrorOccured(status), error) << status;
    }
}

TEST(HttpApiUri, TheApiRootIsTheBaseAddressFollowedByApi) {
    // The addresses are static and shared by the whole test process, so the current one is kept
    // here and put back at the end.
    std::string saved = HttpApiUri::liveUrl;
    // The built-in address can be expected only when the environment does not replace it.
    if (!std::getenv(HttpApiUri::kEnvironmentVariable)) {
        EXPECT_EQ(HttpApiUri::liveUrl, "https://api.paver.example");
        EXPECT_EQ(HttpApiUri::apiUrl, "https://api.paver.example/api");
    }
    EXPECT_EQ(HttpApiUri::testUrl, "");
    EXPECT_EQ(HttpApiUri::stgUrl.rfind("https://", 0), 0u);
    // The trailing slash is dropped before "/api" is added, which avoids "//api" in the result.
    HttpApiUri::SetBaseUrl("http://127.0.0.1:8765/");
    EXPECT_EQ(HttpApiUri::liveUrl, "http://127.0.0.1:8765");
    EXPECT_EQ(HttpApiUri::apiUrl, "http://127.0.0.1:8765/api");
    // Going through SetBaseUrl restores apiUrl along with liveUrl.
    HttpApiUri::SetBaseUrl(saved);
}

TEST(HttpApiUri, TheEnvironmentSettingReplacesTheLiveAddress) {
    const char* before = std::getenv(HttpApiUri::kEnvironmentVariable);
    // The value is copied because the pointer from getenv may become invalid once the variable is
    // changed.
    std::optional<std::string> saved = before ? std::optional<std::string>(before) : std::nullopt;
    // Both slashes at the end are removed, not just one.
    setenv(HttpApiUri::kEnvironmentVariable, "http://127.0.0.1:9000//", 1);
    EXPECT_EQ(HttpApiUri::InitialBaseUrl(), "http://127.0.0.1:9000");
    // A variable that is set but empty counts as not set.
    setenv(HttpApiUri::kEnvironmentVariable, "", 1);
    EXPECT_EQ(HttpApiUri::InitialBaseUrl(), "https://api.paver.example");
    unsetenv(HttpApiUri::kEnvironmentVariable);
    EXPECT_EQ(HttpApiUri::InitialBaseUrl(), "https://api.paver.example");
    // If there was no value before, the variable is already back in its first state after
    // unsetenv.
    if (saved) {
        setenv(HttpApiUri::kEnvironmentVariable, saved->c_str(), 1);
    }
}

} // namespace
