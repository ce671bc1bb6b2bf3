// The HTTP transport in this process, with handlers that misbehave the way a bug would: replies
// that cannot be made, and requests held across a stop.
#include "RawClient.h"

#include "server/HttpTransport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <future>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using paver::server::HttpReply;
using paver::server::HttpRequest;
using paver::server::HttpResponse;
using paver::server::HttpTransport;

// A complete request with an empty body. It has no Connection header, so under HTTP/1.1 the
// connection stays open afterwards, which the idle client in the stop test depends on.
std::string Request(const std::string& path) {
    return "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 0\r\n\r\n";
}

/// A JSON text that cannot be written out: the way a stray byte in a stored text fails a reply.
std::string NotUtf8Json() {
    // With its default error handler dump() throws on the byte 0xff, which no UTF-8 text contains,
    // so callers get an exception and never a string.
    return nlohmann::json{{"version", "1.0\xff"}}.dump();
}

// Leaves the message out, so a test can work out the expected body from the status alone: 500
// gives {"StatusCode":500}.
std::string PlainError(int status, std::string_view) {
    return "{\"StatusCode\":" + std::to_string(status) + "}";
}

class Transport : public ::testing::Test {
protected:
    // Port 0 lets the system choose a free port, and Bind's result becomes the port the clients
    // connect to.
    void Serve(HttpTransport::Handler handler, HttpTransport::ErrorBody errorBody = PlainError) {
        http = std::make_unique<HttpTransport>(2, paver::server::HttpLimits{}, std::move(handler),
                                               std::move(errorBody));
        std::string error;
        port = http->Bind("127.0.0.1", 0, error);
        ASSERT_GT(port, 0) << error;
        // Serve() blocks until the transport stops, so it needs its own thread. The future lets a
        // test time how long the stop takes.
        served = std::async(std::launch::async, [this] { http->Serve(); });
    }

    // The order matters: Serve() must have returned and the late threads must be joined before the
    // transport they use is destroyed. Held replies are also dropped while it still exists. With
    // no transport the first block is skipped, so the call is harmless before the first Serve().
    void TearDown() override {
        if (http) {
            http->Stop();
            served.wait();
        }
        for (std::thread& t : late) {
            t.join();
        }
        held.clear();
        http.reset();
    }

    /// Keeps a request's reply unsent.
    void Hold(HttpReply reply) {
        std::lock_guard lock(mutex);
        held.push_back(std::move(reply));
    }

    std::unique_ptr<HttpTransport> http;
    int port = -1;
    std::future<void> served;
    // Guards held and late, which handlers fill while the test thread polls them.
    std::mutex mutex;
    std::vector<HttpReply> held;
    std::vector<std::thread> late;
};

