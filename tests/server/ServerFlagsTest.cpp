// paver-server's command line, its defaults and the schema check at start.
#include "ApiClient.h"
#include "DbPeek.h"
#include "ScratchDir.h"
#include "ServerProcess.h"

#include <gtest/gtest.h>

namespace {

// Naming the flag in the failure message shows which one the help text lacks.
TEST(ServerFlags, HelpDescribesEveryFlag) {
    ServerProcess::Exit help = ServerProcess::Run({"--help"});
    EXPECT_EQ(help.code, 0);
    for (const char* flag : {"--host", "--port", "--db", "--game-version", "--threads", "--max-connections",
                             "--head-timeout", "--body-timeout", "--idle-timeout", "--help"}) {
        EXPECT_NE(help.output.find(flag), std::string::npos) << flag;
    }
}

// Bad usage exits with 2, unlike the start failures further down, which exit with 1. The cases mix
// "--flag value" and "--flag=value", so both spellings are covered.
TEST(ServerFlags, BadFlagsAreRefusedWithTheReason) {
    struct Case {
        std::vector<std::string> args;
        // Either the flag or the rejected value: "--port 70000", above the highest TCP port 65535,
        // must be answered with 70000, while "--threads 0" must be answered with --threads.
        std::string named; ///< what the message must mention
    };
    const std::vector<Case> cases = {
        {{"--bogus"}, "--bogus"},
        {{"stray"}, "stray"},
        {{"--port"}, "--port"},
        {{"--port", "abc"}, "abc"},
        {{"--port", "70000"}, "70000"},
        {{"--port=-1"}, "-1"},
        {{"--threads", "0"}, "--threads"},
        {{"--db", ""}, "--db"},
        {{"--host="}, "--host"},
        {{"--help=yes"}, "--help"},
        {{"--max-connections", "0"}, "--max-connections"},
        {{"--head-timeout", "0"}, "--head-timeout"},
        {{"--idle-timeout=x"}, "--idle-timeout"},
        {{"--body-timeout", "3601"}, "3601"},
        {{"--game-version", "1.0\xff"}, "--game-version"},
        {{"--game-version=1.0\xc0\xaf"}, "--game-version"}, // an overlong '/'
        {{"--game-version", "1.0\n"}, "--game-version"},
        {{"--game-version", "1.0\x7f"}, "--game-version"},
        {{"--game-version", "1.0\xc2\x85"}, "--game-version"}, // NEXT LINE, a C1 control
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named);
        ServerProcess::Exit run = ServerProcess::Run(c.args);
        EXPECT_EQ(run.code, 2) << run.output;
        EXPECT_NE(run.output.find(c.named), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("usage:"), std::string::npos) << run.output;
    }
}

// No host is passed, so the address in the output is the default one.
TEST(ServerFlags, ListensOnLoopbackAndNamesTheBuiltGameVersion) {
    ScratchDir dir;
    ServerProcess server(dir.File("a.db"));
    ASSERT_TRUE(server.Started()) << server.Output();
    EXPECT_NE(server.Output().find("listening on http://127.0.0.1:"), std::string::npos);
    ApiClient api(server.Port());
    EXPECT_EQ(api.Register("d").json["version"], PAVER_EXPECTED_GAME_VERSION);
}

// Two different calls are checked, so the flag has to reach more than the registration reply.
TEST(ServerFlags, GameVersionFlagNamesTheVersionInEveryReply) {
    ScratchDir dir;
    ServerProcess server(dir.File("a.db"), {"--game-version", "2.0-test"});
    ASSERT_TRUE(server.Started()) << server.Output();
    ApiClient api(server.Port());
    EXPECT_EQ(api.Register("d").json["version"], "2.0-test");
    EXPECT_EQ(api.Gameplay("unknown").json["version"], "2.0-test");
}

