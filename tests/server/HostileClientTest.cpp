// paver-server against clients that break the rules: oversized or ambiguous requests, slow and idle
// connections by the thousand, a crash under load. Everything on loopback, bounded in time.
#include "ApiClient.h"
#include "DbPeek.h"
#include "RawClient.h"
#include "ScratchDir.h"
#include "ServerProcess.h"

#include "server/HttpTransport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <sys/wait.h>
#include <thread>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Talks to the server through raw connections, so it can send framing an HTTP library would not
// produce, stop halfway through a request or trickle it byte by byte. A refusal is checked from
// several sides: the error record in the reply, the closing of the connection, the lines the
// server prints and the accounts in its database. ApiClient plays the ordinary player who must
// still be served meanwhile. Tests that need tighter limits or a restart start a second server of
// their own.
const std::string kFormType = "Content-Type: application/x-www-form-urlencoded\r\n";

// Adds the blank line that ends the head, so each header passed in must bring its own line break
// and the body is appended by the caller. Without a Content-Length or Transfer-Encoding among
// them, the request declares no body.
std::string Head(const std::string& headers) {
    return "POST /api/user/create/guest HTTP/1.1\r\nHost: 127.0.0.1\r\n" + kFormType + headers + "\r\n";
}

/// A request that must never be answered when it rides behind a refused one.
const std::string kSmuggled = Head("Content-Length: 18\r\n") + "mobile_id=smuggled";

void ExpectErrorRecord(const RawReply& reply, int status) {
    EXPECT_EQ(reply.status, status) << reply.head;
    // With exceptions turned off, a body that does not parse gives a discarded value, which the
    // next check reports as a failure with the text shown.
    nlohmann::json body = nlohmann::json::parse(reply.body, nullptr, false);
    ASSERT_TRUE(body.is_object()) << reply.body;
    EXPECT_EQ(body["Error"], true) << reply.body;
    EXPECT_EQ(body["StatusCode"], status) << reply.body;
    EXPECT_EQ(body["version"], PAVER_EXPECTED_GAME_VERSION) << reply.body;
}

class HostileClient : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.Started()) << server.Output(); }

    /// Sends bytes on a new connection; the server must refuse with status, answer nothing more
    /// and close.
    void ExpectRefusedAndClosed(const std::string& bytes, int status) {
        RawClient client(server.Port());
        ASSERT_TRUE(client.Connected());
        client.Send(bytes); // the server may stop reading once it has refused
        // The refusal must be readable even when the request was not taken in full.
        std::optional<RawReply> reply = client.ReadReply(5s);
        ASSERT_TRUE(reply) << "no reply";
        ExpectErrorRecord(*reply, status);
        EXPECT_NE(reply->head.find("Connection: close"), std::string::npos) << reply->head;
        // No value means that the connection was still open after five seconds. Otherwise this is
        // whatever followed the first reply, and a second status line in it would mean that bytes
        // behind the refused request were served as another one.
        std::optional<std::string> rest = client.ReadUntilClosed(5s);
        ASSERT_TRUE(rest) << "still open";
        EXPECT_EQ(rest->find("HTTP/"), std::string::npos) << *rest;
    }

    ScratchDir dir;
    // db is made from dir and server from db, so the three must stay in this order.
    std::string db = dir.File("accounts.db");
    ServerProcess server{db};
};

TEST_F(HostileClient, TwentyThousandHeadersAreRefusedWithoutGrowingTheServer) {
    std::string headers;
    for (int i = 0; i < 20000; ++i) {
        // All the lines together come to 308890 bytes, far beyond the 8192 that the log line below
        // gives as the limit for a head.
        headers += "X-Pad-" + std::to_string(i) + ": v\r\n";
    }
    std::string request = Head(headers + "Content-Length: 11\r\n") + "mobile_id=a";
    std::vector<std::thread> clients;
    for (int i = 0; i < 4; ++i) {
        clients.emplace_back([&] { ExpectRefusedAndClosed(request, 431); });
    }
    for (auto& t : clients) {
        t.join();
    }
    std::size_t rss = server.ResidentBytes();
    // A reading of 0 would satisfy the upper bound without having measured anything.
    EXPECT_GT(rss, 0u);
    // 100u << 20 is 100 MiB, measured after four such requests sent side by side.
    EXPECT_LT(rss, 100u << 20);
    EXPECT_EQ(DbPeek::CountUsers(db), 0);
    EXPECT_NE(server.Output().find("limit hit: request head over 8192 bytes"), std::string::npos)
        << server.Output();
}

