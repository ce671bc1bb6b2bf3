// paver-server at the edges of its resources: stopped under load, and held to few descriptors.
#include "ApiClient.h"
#include "DbPeek.h"
#include "RawClient.h"
#include "ScratchDir.h"
#include "ServerProcess.h"

#include "server/HttpTransport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <regex>
#include <sys/wait.h>
#include <thread>

namespace {

using namespace std::chrono_literals;

/// The number after `before` in text, or -1.
long NumberAfter(const std::string& text, const std::string& before) {
    std::smatch match;
    if (!std::regex_search(text, match, std::regex(before + "([0-9]+)"))) {
        return -1;
    }
    return std::stol(match[1]);
}

TEST(ServerStop, TheLastLineCountsEveryWriteOnDiskAndTheExitIsClean) {
    ScratchDir dir;
    std::string db = dir.File("accounts.db");
    ServerProcess server(db);
    ASSERT_TRUE(server.Started()) << server.Output();

    // Every request creates an account, so the writes on disk are the rows.
    std::atomic<bool> stop{false};
    std::atomic<int> answered{0};
    std::vector<std::thread> clients;
    for (int c = 0; c < 128; ++c) {
        clients.emplace_back([&, c] {
            ApiClient api(server.Port());
            for (int i = 0; !stop; ++i) {
                if (api.Register("stop-" + std::to_string(c) + "-" + std::to_string(i)).status != 200) {
                    return;
                }
                ++answered;
            }
        });
    }
    while (answered < 500) {
        std::this_thread::sleep_for(1ms);
    }
    int status = server.Stop(SIGTERM);
    stop = true;
    for (std::thread& t : clients) {
        t.join();
    }
    const std::string& output = server.Output();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
    long writes = NumberAfter(output, "stopped after ");
    ASSERT_GE(writes, 500) << output;
    EXPECT_EQ(writes, DbPeek::CountUsers(db)) << output;
}

TEST(ServerLimits, WithFewDescriptorsAndManyThreadsEveryRequestIsAnsweredOrRefused) {
    constexpr unsigned kOpenFiles = 400;
    ScratchDir dir;
    // Deadlines far past the test's own, so that a request left waiting is not closed as if refused.
    ServerProcess server(dir.File("accounts.db"),
                         {"--threads", "64", "--head-timeout", "60", "--body-timeout", "60"}, kOpenFiles);
    ASSERT_TRUE(server.Started()) << server.Output();
    long cap = NumberAfter(server.Output(), "at most ");
    ASSERT_GT(cap, 0) << server.Output();
    ASSERT_LT(cap, kOpenFiles) << server.Output();

    // More clients than the cap, all at once, each closed after its reply.
    const long clients = cap + 40;
    if (paver::server::HttpTransport::RaiseOpenFileLimit() < static_cast<std::size_t>(clients) + 100) {
        GTEST_SKIP() << "the open-file limit is too low to hold the clients";
    }
    std::vector<RawClient> connections;
    for (long i = 0; i < clients; ++i) {
        connections.emplace_back(server.Port());
        ASSERT_TRUE(connections.back().Connected());
    }
    for (long i = 0; i < clients; ++i) {
        std::string body = "mobile_id=few-files-" + std::to_string(i);
        connections[i].Send("POST /api/user/create/guest HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                            "Content-Type: application/x-www-form-urlencoded\r\nConnection: close\r\n"
                            "Content-Length: " +
                            std::to_string(body.size()) + "\r\n\r\n" + body);
    }
    int answered = 0;
    int hanging = 0;
    auto deadline = std::chrono::steady_clock::now() + 5s;
    for (RawClient& c : connections) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                          std::chrono::steady_clock::now());
        std::optional<RawReply> reply = c.ReadReply(std::max(left, 1ms));
        if (reply) {
            EXPECT_EQ(reply->status, 200) << reply->body;
            ++answered;
        } else if (!c.ClosedByServer()) {
            ++hanging;
        }
    }
    EXPECT_EQ(hanging, 0) << "requests neither answered nor refused";
    EXPECT_GE(answered, cap / 2);
    EXPECT_EQ(server.Output().find("unable to open"), std::string::npos) << server.Output();
}

TEST(ServerLimits, TooFewDescriptorsForTheThreadsAndTheDatabaseAreRefusedAtStart) {
    ScratchDir dir;
    ServerProcess server(dir.File("accounts.db"), {"--threads", "64"}, 150);
    EXPECT_FALSE(server.Started()) << server.Output();
    int status = server.Stop(SIGTERM);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << server.Output();
    EXPECT_NE(server.Output().find("open-file limit 150 is too low for 64 I/O threads"), std::string::npos)
        << server.Output();
}

} // namespace