// The bytes ce b2 are the well-formed UTF-8 for U+03B2. Bytes above 0x7f are therefore not refused
// as such, only malformed sequences and control characters like those in the cases above.
TEST(ServerFlags, AGameVersionBeyondAsciiIsKept) {
    ScratchDir dir;
    ServerProcess server(dir.File("a.db"), {"--game-version", "2.0-\xce\xb2"});
    ASSERT_TRUE(server.Started()) << server.Output();
    EXPECT_EQ(ApiClient(server.Port()).Register("d").json["version"], "2.0-\xce\xb2");
}

TEST(ServerFlags, AListenErrorNamesTheAddressThePortAndTheReason) {
    ScratchDir dir;
    ServerProcess first(dir.File("a.db"));
    ASSERT_TRUE(first.Started()) << first.Output();
    std::string port = std::to_string(first.Port());
    // The first server still holds this port. The second gets its own database file, so the port
    // is the only thing they compete for.
    ServerProcess::Exit busy = ServerProcess::Run({"--port", port, "--db", dir.File("b.db")});
    EXPECT_EQ(busy.code, 1) << busy.output;
    EXPECT_NE(busy.output.find("cannot listen on 127.0.0.1 port " + port + ": Address already in use"),
              std::string::npos)
        << busy.output;

    // Names under .invalid are reserved and never resolve. The port is still the busy one, so the
    // check below that "in use" is absent shows that the reason given belongs to the host and not
    // to the port.
    ServerProcess::Exit badHost =
        ServerProcess::Run({"--host", "no-such-host.invalid", "--port", port, "--db", dir.File("c.db")});
    EXPECT_EQ(badHost.code, 1) << badHost.output;
    EXPECT_NE(badHost.output.find("cannot listen on no-such-host.invalid port " + port + ": "),
              std::string::npos)
        << badHost.output;
    EXPECT_EQ(badHost.output.find("in use"), std::string::npos) << badHost.output;
}

// SQLite can create a missing file but not the missing folders above it, so the open fails and the
// process exits with 1.
TEST(ServerFlags, ADatabaseThatCannotBeOpenedIsAnError) {
    ServerProcess::Exit run =
        ServerProcess::Run({"--port", "0", "--db", "/nonexistent-folder/x/accounts.db"});
    EXPECT_EQ(run.code, 1) << run.output;
    EXPECT_NE(run.output.find("cannot open database"), std::string::npos) << run.output;
}

TEST(ServerSchema, MigrationRunsOnceAndRecordsTheVersion) {
    ScratchDir dir;
    std::string db = dir.File("a.db");
    // The server is destroyed at the end of each pass, so the second start opens a database that
    // already has its schema. Both passes register the same "d", and the single user counted
    // afterwards shows that the data survived the restart.
    for (int start = 0; start < 2; ++start) {
        ServerProcess server(db);
        ASSERT_TRUE(server.Started()) << server.Output();
        ApiClient(server.Port()).Register("d");
    }
    EXPECT_EQ(DbPeek::CountUsers(db), 1);
    // One row, at the version this server writes.
    EXPECT_EQ(DbPeek::Scalar(db, "SELECT count(*) || ':' || max(version) FROM schema_version"), "1:1");
    // WAL mode is stored in the database file, so a separate connection sees it after the server
    // is gone.
    EXPECT_EQ(DbPeek::Scalar(db, "PRAGMA journal_mode"), "wal");
}

TEST(ServerSchema, ADatabaseFromANewerServerIsRefused) {
    ScratchDir dir;
    std::string db = dir.File("a.db");
    // The file is prepared before any server runs, with a version far above the 1 that this server
    // writes. It must exit with 1 and say why, not start on a schema it does not know.
    DbPeek::Exec(
        db,
        "CREATE TABLE schema_version (version INTEGER NOT NULL); INSERT INTO schema_version VALUES (99);");
    ServerProcess::Exit run = ServerProcess::Run({"--port", "0", "--db", db});
    EXPECT_EQ(run.code, 1) << run.output;
    EXPECT_NE(run.output.find("newer"), std::string::npos) << run.output;
}

} // namespace