TEST_F(HostileClient, AmbiguousFramingIsRefusedAndNothingBehindItIsAnswered) {
    struct Case {
        const char* what;
        std::string bytes;
        int status = 400;
    };
    // One chunk of b, hexadecimal for 11, bytes and then the closing empty chunk, 21 bytes in all.
    // In the cases with both headers, Content-Length: 16 covers just the chunk and its line break,
    // so the two ways of reading end the body at different places.
    const std::string chunked = "b\r\nmobile_id=a\r\n0\r\n\r\n";
    // For cases that need another HTTP version or no Host line, since Head always writes HTTP/1.1
    // and a Host.
    const std::string path = "POST /api/user/create/guest ";
    const std::vector<Case> cases = {
        {"two differing lengths", Head("Content-Length: 11\r\nContent-Length: 40\r\n") + "mobile_id=a"},
        {"length then chunked",
         Head("Content-Length: 16\r\nTransfer-Encoding: chunked\r\n") + "b\r\nmobile_id=a\r\n0\r\n\r\n"},
        {"chunked then length",
         Head("Transfer-Encoding: chunked\r\nContent-Length: 16\r\n") + "b\r\nmobile_id=a\r\n0\r\n\r\n"},
        {"unknown transfer coding", Head("Transfer-Encoding: gzip\r\n") + "mobile_id=a"},
        {"negative length", Head("Content-Length: -5\r\n") + "mobile_id=a"},
        {"length not a number", Head("Content-Length: 1e3\r\n") + "mobile_id=a"},
        {"broken chunk size", Head("Transfer-Encoding: chunked\r\n") + "zz\r\nmobile_id=a\r\n0\r\n\r\n"},
        {"no request line", std::string("HELLO\r\n\r\n")},
        {"header without a colon", Head("Broken header\r\nContent-Length: 11\r\n") + "mobile_id=a"},
        // Only the last coding is chunked: the body would reach the handler still gzipped.
        {"gzip then chunked", Head("Transfer-Encoding: gzip, chunked\r\n") + chunked},
        {"gzip then chunked in two headers",
         Head("Transfer-Encoding: gzip\r\nTransfer-Encoding: chunked\r\n") + chunked},
        {"chunked on HTTP/1.0",
         path + "HTTP/1.0\r\n" + kFormType + "Transfer-Encoding: chunked\r\n\r\n" + chunked},
        {"no Host", path + "HTTP/1.1\r\n" + kFormType + "Content-Length: 11\r\n\r\nmobile_id=a"},
        {"two Hosts", Head("Host: 127.0.0.2\r\nContent-Length: 11\r\n") + "mobile_id=a"},
        {"chunk extension longer than a head may be",
         Head("Transfer-Encoding: chunked\r\n") + "b;x=" + std::string(21000, 'e') +
             "\r\nmobile_id=a\r\n0\r\n\r\n",
         413},
    };
    auto start = Clock::now();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case has a complete, valid registration right behind it. A server that misjudged
        // where the bad request ends could answer it and create an account, which the count below
        // would show.
        ExpectRefusedAndClosed(c.bytes + kSmuggled, c.status);
    }
    EXPECT_EQ(DbPeek::CountUsers(db), 0);
    // The operator hears of it, but not once per request.
    auto seconds = std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - start).count();
    std::string output = server.Output();
    std::size_t lines = 0;
    for (std::size_t at = 0;
         (at = output.find("limit hit: malformed request framing", at)) != std::string::npos; ++at) {
        ++lines;
    }
    EXPECT_GE(lines, 1u) << output;
    // Allows one line for each full second and one more. A run of 2.7 seconds counts as 2 and may
    // show three lines, although seventeen requests were refused.
    EXPECT_LE(lines, static_cast<std::size_t>(seconds) + 1) << output;
}

TEST_F(HostileClient, ATerabyteBodyIsRefusedAtOnce) {
    // The first length does not fit in 32 bits, the second is one byte more than 8 KiB.
    for (const char* length : {"1000000000000", "8193"}) {
        SCOPED_TRACE(length);
        RawClient client(server.Port());
        ASSERT_TRUE(client.Connected());
        auto sent = Clock::now();
        // Only the head: the server must not wait for a body it will never take.
        ASSERT_TRUE(client.Send(Head(std::string("Content-Length: ") + length + "\r\n")));
        std::optional<RawReply> reply = client.ReadReply(5s);
        ASSERT_TRUE(reply);
        EXPECT_LT(Clock::now() - sent, 1s);
        ExpectErrorRecord(*reply, 413);
        EXPECT_TRUE(client.ReadUntilClosed(5s));
    }
}

