// The engine's HTTP client against loopback servers that answer as each case needs.
#include "RawTcpServer.h"
#include "SelfSignedCert.h"
#include "TestHttpServer.h"

#include "engine/net/CharsetDecoder.h"
#include "engine/net/HttpClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <thread>

using eng::HttpClient;
using eng::HttpForm;
using eng::HttpLimits;
using eng::HttpRequest;
using namespace std::chrono_literals;

namespace {

/// Polls as a frame loop would, with a pause between polls, until done or the wall-clock limit.
bool PollUntilDone(HttpRequest& request, std::chrono::milliseconds limit = 10s) {
    // A steady clock keeps the limit right even if the system time is changed during a test.
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (!request.IsDone() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(1ms);
        request.Poll();
    }
    // Running out of time gives false and no test failure, so callers assert the result before
    // they read the request.
    return request.IsDone();
}

// The total limit covers the entire exchange, so requests that get no complete reply end after
// about 300 ms. Tests call it as a temporary and then poll the request after the client is gone,
// which means that a request must not depend on its client staying alive.
HttpClient ShortLimits() {
    HttpClient client;
    HttpLimits limits;
    limits.connect = 2s;
    limits.total = 300ms;
    client.SetLimits(limits);
    return client;
}

TEST(HttpClient, PostsTheFormUrlEncodedInOrderWithNoHeadersOfItsOwn) {
    TestHttpServer server;
    // Carries the request from the server's thread to the test. A promise takes one value only, so
    // the route may be called just once.
    std::promise<httplib::Request> seen;
    server.routes().Post("/form", [&](const httplib::Request& req, httplib::Response& res) {
        seen.set_value(req);
        res.set_content("{}", "application/json");
    });
    server.Start();

    HttpForm form;
    form.AddField("mobile_id", "abc 123");
    // Holds the characters that form encoding must change: a space becomes +, & becomes %26, =
    // becomes %3D and + becomes %2B. The two UTF-8 bytes of the accented letter turn into %C3%A9.
    form.AddField("device_name", "Caf\xC3\xA9 & Bar=1+1");
    form.AddField("emoji", "\xF0\x9F\x98\x80");
    form.AddField("empty", "");
    auto request = HttpClient().PostForm(server.Url("/form"), form);
    // Asserted before the future is read below: if the request had never reached the route, get()
    // would block without end.
    ASSERT_TRUE(PollUntilDone(*request));
    EXPECT_EQ(request->Status(), 200) << request->Error();

    httplib::Request req = seen.get_future().get();
    EXPECT_EQ(req.body, "mobile_id=abc+123&device_name=Caf%C3%A9+%26+Bar%3D1%2B1&emoji=%F0%9F%98%80&empty=");
    EXPECT_EQ(req.get_header_value("Content-Type"), "application/x-www-form-urlencoded");
    // Decoded by an ordinary form reader, the values come back exactly.
    EXPECT_EQ(req.get_param_value("device_name"), "Caf\xC3\xA9 & Bar=1+1");
    EXPECT_EQ(req.get_param_value("emoji"), "\xF0\x9F\x98\x80");
    for (const char* header : {"Authorization", "Expect", "Cookie"}) {
        EXPECT_FALSE(req.has_header(header)) << header;
    }
}

TEST(HttpClient, PollNeverWaitsForTheServer) {
    TestHttpServer server;
    std::promise<void> answer;
    auto mayAnswer = answer.get_future().share();
    server.routes().Post("/slow", [mayAnswer](const httplib::Request&, httplib::Response& res) {
        mayAnswer.wait_for(10s);
        res.set_content("{}", "application/json");
    });
    server.Start();

    auto request = HttpClient().PostForm(server.Url("/slow"), HttpForm());
    // Were Poll to wait for the reply, the server would hold it ten seconds and the first poll
    // would come back done.
    for (int frame = 0; frame < 20; ++frame) {
        request->Poll();
        EXPECT_FALSE(request->IsDone());
        std::this_thread::sleep_for(2ms);
    }
    // Zero stands for "no status", both while a request is running and after one that ended
    // without a usable reply.
    EXPECT_EQ(request->Status(), 0);
    answer.set_value();
    ASSERT_TRUE(PollUntilDone(*request));
    EXPECT_EQ(request->Status(), 200);
}

TEST(HttpClient, ReportsStatusBodyAndErrorOfEveryReply) {
    struct Case {
        int status;
        bool success;
    };
    const std::vector<Case> cases = {{200, true},  {201, true},  {299, true},
                                     {300, false}, {404, false}, {500, false}};
    TestHttpServer server;
    // One route serves all the cases: the digits matched in the path become the status and also
    // appear in the page, which ties each body to its own request.
    server.routes().Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
        res.status = std::stoi(req.matches[1]);
        res.set_content("<html><body>page " + std::string(req.matches[1]) + "</body></html>", "text/html");
    });
    server.Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        auto request = HttpClient().Get(server.Url("/status/" + std::to_string(c.status)));
        ASSERT_TRUE(PollUntilDone(*request));
        EXPECT_EQ(request->Status(), c.status);
        // The body is delivered for failing statuses too. A bad status sets Error but does not
        // withhold what the server sent.
        EXPECT_EQ(request->Body(), "<html><body>page " + std::to_string(c.status) + "</body></html>");
        EXPECT_EQ(request->ContentType(), "text/html");
        if (c.success) {
            EXPECT_EQ(request->Error(), "");
        } else {
            // Checks the start only, since the reason phrase after the number is the server's
            // choice.
            EXPECT_EQ(request->Error().rfind("HTTP/1.1 " + std::to_string(c.status), 0), 0u)
                << request->Error();
        }
    }
}

