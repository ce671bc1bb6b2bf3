// paver-server's command line, its defaults and the schema check at start.
#include "ApiClient.h"
#include "DbPeek.h"
#include "ScratchDir.h"
#include "ServerProcess.h"

#include <gtest/gtest.h>

namespace {

TEST(ServerFlags, HelpDescribesEveryFlag) {
    ServerProcess::Exit help = ServerProcess::Run({"--help"});
    EXPECT_EQ(help.code, 0);
    for (const char* flag : {"--host", "--port", "--db", "--game-version", "--help"}) {
        EXPECT_NE(help.output.find(flag), std::string::npos) << flag;
    }
}

TEST(ServerFlags, BadFlagsAreRefusedWithTheReason) {
    struct Case {
        std::vector<std::string> args;
        std::string named; ///< what the message must mention
    };
    const std::vector<Case> cases = {
        {{"--bogus"}, "--bogus"},          {{"stray"}, "stray"},           {{"--port"}, "--port"},
        {{"--port", "abc"}, "abc"},        {{"--port", "70000"}, "70000"}, {{"--port=-1"}, "-1"},
        {{"--threads", "0"}, "--threads"}, {{"--db", ""}, "--db"},         {{"--host="}, "--host"},
        {{"--help=yes"}, "--help"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named);
        ServerProcess::Exit run = ServerProcess::Run(c.args);
        EXPECT_EQ(run.code, 2) << run.output;
        EXPECT_NE(run.output.find(c.named), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("usage:"), std::string::npos) << run.output;
    }
}

TEST(ServerFlags, ListensOnLoopbackAndNamesTheBuiltGameVersion) {
    ScratchDir dir;
    ServerProcess server(dir.File("a.db"));
    ASSERT_TRUE(server.Started()) << server.Output();
    EXPECT_NE(server.Output().find("listening on http://127.0.0.1:"), std::string::npos);
    ApiClient api(server.Port());
    EXPECT_EQ(api.Register("d").json["version"], PAVER_EXPECTED_GAME_VERSION);
}

TEST(ServerFlags, GameVersionFlagNamesTheVersionInEveryReply) {
    ScratchDir dir;
    ServerProcess server(dir.File("a.db"), {"--game-version", "2.0-test"});
    ASSERT_TRUE(server.Started()) << server.Output();
    ApiClient api(server.Port());
    EXPECT_EQ(api.Register("d").json["version"], "2.0-test");
    EXPECT_EQ(api.Gameplay("unknown").json["version"], "2.0-test");
}

TEST(ServerFlags, APortInUseIsAnError) {
    ScratchDir dir;
    ServerProcess first(dir.File("a.db"));
    ASSERT_TRUE(first.Started()) << first.Output();
    ServerProcess::Exit second =
        ServerProcess::Run({"--port", std::to_string(first.Port()), "--db", dir.File("b.db")});
    EXPECT_EQ(second.code, 1) << second.output;
    EXPECT_NE(second.output.find("cannot listen"), std::string::npos) << second.output;
}

TEST(ServerFlags, ADatabaseThatCannotBeOpenedIsAnError) {
    ServerProcess::Exit run =
        ServerProcess::Run({"--port", "0", "--db", "/nonexistent-folder/x/accounts.db"});
    EXPECT_EQ(run.code, 1) << run.output;
    EXPECT_NE(run.output.find("cannot open database"), std::string::npos) << run.output;
}

TEST(ServerSchema, MigrationRunsOnceAndRecordsTheVersion) {
    ScratchDir dir;
    std::string db = dir.File("a.db");
    for (int start = 0; start < 2; ++start) {
        ServerProcess server(db);
        ASSERT_TRUE(server.Started()) << server.Output();
        ApiClient(server.Port()).Register("d");
    }
    EXPECT_EQ(DbPeek::CountUsers(db), 1);
    // One row, at the version this server writes.
    EXPECT_EQ(DbPeek::Scalar(db, "SELECT count(*) || ':' || max(version) FROM schema_version"), "1:1");
    EXPECT_EQ(DbPeek::Scalar(db, "PRAGMA journal_mode"), "wal");
}

TEST(ServerSchema, ADatabaseFromANewerServerIsRefused) {
    ScratchDir dir;
    std::string db = dir.File("a.db");
    DbPeek::Exec(
        db,
        "CREATE TABLE schema_version (version INTEGER NOT NULL); INSERT INTO schema_version VALUES (99);");
    ServerProcess::Exit run = ServerProcess::Run({"--port", "0", "--db", db});
    EXPECT_EQ(run.code, 1) << run.output;
    EXPECT_NE(run.output.find("newer"), std::string::npos) << run.output;
}

} // namespace