TEST_F(HostileClient, PipelinedAndContinuedRequestsAreAnsweredInOrder) {
    RawClient client(server.Port());
    ASSERT_TRUE(client.Connected());
    // Both requests leave in one write, so the second may already be waiting at the server while
    // the first is handled. The replies carry no number, only their order tells them apart, hence
    // the check of mobile_id.
    ASSERT_TRUE(client.Send(Head("Content-Length: 11\r\n") + "mobile_id=a" + Head("Content-Length: 11\r\n") +
                            "mobile_id=b"));
    for (const char* id : {"a", "b"}) {
        std::optional<RawReply> reply = client.ReadReply(5s);
        ASSERT_TRUE(reply) << id;
        EXPECT_EQ(reply->status, 200) << reply->body;
        EXPECT_EQ(nlohmann::json::parse(reply->body)["data"]["user"]["mobile_id"], id);
    }
    // A client that waits for leave to send its body gets it.
    ASSERT_TRUE(client.Send(Head("Content-Length: 11\r\nExpect: 100-continue\r\n")));
    std::optional<RawReply> go = client.ReadReply(5s);
    ASSERT_TRUE(go);
    // The 100 is an interim reply and not the answer. The real one follows only after the body has
    // been sent.
    EXPECT_EQ(go->status, 100);
    ASSERT_TRUE(client.Send("mobile_id=c"));
    std::optional<RawReply> reply = client.ReadReply(5s);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 200) << reply->body;
    EXPECT_EQ(DbPeek::CountUsers(db), 3);
}

TEST_F(HostileClient, AReplyToHeadHasNoBody) {
    RawClient client(server.Port());
    ASSERT_TRUE(client.Connected());
    ASSERT_TRUE(client.Send("HEAD /api/user/create/guest HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n" +
                            Head("Content-Length: 11\r\n") + "mobile_id=a"));
    // The flag tells the reader not to wait for a body, although the head announces a length. If
    // the server did send one, its bytes would stand where the next reply should begin and the
    // read below would fail.
    std::optional<RawReply> head = client.ReadReply(5s, true);
    ASSERT_TRUE(head);
    EXPECT_EQ(head->status, 405) << head->head;
    EXPECT_NE(head->head.find("Content-Length: "), std::string::npos) << head->head;
    // What follows on the connection is the next reply, from its first byte.
    std::optional<RawReply> next = client.ReadReply(5s);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->status, 200) << next->head << next->body;
    EXPECT_EQ(nlohmann::json::parse(next->body, nullptr, false)["data"]["user"]["mobile_id"], "a")
        << next->body;
}

TEST_F(HostileClient, TheReplyFollowsTheRequestsVersionAndItsKeepAlive) {
    struct Case {
        const char* what;
        std::string version;
        std::string headers;
        std::string replyVersion;
        bool keptOpen;
    };
    const std::vector<Case> cases = {
        {"1.1", "HTTP/1.1", "", "HTTP/1.1", true},
        {"1.1 asking to close", "HTTP/1.1", "Connection: close\r\n", "HTTP/1.1", false},
        {"1.0", "HTTP/1.0", "", "HTTP/1.0", false},
        {"1.0 asking for keep-alive", "HTTP/1.0", "Connection: keep-alive\r\n", "HTTP/1.0", true},
        // HTTP/1.0 has no interim reply: the body comes unasked and the answer is the final one.
        {"1.0 with Expect", "HTTP/1.0", "Expect: 100-continue\r\n", "HTTP/1.0", false},
        {"1.2, read as 1.1", "HTTP/1.2", "", "HTTP/1.1", true},
    };
    int device = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RawClient client(server.Port());
        ASSERT_TRUE(client.Connected());
        // Each call names a new device. The length is 10 for "mobile_id=" plus the id, so
        // "device-1" gives 18.
        auto request = [&] {
            std::string id = "device-" + std::to_string(++device);
            return "POST /api/user/create/guest " + c.version + "\r\nHost: 127.0.0.1\r\n" + kFormType +
                   c.headers + "Content-Length: " + std::to_string(10 + id.size()) +
                   "\r\n\r\nmobile_id=" + id;
        };
        ASSERT_TRUE(client.Send(request()));
        std::optional<RawReply> reply = client.ReadReply(5s);
        ASSERT_TRUE(reply);
        // rfind with position 0 can match only at the very start, so this checks that the head
        // begins with the version and 200. An interim 100 sent to the HTTP/1.0 client with Expect
        // would fail here.
        EXPECT_EQ(reply->head.rfind(c.replyVersion + " 200 ", 0), 0u) << reply->head;
        EXPECT_NE(reply->head.find("\r\nDate: "), std::string::npos) << reply->head;
        // Connections stay open by default in HTTP/1.1 but not in 1.0, so only the 1.0 replies
        // must state in a header what will happen.
        if (c.version == "HTTP/1.0") {
            std::string says = c.keptOpen ? "Connection: keep-alive" : "Connection: close";
            EXPECT_NE(reply->head.find(says), std::string::npos) << reply->head;
        }
        if (c.keptOpen) {
            // A second request that gets its answer proves more than a socket that merely has not
            // closed yet.
            ASSERT_TRUE(client.Send(request()));
            std::optional<RawReply> again = client.ReadReply(5s);
            ASSERT_TRUE(again) << "not kept open";
            EXPECT_EQ(again->status, 200);
        } else {
            std::optional<std::string> rest = client.ReadUntilClosed(5s);
            ASSERT_TRUE(rest) << "still open";
            EXPECT_TRUE(rest->empty()) << *rest;
        }
    }
}