// Each case breaks one request on a fresh transport, then checks both what that client sees and
// that a second client is still served.
TEST_F(Transport, AReplyThatCannotBeMadeIsAnswered500OrClosedAndServingGoesOn) {
    struct Case {
        const char* what;
        std::function<void(HttpReply)> fault;
        // Makes the error body throw as well, so no reply can be built at all.
        bool errorBodyFails;
        int status; ///< 0: closed without a reply
    };
    const std::vector<Case> cases = {
        {"making the reply throws",
         [](HttpReply reply) { reply([] {
                                   return HttpResponse{200, NotUtf8Json(), {}};
                               }); }, false, 500},
        {"the handler throws", [](HttpReply) { throw std::runtime_error("handler bug"); }, false, 500},
        {"the error record cannot be made either",
         [](HttpReply reply) { reply([] {
                                   return HttpResponse{200, NotUtf8Json(), {}};
                               }); }, true, 0},
        {"the handler throws and so does the error record",
         [](HttpReply) { throw std::runtime_error("bug"); }, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Stops the previous case's transport first. Serve() replaces http, which would otherwise
        // destroy a transport whose thread is still running.
        TearDown();
        Serve(
            [&c](HttpRequest request, HttpReply reply) {
                if (request.path == "/ok") {
                    reply([] { return HttpResponse{200, "{}", {}}; });
                } else {
                    c.fault(std::move(reply));
                }
            },
            [&c](int status, std::string_view message) {
                return c.errorBodyFails ? NotUtf8Json() : PlainError(status, message);
            });
        RawClient client(port);
        ASSERT_TRUE(client.Send(Request("/fault")));
        std::optional<RawReply> reply = client.ReadReply(5s);
        // ReadReply gives none for a timeout as well as for a close, so ReadUntilClosed has to
        // confirm that the connection really ended.
        if (c.status == 0) {
            EXPECT_FALSE(reply) << reply->head;
            EXPECT_TRUE(client.ReadUntilClosed(5s)) << "left open";
        } else {
            ASSERT_TRUE(reply);
            EXPECT_EQ(reply->status, c.status);
            EXPECT_EQ(reply->body, PlainError(c.status, ""));
        }
        // A new connection, because the faulty one may already be closed.
        RawClient next(port);
        ASSERT_TRUE(next.Send(Request("/ok")));
        std::optional<RawReply> served = next.ReadReply(5s);
        ASSERT_TRUE(served) << "not serving after the failure";
        EXPECT_EQ(served->status, 200);
    }
}

TEST_F(Transport, StopAnswersTheRequestsItHoldsClosesTheIdleOnesAndReturns) {
    Serve([this](HttpRequest request, HttpReply reply) {
        if (request.path == "/slow") {
            // Answered from another thread a moment later, as the writer answers after a commit.
            std::lock_guard lock(mutex);
            // The thread keeps its own copy of reply, so the handler returns at once and the
            // request stays open for about 300 ms.
            late.emplace_back([reply] {
                std::this_thread::sleep_for(300ms);
                reply([] { return HttpResponse{200, "{\"slow\":true}", {}}; });
            });
        } else {
            reply([] { return HttpResponse{200, "{}", {}}; });
        }
    });
    {
        RawClient idle(port);
        ASSERT_TRUE(idle.Send(Request("/ok")));
        ASSERT_TRUE(idle.ReadReply(5s));
        RawClient busy(port);
        ASSERT_TRUE(busy.Send(Request("/slow")));
        // Stopping before the handler has the request would test something else, so wait until its
        // thread exists. The lock ends with the loop body, before the sleep, which lets the
        // handler in.
        for (bool taken = false; !taken; std::this_thread::sleep_for(5ms)) {
            std::lock_guard lock(mutex);
            taken = !late.empty();
        }
        http->Stop();

        std::optional<RawReply> reply = busy.ReadReply(5s);
        ASSERT_TRUE(reply) << "a held request lost its reply";
        EXPECT_EQ(reply->body, "{\"slow\":true}");
        EXPECT_NE(reply->head.find("Connection: close"), std::string::npos) << reply->head;
        EXPECT_TRUE(busy.ReadUntilClosed(5s)) << "kept open after the stop";
        // The reply to /ok was already consumed, so whatever is left here would be bytes sent
        // without a request.
        std::optional<std::string> rest = idle.ReadUntilClosed(5s);
        ASSERT_TRUE(rest) << "an idle connection kept open after the stop";
        EXPECT_TRUE(rest->empty()) << *rest;
    }
    // Everything answered: no need to wait out the grace.
    EXPECT_EQ(served.wait_for(HttpTransport::kStopGrace - 1s), std::future_status::ready);
    EXPECT_FALSE(RawClient(port).Connected()) << "still accepting";
}

TEST_F(Transport, ARequestNeverAnsweredIsDroppedAfterTheGraceAndTheOthersAreAnswered) {
    Serve([this](HttpRequest request, HttpReply reply) {
        if (request.path == "/never") {
            // Hold() takes the mutex itself, and std::mutex is not recursive, so this branch must
            // run before the lock below.
            Hold(std::move(reply));
            return;
        }
        std::lock_guard lock(mutex);
        late.emplace_back([reply] {
            std::this_thread::sleep_for(300ms);
            reply([] { return HttpResponse{200, "{}", {}}; });
        });
    });
    RawClient stuck(port);
    RawClient busy(port);
    ASSERT_TRUE(stuck.Send(Request("/never")));
    ASSERT_TRUE(busy.Send(Request("/answered")));
    // Both requests must be with the handler before the stop: one that will never be answered and
    // one that will.
    for (bool both = false; !both; std::this_thread::sleep_for(5ms)) {
        std::lock_guard lock(mutex);
        both = held.size() == 1 && late.size() == 1;
    }
    http->Stop();
    std::optional<RawReply> reply = busy.ReadReply(5s);
    ASSERT_TRUE(reply) << "a held request lost its reply";
    EXPECT_EQ(reply->status, 200);
    // The held reply stays in held until TearDown(), so Serve() can return only by giving up on
    // it. The extra 3 s leaves room beyond the grace.
    EXPECT_EQ(served.wait_for(HttpTransport::kStopGrace + 3s), std::future_status::ready) << "never stopped";
}

} // namespace