TEST(HttpClient, AnInterimStatusIsNoReply) {
    // 199 is informational: it never ends an exchange, so what follows it is garbage.
    RawTcpServer server("HTTP/1.1 199 Odd\r\nContent-Length: 2\r\n\r\n{}");
    // The short total limit bounds the exchange if the client keeps waiting for a final status.
    auto request = ShortLimits().Get(server.Url("/"));
    ASSERT_TRUE(PollUntilDone(*request));
    EXPECT_EQ(request->Status(), 0);
    EXPECT_NE(request->Error(), "");
}

TEST(HttpClient, NoServerAtAllEndsWithoutAStatus) {
    int freePort;
    {
        RawTcpServer probe; // take a port, then let it go
        freePort = probe.Port();
    }
    auto request = HttpClient().PostForm("http://127.0.0.1:" + std::to_string(freePort) + "/api", HttpForm());
    ASSERT_TRUE(PollUntilDone(*request));
    EXPECT_EQ(request->Status(), 0);
    EXPECT_EQ(request->Body(), "");
    // The wording depends on the platform, so the test asks only for some reason to be given.
    EXPECT_NE(request->Error(), "");
}

TEST(HttpClient, AServerThatNeverAnswersHitsTheTimeLimit) {
    RawTcpServer silent;
    auto request = ShortLimits().PostForm(silent.Url("/api"), HttpForm());
    // The 5 s here are far above the client's 300 ms, so the request must have ended through its
    // own limit.
    ASSERT_TRUE(PollUntilDone(*request, 5s));
    EXPECT_EQ(request->Status(), 0);
    EXPECT_NE(request->Error().find("timed out"), std::string::npos) << request->Error();
}

TEST(HttpClient, AReplyCutOffMidBodyIsNoReplyEvenAfterItsStatusLine) {
    // The headers promise 100 bytes but five follow, and then the server stalls. The 200 was
    // already received, yet Status must go back to 0 so that half a body cannot pass for a reply.
    RawTcpServer stalls(
        "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 100\r\n\r\n{\"a\":");
    auto request = ShortLimits().Get(stalls.Url("/"));
    ASSERT_TRUE(PollUntilDone(*request, 5s));
    EXPECT_EQ(request->Status(), 0);
    EXPECT_NE(request->Error(), "");
}

TEST(HttpClient, AReplyOverTheBodyLimitIsRefused) {
    TestHttpServer server;
    server.routes().Get("/big", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string(64 * 1024, 'x'), "text/plain");
    });
    // 10 KiB as sent, 20 KiB once decoded to UTF-8.
    server.routes().Get("/grows", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string(10 * 1024, '\xE9'), "text/plain; charset=iso-8859-1");
    });
    server.Start();
    HttpClient client;
    HttpLimits limits;
    // The two routes pass this limit at different points. /big is over it as sent, with 64 KiB,
    // while /grows is under it as sent and over it once each \xE9 has become two bytes. The size
    // has to be checked both on receipt and after decoding.
    limits.maxBodyBytes = 16 * 1024;
    client.SetLimits(limits);
    for (const char* path : {"/big", "/grows"}) {
        SCOPED_TRACE(path);
        auto request = client.Get(server.Url(path));
        ASSERT_TRUE(PollUntilDone(*request));
        // A refused reply gives up its status as well as its body, so callers see it like any
        // request without a reply.
        EXPECT_EQ(request->Status(), 0);
        EXPECT_EQ(request->Body(), "");
        EXPECT_EQ(request->Error(), "reply too large: more than 16384 bytes");
    }
}