TEST_F(HostileClient, AnAbsoluteFormTargetIsServedByItsPath) {
    const std::string port = std::to_string(server.Port());
    int device = 0;
    // The second target has its scheme in capitals, which URLs treat as equal to small letters,
    // and a query that must not become part of the path looked up.
    for (std::string target : {"http://127.0.0.1:" + port + "/api/user/create/guest",
                               "HTTP://127.0.0.1:" + port + "/api/user/create/guest?from=proxy"}) {
        SCOPED_TRACE(target);
        RawClient client(server.Port());
        ASSERT_TRUE(client.Connected());
        std::string body = "mobile_id=abs-" + std::to_string(++device);
        ASSERT_TRUE(client.Send("POST " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + kFormType +
                                "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body));
        std::optional<RawReply> reply = client.ReadReply(5s);
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, 200) << reply->body;
    }
    EXPECT_EQ(DbPeek::CountUsers(db), 2);
}

TEST_F(HostileClient, TheLimitLogCountsEveryHitOfABurst) {
    constexpr int kHits = 30;
    for (int i = 0; i < kHits; ++i) {
        // Without a request line this is the shortest way to a refusal, so the thirty hits fall
        // close together.
        ExpectRefusedAndClosed("HELLO\r\n\r\n", 400);
    }
    // The burst is over in well under a second; what came after its first line is told in the
    // next one, though no hit follows.
    const std::string line = "limit hit: malformed request framing, answered 400 (";
    long told = 0;
    for (auto deadline = Clock::now() + 3s; told < kHits && Clock::now() < deadline;) {
        std::this_thread::sleep_for(100ms);
        const std::string& output = server.Output();
        // Every round reads the whole output again, so the sum must start from zero or earlier
        // lines would be counted twice.
        told = 0;
        for (std::size_t at = 0; (at = output.find(line, at)) != std::string::npos; at += line.size()) {
            // The searched text ends at the opening bracket, so stol starts at the number and
            // stops at the first character that is no digit. Lines with 1 and 29 would add up to
            // 30.
            told += std::stol(output.substr(at + line.size()));
        }
    }
    EXPECT_EQ(told, kHits) << server.Output();
}

TEST_F(HostileClient, SlowAndIdleConnectionsDoNotLockOutARealClient) {
    constexpr int kSlow = 300;
    constexpr int kIdle = 2000;
    // Asks for room for 4800 open files, twice the 2300 connections plus 200. A machine that does
    // not allow it skips the test instead of failing it.
    if (paver::server::HttpTransport::RaiseOpenFileLimit() < 2 * (kSlow + kIdle) + 200) {
        GTEST_SKIP() << "the open-file limit is too low to hold the connections";
    }
    std::vector<RawClient> slow;
    std::vector<RawClient> idle;
    for (int i = 0; i < kSlow; ++i) {
        slow.emplace_back(server.Port());
        ASSERT_TRUE(slow.back().Connected());
        // The head breaks off inside a header value, so every further byte only lengthens that
        // value and the request never becomes complete.
        ASSERT_TRUE(slow.back().Send("POST /api/user/create/guest HTTP/1.1\r\nX-Slow: "));
    }
    for (int i = 0; i < kIdle; ++i) {
        idle.emplace_back(server.Port());
        ASSERT_TRUE(idle.back().Connected());
    }
    // Each slow client trickles one byte of its head every 200 ms, as long as the test runs.
    std::atomic<bool> done{false};
    // Until it is joined, only this thread uses the slow connections. The count of closed ones
    // therefore waits for the join.
    std::thread trickle([&] {
        while (!done) {
            for (RawClient& c : slow) {
                c.Send("x");
            }
            std::this_thread::sleep_for(200ms);
        }
    });
    std::this_thread::sleep_for(500ms);
    for (int i = 0; i < 3; ++i) {
        ApiClient api(server.Port());
        auto sent = Clock::now();
        ApiReply reply = api.Register("real-device-" + std::to_string(i));
        // EXPECT keeps the test going after a failure. Leaving here would destroy a thread that
        // has not been joined, which ends the whole program.
        EXPECT_EQ(reply.status, 200) << reply.raw;
        EXPECT_LT(Clock::now() - sent, 1s);
    }
    done = true;
    trickle.join();
    int closed = 0;
    for (RawClient& c : slow) {
        // The answer adds 1 for a connection the server has dropped and 0 for one still open.
        closed += c.ClosedByServer();
    }
    for (RawClient& c : idle) {
        closed += c.ClosedByServer();
    }
    EXPECT_EQ(closed, 0) << "connections dropped while within their deadlines";
}

TEST_F(HostileClient, AConnectionPastTheCapWaitsUntilOneClosesAndTheOthersStillServed) {
    ServerProcess capped(dir.File("capped.db"), {"--max-connections", "20"});
    ASSERT_TRUE(capped.Started()) << capped.Output();
    std::vector<RawClient> held;
    for (int i = 0; i < 20; ++i) {
        held.emplace_back(capped.Port());
    }
    // The last one answered means all twenty were taken in.
    ASSERT_TRUE(held.back().Send(Head("Content-Length: 11\r\n") + "mobile_id=a"));
    ASSERT_TRUE(held.back().ReadReply(5s));

    RawClient extra(capped.Port());
    // The system completes the connection while it waits in the listen queue, so connecting and
    // sending succeed before the server has accepted anything.
    ASSERT_TRUE(extra.Connected());
    ASSERT_TRUE(extra.Send(Head("Content-Length: 11\r\n") + "mobile_id=c"));
    EXPECT_FALSE(extra.ReadReply(500ms)) << "served past the cap";
    // Being past the cap means waiting: the connection is neither answered nor turned away.
    EXPECT_FALSE(extra.ClosedByServer());

    // Reaching the cap pauses only the taking in of new connections; one already held is still
    // answered.
    ASSERT_TRUE(held.front().Send(Head("Content-Length: 11\r\n") + "mobile_id=b"));
    std::optional<RawReply> reply = held.front().ReadReply(5s);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 200);

    // Destroying the client closes its connection and frees one of the twenty places. The request
    // that extra sent earlier must then be answered without being sent again.
    held.pop_back();
    std::optional<RawReply> late = extra.ReadReply(5s);
    ASSERT_TRUE(late) << "still waiting after a connection closed";
    EXPECT_EQ(late->status, 200) << late->body;
    EXPECT_NE(capped.Output().find("limit hit: 20 connections open (--max-connections), accepting paused"),
              std::string::npos)
        << capped.Output();
}

