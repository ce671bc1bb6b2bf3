// What the server has answered it keeps: across a clean restart and across kill -9.
#include "ApiClient.h"
#include "DbPeek.h"
#include "ScratchDir.h"
#include "ServerProcess.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <sys/wait.h>
#include <thread>

namespace {

// Runs the server as a separate process on a database in a scratch directory, ends it with SIGTERM
// or SIGKILL, then starts another on the same file and compares what it reports with what the
// first one confirmed. Registering a known device again is how the tests read an account back,
// since the reply carries its stored progress. DbPeek looks at the file itself, past the server.
class Durability : public ::testing::Test {
protected:
    std::unique_ptr<ServerProcess> Start() {
        auto server = std::make_unique<ServerProcess>(db);
        EXPECT_TRUE(server->Started()) << server->Output();
        return server;
    }

    ScratchDir dir;
    // Declared after dir because its initialiser calls dir.File.
    std::string db = dir.File("accounts.db");
};

TEST_F(Durability, ProgressSurvivesARestart) {
    std::string email;
    {
        auto server = Start();
        {
            // Hung up before the stop, so the server need not wait out the idle connection.
            ApiClient api(server->Port());
            email = api.Register("device-1").json["data"]["user"]["email"];
            ASSERT_EQ(api.Upload(email, {{"levels", "12"}, {"coins", "340"}}).status, 200);
            ASSERT_EQ(api.Gameplay("device-1").status, 200);
        }
        // Stop returns a wait status. Exit code 0 shows the server shut itself down; a process
        // ended by the signal would fail WIFEXITED.
        int status = server->Stop(SIGTERM);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << server->Output();
    }
    auto server = Start();
    ApiClient api(server->Port());
    nlohmann::json user = api.Register("device-1").json["data"]["user"];
    EXPECT_EQ(user["email"], email);
    EXPECT_EQ(user["levels"], "12");
    EXPECT_EQ(user["coins"], "340");
    EXPECT_EQ(user["total_game_played"], "1");
    EXPECT_EQ(DbPeek::CountUsers(db), 1);
}

TEST_F(Durability, KillNineRightAfterTheReplyLosesNothing) {
    std::string email;
    {
        auto server = Start();
        ApiClient api(server->Port());
        email = api.Register("device-1").json["data"]["user"]["email"];
        ASSERT_EQ(api.Gameplay("device-1").status, 200);
        ASSERT_EQ(api.Upload(email, {{"levels", "5"}, {"car_data", "6"}}).status, 200);
        // Nothing lies between the last 200 and the kill, so a write still held in the server's
        // own memory would be missing below.
        server->Stop(SIGKILL);
    }
    {
        auto server = Start();
        ApiClient api(server->Port());
        nlohmann::json user = api.Register("device-1").json["data"]["user"];
        EXPECT_EQ(user["email"], email);
        EXPECT_EQ(user["levels"], "5");
        EXPECT_EQ(user["car_data"], "6");
        EXPECT_EQ(user["total_game_played"], "1");
        // A registration that created an account, then kill -9 at once.
        ASSERT_EQ(api.Register("device-2").status, 200);
        server->Stop(SIGKILL);
    }
    EXPECT_EQ(DbPeek::CountUsers(db), 2);
}

TEST_F(Durability, EveryAcknowledgedUploadSurvivesKillNineUnderLoad) {
    constexpr int kClients = 32;
    std::vector<std::string> emails(kClients);
    auto server = Start();
    {
        ApiClient api(server->Port());
        for (int i = 0; i < kClients; ++i) {
            emails[i] = api.Register("device-" + std::to_string(i)).json["data"]["user"]["email"];
        }
    }
    // Each client uploads 1, 2, 3, ... as its coins and notes the last value the server confirmed.
    std::vector<std::atomic<int>> acknowledged(kClients);
    // Raised before each send, while acknowledged follows the 200. If the kill comes with 51 sent
    // and 50 confirmed, a stored value of 50 or 51 is right.
    std::vector<std::atomic<int>> attempted(kClients);
    std::atomic<bool> stop{false};
    std::vector<std::thread> clients;
    for (int i = 0; i < kClients; ++i) {
        clients.emplace_back([&, i] {
            ApiClient api(server->Port());
            for (int coins = 1; !stop; ++coins) {
                attempted[i] = coins;
                if (api.Upload(emails[i], {{"coins", std::to_string(coins)}}).status != 200) {
                    return;
                }
                acknowledged[i] = coins;
            }
        });
    }
    // Only the last client is watched. Another may still stand at 0, which the bounds below allow,
    // as a new account has "0" coins.
    while (acknowledged[kClients - 1] < 50) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The kill comes before stop is set, so clients are still uploading when the server dies.
    server->Stop(SIGKILL);
    stop = true;
    // The threads use server and the counters, so they must end before server is replaced and the
    // counters are compared.
    for (auto& t : clients) {
        t.join();
    }

    server = Start();
    ApiClient api(server->Port());
    for (int i = 0; i < kClients; ++i) {
        int stored = std::stoi(
            api.Register("device-" + std::to_string(i)).json["data"]["user"]["coins"].get<std::string>());
        EXPECT_GE(stored, acknowledged[i].load()) << "client " << i;
        EXPECT_LE(stored, attempted[i].load()) << "client " << i;
    }
    EXPECT_EQ(DbPeek::Scalar(db, "PRAGMA integrity_check"), "ok");
}

} // namespace