TEST(HttpClient, DecodesTheBodyByTheCharsetOfItsContentType) {
    TestHttpServer server;
    server.routes().Get("/latin1", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("{\"Message\":\"caf\xE9\"}", "application/json; charset=ISO-8859-1");
    });
    server.Start();
    auto request = HttpClient().Get(server.Url("/latin1"));
    ASSERT_TRUE(PollUntilDone(*request));
    EXPECT_EQ(request->Body(), "{\"Message\":\"caf\xC3\xA9\"}");
}

TEST(CharsetDecoder, ConvertsEachCharsetToUtf8) {
    struct Case {
        const char* contentType;
        std::string body;
        std::string utf8;
    };
    // Without a charset, or with an unknown one, the body is read as UTF-8. A leading byte order
    // mark is dropped. Each invalid byte gives its own replacement character, \xEF\xBF\xBD, so the
    // cut-off pair \xE2\x82 yields two. The charset name may be quoted, in either case, or come
    // after other parameters. The UTF-16 body is built with an explicit length of 4 because it
    // contains zero bytes, at which a plain C string would end.
    const std::vector<Case> cases = {
        {"text/plain", "plain \xC3\xA9", "plain \xC3\xA9"},
        {"text/plain; charset=utf-8", "\xEF\xBB\xBFwith bom", "with bom"},
        {"text/plain; charset=UTF-8", "bad \xFF byte", "bad \xEF\xBF\xBD byte"},
        {"text/plain", "cut \xE2\x82", "cut \xEF\xBF\xBD\xEF\xBF\xBD"},
        {"text/plain", "overlong \xC0\xAF", "overlong \xEF\xBF\xBD\xEF\xBF\xBD"},
        {"text/html; charset=iso-8859-1", "caf\xE9", "caf\xC3\xA9"},
        {"text/html;charset=\"latin1\"", "\xFC", "\xC3\xBC"},
        {"text/plain; format=flowed; charset=windows-1252", "\x80", "\xE2\x82\xAC"},
        {"application/json; charset=utf-16le", std::string("{\0}\0", 4), "{}"},
        {"text/plain; charset=no-such-charset", "as utf-8 \xC3\xA9", "as utf-8 \xC3\xA9"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.contentType);
        EXPECT_EQ(eng::CharsetDecoder::ToUtf8(c.body, c.contentType), c.utf8);
    }
}

TEST(HttpClient, VerifiesTlsCertificates) {
    // The process id in the name keeps test runs at the same time from sharing a folder.
    std::string folder =
        (std::filesystem::temp_directory_path() / ("paver-tls-" + std::to_string(::getpid()))).string();
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(SelfSignedCert::Write(folder));
    httplib::SSLServer server(SelfSignedCert::CertPath(folder).c_str(),
                              SelfSignedCert::KeyPath(folder).c_str());
    ASSERT_TRUE(server.is_valid());
    server.Get("/", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("{}", "application/json");
    });
    // Binding comes before the thread starts, so the port is already known when the URL is built.
    int port = server.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { server.listen_after_bind(); });

    auto request = HttpClient().Get("https://127.0.0.1:" + std::to_string(port) + "/");
    // The result is stored and not asserted yet. An ASSERT that failed here would return with the
    // thread still joinable, and destroying such a thread ends the whole program. The server is
    // stopped first so that join can return.
    bool done = PollUntilDone(*request);
    server.stop();
    serving.join();
    std::filesystem::remove_all(folder);

    ASSERT_TRUE(done);
    // A certificate nobody vouches for is refused: no status, no body.
    EXPECT_EQ(request->Status(), 0);
    EXPECT_EQ(request->Body(), "");
    // Looks for the word in the reason to make sure that the certificate caused the failure, and
    // not a refused connection or a time limit.
    EXPECT_NE(request->Error().find("certificate"), std::string::npos) << request->Error();
}

TEST(HttpClient, RefusesSchemesOtherThanHttp) {
    // Refusal arrives the same way as a network failure: the request completes with no status or
    // body and with a reason, so callers need no separate path for a bad URL.
    for (const char* url : {"file:///etc/hostname", "ftp://127.0.0.1/x", "gopher://127.0.0.1/"}) {
        SCOPED_TRACE(url);
        auto request = HttpClient().Get(url);
        ASSERT_TRUE(PollUntilDone(*request));
        EXPECT_EQ(request->Status(), 0);
        EXPECT_EQ(request->Body(), "");
        EXPECT_NE(request->Error(), "");
    }
}

} // namespace