TEST_F(HostileClient, DeadlinesCloseSlowAndSilentConnections) {
    ServerProcess strict(dir.File("strict.db"),
                         {"--head-timeout", "1", "--body-timeout", "1", "--idle-timeout", "1"});
    ASSERT_TRUE(strict.Started()) << strict.Output();
    // One connection for each way to stall: nothing sent at all, a head that never ends, a body
    // with 10 of its 100 announced bytes, and a kept-alive connection that goes quiet after its
    // first reply.
    RawClient silent(strict.Port());
    RawClient slowHead(strict.Port());
    RawClient slowBody(strict.Port());
    RawClient keptAlive(strict.Port());
    ASSERT_TRUE(slowHead.Send("POST /api/user/create/guest HTTP/1.1\r\n"));
    ASSERT_TRUE(slowBody.Send(Head("Content-Length: 100\r\n") + "mobile_id="));
    ASSERT_TRUE(keptAlive.Send(Head("Content-Length: 11\r\n") + "mobile_id=a"));
    ASSERT_TRUE(keptAlive.ReadReply(5s));
    auto start = Clock::now();
    std::atomic<bool> done{false};
    std::thread trickle([&] {
        // A byte every 200 ms keeps the connection busy, so it is closed only if the deadline
        // covers the whole head and does not start again with each byte. The loop also ends once
        // sending fails.
        while (!done && slowHead.Send("X")) {
            std::this_thread::sleep_for(200ms);
        }
    });
    for (RawClient* c : {&silent, &slowHead, &slowBody, &keptAlive}) {
        EXPECT_TRUE(c->ReadUntilClosed(5s)) << "still open after " << (Clock::now() - start).count() << " ns";
    }
    done = true;
    trickle.join();
    // The connections are read one after another, but their deadlines of one second run side by
    // side, so all four fit well within four seconds.
    EXPECT_LT(Clock::now() - start, 4s);
    EXPECT_NE(strict.Output().find("limit hit: request head not in within 1 s"), std::string::npos)
        << strict.Output();
    EXPECT_NE(strict.Output().find("limit hit: request body not in within 1 s"), std::string::npos)
        << strict.Output();
}

TEST_F(HostileClient, SigtermUnderLoadAnswersEveryWriteItCommitted) {
    constexpr int kClients = 48;
    auto post = [](const std::string& path, const std::string& body) {
        return "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + kFormType +
               "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    };
    // Each client registers its device, then reports games on one kept-alive connection until
    // the server closes it; a game counts as answered only when its 200 came back.
    std::atomic<int> registered{0};
    std::atomic<long> answered{0};
    std::vector<std::thread> clients;
    for (int i = 0; i < kClients; ++i) {
        clients.emplace_back([&, i] {
            std::string device = "busy-" + std::to_string(i);
            RawClient client(server.Port());
            if (!client.Send(post("/api/user/create/guest", "mobile_id=" + device))) {
                return;
            }
            std::optional<RawReply> reply = client.ReadReply(10s);
            if (!reply || reply->status != 200) {
                return;
            }
            ++registered;
            while (client.Send(post("/api/new/gameplay", "emailId=" + device))) {
                reply = client.ReadReply(10s);
                if (!reply || reply->status != 200) {
                    return;
                }
                ++answered;
            }
        });
    }
    // Waits until every client is registered and 500 games are answered, so the signal falls in
    // the middle of steady traffic. The deadline keeps a server that stalls from hanging the test.
    for (auto deadline = Clock::now() + 10s;
         (registered < kClients || answered < 500) && Clock::now() < deadline;) {
        std::this_thread::sleep_for(10ms);
    }
    ASSERT_EQ(registered, kClients);
    int status = server.Stop(SIGTERM);
    // Clients may still be reading their last replies, so answered is final only after the join.
    for (std::thread& t : clients) {
        t.join();
    }
    const std::string& output = server.Output();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
    long played = std::stol(DbPeek::Scalar(db, "SELECT SUM(total_game_played) FROM users"));
    // Equality checks both directions. More games on disk than answered means a reply was lost,
    // and fewer means a confirmed game was not kept.
    EXPECT_EQ(played, answered.load()) << "games on disk whose reply was lost";
    const std::string stopped = "stopped after ";
    std::size_t at = output.find(stopped);
    ASSERT_NE(at, std::string::npos) << output;
    // Each registration and each game counts as one, so 500 games from the 48 clients must be
    // reported as 548.
    EXPECT_EQ(std::stol(output.substr(at + stopped.size())), kClients + played) << output;
}

TEST_F(HostileClient, ARestartRightAfterKillNineListensOnTheSamePort) {
    int port = server.Port();
    // The clients are kept here so that their connections are still open when the server is
    // killed.
    std::vector<std::unique_ptr<ApiClient>> open;
    for (int i = 0; i < 8; ++i) {
        open.push_back(std::make_unique<ApiClient>(port));
        ASSERT_EQ(open.back()->Register("device-" + std::to_string(i)).status, 200);
    }
    // The server's side of each kept-alive connection lingers on after the crash.
    server.Stop(SIGKILL);
    // The port is named explicitly so that the new server has to take the old one. On Linux,
    // binding to a port with such leftover connections fails unless the socket allows its address
    // to be reused.
    ServerProcess again(db, {"--port", std::to_string(port)});
    ASSERT_TRUE(again.Started()) << again.Output();
    EXPECT_EQ(again.Port(), port);
    EXPECT_EQ(ApiClient(port).Register("device-0").status, 200);
    // device-0 was already among the eight, so registering it again finds its account and adds no
    // ninth.
    EXPECT_EQ(DbPeek::CountUsers(db), 8);
}

} // namespace
