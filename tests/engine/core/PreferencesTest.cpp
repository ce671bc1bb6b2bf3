/*
 * Checks the key-value store both through its calls and through what it leaves on disk. Tests
 * usually save through one Preferences object and open another on the same path, so whatever the
 * second one reads has come from the file. Opening a store does work of its own: it moves a
 * damaged file aside, follows links and clears the remains of interrupted saves. Captured log
 * lines are counted, so that normal use stays silent and a failure is reported. Some tests fork a
 * child process to show what outlives a process and what does not.
 */
#include "engine/core/Preferences.h"

#include "engine/core/Log.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <limits>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using eng::LogCapture;
using eng::LogLevel;
using eng::Preferences;
using namespace std::string_literals;

namespace {

// Gives each test its own folders, so files left by one test cannot affect another.
class PreferencesTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes the test framework skip the test body, so no test goes on to
    // build paths from an empty folder name.
    void SetUp() override { ASSERT_FALSE(folder.Path().empty()); }

    // Returns the same path each time, so opening it again within a test acts as a reload.
    std::filesystem::path StorePath() const { return folder / "prefs.json"; }

    std::vector<std::string> FolderEntries() const { return Entries(folder.Path()); }
    // Directory iteration has no specified order, so the names are sorted to let tests compare
    // them with a fixed list.
    static std::vector<std::string> Entries(const std::filesystem::path& where) {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(where)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    /// A store saved with this level at a path of elsewhere; returns the path.
    std::filesystem::path StoreElsewhere(std::int32_t level) const {
        const auto path = elsewhere / "real.json";
        // The store is local, so by the time the path is returned just the file remains.
        Preferences store(path);
        store.SetInt("SavedLevel", level);
        EXPECT_TRUE(store.Save());
        return path;
    }

    // Holds the store, or the link that stands in its place.
    TempFolder folder;
    TempFolder elsewhere; ///< another folder, for a link's target
};

// Runs body in a child process that ends with _exit, the way a killed game ends: no destructors, no
// flushing, nothing after it. Returns the child's exit code.
int InChildProcess(const std::function<int()>& body) {
    // The child works on a copy of the parent's memory, so what it changes there, failed
    // expectations included, does not come back. The bodies therefore report through their return
    // value, and data passes through the disk.
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::_exit(body());
    }
    // Waiting here ensures the child has finished with the file before the parent opens it.
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child ended by a signal has no exit code. Real codes run from 0 to 255, so -1 cannot be
    // mistaken for one.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

TEST_F(PreferencesTest, ReadsGiveTheDefaultUntilWrittenAndKeysMatchExactly) {
    Preferences prefs(StorePath());
    EXPECT_EQ(prefs.GetInt("SavedLevel", 1), 1);
    EXPECT_EQ(prefs.GetString("UserEmail", "none"), "none");
    EXPECT_FALSE(prefs.HasKey("LastClaimDate"));

    prefs.SetInt("TotalCoins", 250);
    prefs.SetString("LastClaimDate", "");
    EXPECT_EQ(prefs.GetInt("TotalCoins", 0), 250);
    // A different case or a trailing space makes another key, so both reads give their default.
    EXPECT_EQ(prefs.GetInt("totalcoins", -1), -1);
    EXPECT_EQ(prefs.GetInt("TotalCoins ", -1), -1);
    EXPECT_TRUE(prefs.HasKey("LastClaimDate")) << "an empty text is still a value";
    EXPECT_EQ(prefs.GetString("LastClaimDate", "x"), "");
}

TEST_F(PreferencesTest, AKeyHoldsOneTypeAndTheLaterWriteWins) {
    Preferences prefs(StorePath());
    prefs.SetInt("UnlimitedLife", 1);
    // A number read as text is not converted; the key counts as absent for that type.
    EXPECT_EQ(prefs.GetString("UnlimitedLife", "absent"), "absent");

    prefs.SetString("UnlimitedLife", "1");
    // The default -7 differs from the stored "1", so a text quietly parsed as a number would show
    // up.
    EXPECT_EQ(prefs.GetInt("UnlimitedLife", -7), -7);
    EXPECT_EQ(prefs.GetString("UnlimitedLife", ""), "1");

    ASSERT_TRUE(prefs.Save());
    // The replaced number must be gone from the file too. A key stored as both types makes the
    // file unreadable, as a later test shows.
    Preferences reread(StorePath());
    EXPECT_EQ(reread.GetInt("UnlimitedLife", -7), -7);
    EXPECT_EQ(reread.GetString("UnlimitedLife", ""), "1");
}

TEST_F(PreferencesTest, EveryValueSurvivesSaveAndReloadByteForByte) {
    // These values strain a JSON file: quotes, control characters, and bytes that are not UTF-8 in
    // both a value and a key. The s suffix on the controls text keeps its length past the embedded
    // zero byte, where a plain literal would be cut short.
    const std::pair<std::string, std::string> texts[] = {
        {"plain", "player@example.test"},
        {"utf8", "Zo\xc3\xab \xf0\x9f\x9a\x97 \xe6\x97\xa5\xe6\x9c\xac"},
        {"json body", R"({"message":"ok","data":{"user":{"email":"a\"b"}}})"},
        {"controls", "line\nbreak\ttab\\slash\0nul"s},
        {"invalid utf8", "\xff\xfe\xc3("},
        {"\xff key not utf8", "v"},
        {"long", std::string(100'000, 'z')},
    };
    // The limits of the 32-bit range check that neither end is clipped or wraps on the way through
    // the file.
    const std::pair<std::string, std::int32_t> numbers[] = {
        {"zero", 0},
        {"negative", -42},
        {"min", std::numeric_limits<std::int32_t>::min()},
        {"max", std::numeric_limits<std::int32_t>::max()},
        {"\xc0 bad key", 9},
    };
    {
        // This scope ends before the reload, so the second object cannot share anything with the
        // first but the file.
        Preferences prefs(StorePath());
        for (const auto& [key, value] : texts) {
            prefs.SetString(key, value);
        }
        for (const auto& [key, value] : numbers) {
            prefs.SetInt(key, value);
        }
        ASSERT_TRUE(prefs.Save());
    }
    // Capturing starts after the save, so the count below covers the reload: odd bytes must load
    // without a complaint.
    LogCapture log;
    Preferences reread(StorePath());
    for (const auto& [key, value] : texts) {
        // The default differs from all the stored texts, so a lost key cannot pass as a match.
        EXPECT_EQ(reread.GetString(key, "<absent>"), value) << key;
    }
    for (const auto& [key, value] : numbers) {
        EXPECT_EQ(reread.GetInt(key, 12345), value) << key;
    }
    EXPECT_EQ(log.Lines().size(), 0u);
}

TEST_F(PreferencesTest, SaveLeavesOnlyTheStoreFileAndCreatesItsFolder) {
    // Neither "a" nor "b" exists yet, so the save has to create both levels.
    const auto nested = folder / "a" / "b" / "prefs.json";
    Preferences prefs(nested);
    EXPECT_FALSE(std::filesystem::exists(nested)) << "loading never writes";
    prefs.SetInt("Sound", 0);
    ASSERT_TRUE(prefs.Save());
    // The first save creates the file and the second replaces an existing one; neither may leave a
    // helper file behind.
    ASSERT_TRUE(prefs.Save());
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(nested.parent_path())) {
        names.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(names, std::vector<std::string>{"prefs.json"});
}

TEST_F(PreferencesTest, AFailedSaveIsReportedAndDoesNotCrash) {
    // A plain file stands where the store's folder would have to be, so the folder cannot be
    // created and the save must fail.
    TempFolder::Write(folder / "not-a-folder", "x");
    Preferences prefs(folder / "not-a-folder" / "prefs.json");
    prefs.SetInt("Music", 1);
    LogCapture log;
    EXPECT_FALSE(prefs.Save());
    EXPECT_EQ(log.Lines().size(), 1u);
    // The count above does not stop the test when it fails, so the empty check keeps the index
    // from reading past the end.
    EXPECT_TRUE(log.Lines().empty() || log.Lines()[0].level == LogLevel::Error);
    EXPECT_EQ(prefs.GetInt("Music", 0), 1) << "the values stay in memory";
}

TEST_F(PreferencesTest, AnActionsWritesReachTheDiskInItsOneSaveAndAFailedSaveLosesNone) {
    Preferences prefs(StorePath());
    prefs.SetInt("TotalCoins", 100);
    ASSERT_TRUE(prefs.Save());
    {
        // While an Action is open, Save calls on the same store are held back, and the outermost
        // Commit does the one real save.
        Preferences::Action purchase(prefs);
        prefs.SetInt("TotalCoins", 0);
        EXPECT_TRUE(prefs.Save()) << "inside an action a save only falls due";
        {
            Preferences::Action inner(prefs);
            prefs.SetString("TinyTurbo", "1");
            prefs.Save();
            // Committing a nested action succeeds without touching the disk, because the outer one
            // is still open.
            EXPECT_TRUE(inner.Commit());
        }
        // A separate object reads the file here, since prefs itself already answers 0 from memory.
        EXPECT_EQ(Preferences(StorePath()).GetInt("TotalCoins", -1), 100) << "nothing on disk mid-action";
        EXPECT_TRUE(purchase.Commit());
    }
    Preferences disk(StorePath());
    EXPECT_EQ(disk.GetInt("TotalCoins", -1), 0);
    EXPECT_EQ(disk.GetString("TinyTurbo", ""), "1");

    // A full disk at the action's save: the old file stays, the writes stay whole in memory, and the
    // next save stores them all.
    prefs.FailSaveAfter(0, ENOSPC);
    LogCapture log;
    {
        Preferences::Action claim(prefs);
        prefs.SetInt("TotalCoins", 50);
        prefs.SetInt("DailyRewardDay", 1);
        prefs.Save();
        // The failed commit returns false but does not roll back: 50 coins and the reward day
        // remain in memory.
        EXPECT_FALSE(claim.Commit());
    }
    EXPECT_TRUE(log.Contains(std::strerror(ENOSPC))) << "the failure is logged with its reason";
    // The file still holds the 0 from the purchase, so the failed save did not leave a
    // half-written store.
    EXPECT_EQ(Preferences(StorePath()).GetInt("TotalCoins", -1), 0);
    EXPECT_FALSE(Preferences(StorePath()).HasKey("DailyRewardDay"));
    EXPECT_FALSE(prefs.Save()) << "the disk is still full";
    prefs.FailSaveAfter(-1, 0);
    // No value is set again before this save, so both writes must have been kept since the failed
    // commit.
    ASSERT_TRUE(prefs.Save());
    EXPECT_EQ(Preferences(StorePath()).GetInt("TotalCoins", -1), 50);
    EXPECT_EQ(Preferences(StorePath()).GetInt("DailyRewardDay", -1), 1);
}

TEST_F(PreferencesTest, UnsavedWritesAreNotWrittenOnDestruction) {
    {
        Preferences prefs(StorePath());
        prefs.SetInt("SavedLevel", 4);
        ASSERT_TRUE(prefs.Save());
        // This value and the next stay in memory alone. Destruction drops them, and the reload
        // finds 4 from the last save.
        prefs.SetInt("SavedLevel", 5);
        prefs.SetInt("TutorialCompleted", 1);
    }
    Preferences reread(StorePath());
    EXPECT_EQ(reread.GetInt("SavedLevel", 1), 4);
    EXPECT_FALSE(reread.HasKey("TutorialCompleted"));
}

TEST_F(PreferencesTest, ASavedValueReachesTheNextProcess) {
    const auto path = StorePath();
    const int code = InChildProcess([&] {
        Preferences prefs(path);
        prefs.SetInt("SavedLevel", 7);
        prefs.SetString("UserEmail", "guest@device");
        // The save result becomes the exit code, which is how the parent learns of a failure.
        return prefs.Save() ? 0 : 1;
    });
    ASSERT_EQ(code, 0);

    // This process has not opened the store before, so 7 can have come from nowhere but the
    // child's file.
    Preferences reread(path);
    EXPECT_EQ(reread.GetInt("SavedLevel", 1), 7);
    EXPECT_EQ(reread.GetString("UserEmail", ""), "guest@device");

    // And back: a value this process saves is what a further process starts with.
    reread.SetInt("TotalCoins", 90);
    ASSERT_TRUE(reread.Save());
    // The child opens the store itself and compares there, returning 0 on a match.
    EXPECT_EQ(InChildProcess([&] { return Preferences(path).GetInt("TotalCoins", 0) == 90 ? 0 : 1; }), 0);
}

TEST_F(PreferencesTest, WritesAfterTheLastSaveDieWithTheProcess) {
    const auto path = StorePath();
    const int code = InChildProcess([&] {
        Preferences prefs(path);
        prefs.SetInt("TotalCoins", 100);
        if (!prefs.Save()) {
            return 1;
        }
        // Changed after the save, so the file keeps 100.
        prefs.SetInt("TotalCoins", 150);
        prefs.SetInt("TutorialCompleted", 1);
        return 0; // killed before any further save
    });
    ASSERT_EQ(code, 0);

    Preferences reread(path);
    EXPECT_EQ(reread.GetInt("TotalCoins", 0), 100);
    EXPECT_FALSE(reread.HasKey("TutorialCompleted"));
}

TEST_F(PreferencesTest, AMissingStoreIsEmptyAndQuiet) {
    LogCapture log;
    Preferences prefs(StorePath());
    EXPECT_FALSE(prefs.HasKey("SavedLevel"));
    // An empty path means that nothing was moved. A store that does not exist yet is a normal
    // first start, not a damaged one.
    EXPECT_TRUE(prefs.MovedAsidePath().empty());
    EXPECT_EQ(log.Lines().size(), 0u);
}

TEST_F(PreferencesTest, AnUnreadableStoreIsMovedAsideLoggedAndDefaultsUsed) {
    std::string saved;
    {
        // A real store is saved first, so that the truncated case is the first half of a genuine
        // file.
        Preferences prefs(StorePath());
        prefs.SetInt("SavedLevel", 12);
        prefs.SetString("UserEmail", "someone@example.test");
        ASSERT_TRUE(prefs.Save());
        saved = TempFolder::Read(StorePath());
    }
    struct BadFile {
        const char* what;
        std::string bytes;
    };
    // The first cases are not JSON at all; the later ones are valid JSON in the wrong shape.
    // 4294967296 is 2 to the 32nd, which would wrap to 0 in 32 bits, and 2.5 would lose its
    // fraction. One misplaced or mistyped entry rejects the whole file. The garbage literal is
    // split after \x7f because the E that follows is a hex digit and would join the escape.
    const BadFile cases[] = {
        {"truncated", saved.substr(0, saved.size() / 2)},
        {"garbage", "\x7f"
                    "ELF\x02\x01\x01\0\0\xff\xfe"s},
        {"empty", ""},
        {"not an object", "[1, 2, 3]"},
        {"integer too wide", R"({"int": {"SavedLevel": 4294967296}, "text": {}})"},
        {"integer not whole", R"({"int": {"SavedLevel": 2.5}, "text": {}})"},
        {"text not a string", R"({"int": {}, "text": {"UserEmail": 5}})"},
        {"key stored twice", R"({"int": {"SavedLevel": 3}, "text": {"SavedLevel": "3"}})"},
        {"a flat object of keys", R"({"SavedLevel": 42, "TotalCoins": 9000})"},
        {"the sections under other names", R"({"ints": {"SavedLevel": 42}, "texts": {"UserEmail": "a@b"}})"},
        {"a section beside something else", R"({"int": {"SavedLevel": 4}, "text": {}, "TotalCoins": 9000})"},
    };
    for (const auto& bad : cases) {
        SCOPED_TRACE(bad.what);
        // Each case begins with an empty folder, so a file moved aside earlier cannot be taken for
        // this one's.
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
            std::filesystem::remove(entry.path());
        }
        TempFolder::Write(StorePath(), bad.bytes);

        LogCapture log;
        Preferences prefs(StorePath());
        // Several bad files do contain a SavedLevel, such as 42. The default shows that no part of
        // a rejected file is used.
        EXPECT_EQ(prefs.GetInt("SavedLevel", 1), 1);
        EXPECT_FALSE(prefs.HasKey("UserEmail"));

        const auto aside = prefs.MovedAsidePath();
        ASSERT_FALSE(aside.empty());
        EXPECT_EQ(aside.parent_path(), folder.Path());
        // Searching backwards from position 0 can match at the start alone, which makes this a
        // prefix test.
        EXPECT_EQ(aside.filename().string().rfind("prefs.json.corrupt-", 0), 0u) << aside;
        EXPECT_EQ(TempFolder::Read(aside), bad.bytes) << "the bad file is kept as it was";
        // The bad file is moved, not copied, so the store's own path is free for the next save.
        EXPECT_FALSE(std::filesystem::exists(StorePath()));

        const auto lines = log.Lines();
        // The single error has to name both the store and the place it went to, so that the file
        // can be found again.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].level, LogLevel::Error);
        EXPECT_NE(lines[0].text.find(StorePath().string()), std::string::npos) << lines[0].text;
        EXPECT_NE(lines[0].text.find(aside.string()), std::string::npos) << lines[0].text;

        // The game goes on from defaults and its next save is a good store again.
        prefs.SetInt("SavedLevel", 2);
        ASSERT_TRUE(prefs.Save());
        LogCapture quiet;
        EXPECT_EQ(Preferences(StorePath()).GetInt("SavedLevel", 1), 2);
        EXPECT_EQ(quiet.Lines().size(), 0u);
    }
}

TEST_F(PreferencesTest, ASecondBadStoreDoesNotOverwriteTheFirstOneMovedAside) {
    TempFolder::Write(StorePath(), "first{");
    // Opening the store is enough to move the bad file. The temporary object is gone straight
    // after, and its path is copied out.
    const auto firstAside = Preferences(StorePath()).MovedAsidePath();
    TempFolder::Write(StorePath(), "second{");
    const auto secondAside = Preferences(StorePath()).MovedAsidePath();

    ASSERT_FALSE(firstAside.empty());
    ASSERT_FALSE(secondAside.empty());
    EXPECT_NE(firstAside, secondAside);
    EXPECT_EQ(TempFolder::Read(firstAside), "first{");
    EXPECT_EQ(TempFolder::Read(secondAside), "second{");
    // Two files moved aside and no store: neither opening wrote a new one.
    EXPECT_EQ(FolderEntries().size(), 2u);
}

namespace {

/// What is at path without following a link: its type and, for a link, where it points.
std::string Describe(const std::filesystem::path& path) {
    std::error_code error;
    // The error_code form reports a missing path through the status instead of throwing.
    const auto status = std::filesystem::symlink_status(path, error);
    switch (status.type()) {
    case std::filesystem::file_type::symlink:
        return "link to " + std::filesystem::read_symlink(path, error).string();
    case std::filesystem::file_type::directory:
        return "directory";
    // Named by type alone, because opening a FIFO to read would wait for a writer.
    case std::filesystem::file_type::fifo:
        return "fifo";
    case std::filesystem::file_type::regular:
        return "file: " + TempFolder::Read(path);
    case std::filesystem::file_type::not_found:
        return "nothing";
    default:
        return "other";
    }
}

/// The pid of a process that has ended, as an interrupted save leaves it in a temporary file's name.
pid_t EndedProcessId() {
    // The child exits at once and is then waited for. Without the wait it would linger as a
    // zombie, and its pid would still belong to an existing process.
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::_exit(0);
    }
    ::waitpid(pid, nullptr, 0);
    return pid;
}

} // namespace

TEST_F(PreferencesTest, SomethingThatIsNotAFileIsNeitherReadMovedNorReplaced) {
    std::filesystem::create_directory(folder / "folder");
    TempFolder::Write(folder / "folder" / "inside", "kept");
    // Nothing ever writes to this FIFO, so a store that opened it for reading in the usual way
    // would hang the test.
    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
    std::filesystem::create_symlink("fifo", folder / "link-to-fifo");
    std::filesystem::create_symlink(folder / "folder", folder / "link-to-folder");
    // The two links point at each other, so following them does not end at a file.
    std::filesystem::create_symlink("loop-b", folder / "loop-a");
    std::filesystem::create_symlink("loop-a", folder / "loop-b");
    struct Case {
        const char* name;
        const char* what; ///< how the refusal names what is there
    };
    // The wording separates what stands at the path, "is a", from what a link there leads to,
    // "which is a".
    const Case cases[] = {
        {"folder", "is a directory"},        {"fifo", "is a FIFO"},
        {"link-to-fifo", "which is a FIFO"}, {"link-to-folder", "which is a directory"},
        {"loop-a", "never reaches a file"},
    };
    // Opening and saving must leave this list unchanged: nothing moved aside and no temporary file
    // added.
    const auto before = FolderEntries();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = folder / c.name;
        const std::string was = Describe(path);
        // An empty result means the path is usable, so this must stop the test before the lines
        // below dereference it.
        ASSERT_TRUE(Preferences::WhyUnusable(path));
        EXPECT_NE(Preferences::WhyUnusable(path)->find(path.string()), std::string::npos);
        EXPECT_NE(Preferences::WhyUnusable(path)->find(c.what), std::string::npos)
            << *Preferences::WhyUnusable(path);

        LogCapture log;
        Preferences prefs(path);
        EXPECT_TRUE(prefs.MovedAsidePath().empty());
        prefs.SetInt("SavedLevel", 3);
        // The refusal at load holds for saving as well, so the object works from memory and leaves
        // the path alone.
        EXPECT_FALSE(prefs.Save());
        ASSERT_EQ(log.Lines().size(), 2u) << "one error at load, one at the refused save";
        for (const auto& line : log.Lines()) {
            EXPECT_EQ(line.level, LogLevel::Error);
            EXPECT_NE(line.text.find(path.string()), std::string::npos) << line.text;
        }
        // The same names in the folder are not enough; what stands at the path must also be of the
        // same type or point to the same place.
        EXPECT_EQ(Describe(path), was);
        EXPECT_EQ(FolderEntries(), before);
    }
    // The directory was reached both directly and through a link, and the file in it is as it was.
    EXPECT_EQ(TempFolder::Read(folder / "folder" / "inside"), "kept");
    ASSERT_TRUE(Preferences::WhyUnusable("/dev/null"));
    EXPECT_NE(Preferences::WhyUnusable("/dev/null")->find("/dev/null is a character device"),
              std::string::npos);
    EXPECT_FALSE(Preferences::WhyUnusable(folder / "absent.json")) << "a missing store is created later";
    TempFolder::Write(StorePath(), "{}");
    // An ordinary file at the path gives no reason to refuse.
    EXPECT_FALSE(Preferences::WhyUnusable(StorePath()));
}

TEST_F(PreferencesTest, ALinkedStoreIsReadAndSavedThroughItsLink) {
    const auto target = StoreElsewhere(4);
    // One link by absolute path, and a relative link to that link.
    std::filesystem::create_symlink(target, folder / "first-link.json");
    // A relative link is resolved from the folder it lies in, not from the working directory.
    // Reading the store takes two hops: prefs.json to first-link.json to the target.
    std::filesystem::create_symlink("first-link.json", StorePath());

    LogCapture log;
    Preferences prefs(StorePath());
    EXPECT_EQ(prefs.GetInt("SavedLevel", 1), 4);
    prefs.SetInt("SavedLevel", 5);
    ASSERT_TRUE(prefs.Save());
    // Saving again shows that the first save left the chain of links working.
    ASSERT_TRUE(prefs.Save());
    EXPECT_EQ(log.Lines().size(), 0u);

    // A save that put its new file at the link's own path would show here as a file.
    EXPECT_EQ(Describe(StorePath()), "link to first-link.json");
    EXPECT_EQ(Describe(folder / "first-link.json"), "link to " + target.string());
    // Opening the target directly confirms that the value landed there.
    EXPECT_EQ(Preferences(target).GetInt("SavedLevel", 1), 5);
    EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"first-link.json", "prefs.json"}));
    EXPECT_EQ(Entries(elsewhere.Path()), std::vector<std::string>{"real.json"})
        << "no temporary file left anywhere";

    // A link whose target is gone is a store not saved yet: the save brings the target back.
    std::filesystem::remove(target);
    // Both links still exist but lead to a missing file. That counts as an empty store, so the
    // default is read.
    Preferences dangling(StorePath());
    EXPECT_EQ(dangling.GetInt("SavedLevel", 1), 1);
    dangling.SetInt("SavedLevel", 9);
    ASSERT_TRUE(dangling.Save());
    EXPECT_EQ(Describe(StorePath()), "link to first-link.json");
    EXPECT_EQ(Preferences(target).GetInt("SavedLevel", 1), 9);
}

TEST_F(PreferencesTest, ALinkToADamagedStoreKeepsTheLinkAndMovesOnlyTheTarget) {
    const auto target = elsewhere / "real.json";
    TempFolder::Write(target, "{damaged");
    std::filesystem::create_symlink(target, StorePath());

    Preferences prefs(StorePath());
    const auto aside = prefs.MovedAsidePath();
    ASSERT_FALSE(aside.empty());
    // The damaged file stays in the folder it was in, beside the target and not beside the link.
    EXPECT_EQ(aside.parent_path(), elsewhere.Path());
    EXPECT_EQ(TempFolder::Read(aside), "{damaged");
    EXPECT_EQ(Describe(StorePath()), "link to " + target.string());

    prefs.SetInt("SavedLevel", 2);
    // After the move the link leads nowhere, and this save writes a new target through it.
    ASSERT_TRUE(prefs.Save());
    EXPECT_EQ(Describe(StorePath()), "link to " + target.string());
    EXPECT_EQ(Preferences(target).GetInt("SavedLevel", 1), 2);
}

TEST_F(PreferencesTest, LeftoversOfInterruptedSavesGoAtStartAndLookAlikesStay) {
    // The real store holds 6 while the leftovers hold 99, so reading the wrong file would be
    // noticed.
    const auto target = StoreElsewhere(6);
    std::filesystem::create_symlink(target, StorePath());
    // Temporary names end in the pid of the process that was saving. An ended pid marks an
    // abandoned save, and a running one may still be in use.
    const std::string ended = std::to_string(EndedProcessId());
    const std::string running = std::to_string(::getpid());
    // Beside the link (where saves went before links were followed) and beside its target.
    const std::vector<std::filesystem::path> leftovers = {
        folder / ("prefs.json.tmp-" + ended),
        elsewhere / ("real.json.tmp-" + ended),
        elsewhere / "real.json.tmp-4194305",
    };
    // Each name misses the pattern in one way: a live process, no digits, a letter after the
    // digits, a leading zero, which a printed pid does not have, an added ending, an added
    // beginning, another store's name, or a file that was moved aside.
    const std::vector<std::filesystem::path> kept = {
        elsewhere / ("real.json.tmp-" + running), // a save still in progress
        elsewhere / "real.json.tmp-",
        elsewhere / "real.json.tmp-12x",
        elsewhere / "real.json.tmp-0123",
        elsewhere / ("real.json.tmp-" + ended + ".bak"),
        elsewhere / ("old-real.json.tmp-" + ended),
        elsewhere / ("other.json.tmp-" + ended),
        folder / ("prefs.json.corrupt-" + ended),
    };
    for (const auto& file : leftovers) {
        TempFolder::Write(file, "{\"int\": {\"SavedLevel\": 99}}");
    }
    for (const auto& file : kept) {
        TempFolder::Write(file, "someone else's");
    }
    // The name fits the pattern, since pid 1234 becomes 12340, but this is a directory and has to
    // stay.
    std::filesystem::create_directory(elsewhere / ("real.json.tmp-" + ended + "0"));

    LogCapture log;
    Preferences prefs(StorePath());
    EXPECT_EQ(prefs.GetInt("SavedLevel", 1), 6) << "a leftover is never read as the store";
    for (const auto& file : leftovers) {
        EXPECT_FALSE(std::filesystem::exists(file)) << file;
    }
    for (const auto& file : kept) {
        EXPECT_EQ(TempFolder::Read(file), "someone else's") << file;
    }
    EXPECT_TRUE(std::filesystem::is_directory(elsewhere / ("real.json.tmp-" + ended + "0")));
    // One log line for each file removed, and none for the ones that were kept.
    EXPECT_EQ(log.Lines().size(), leftovers.size());
    EXPECT_EQ(Describe(StorePath()), "link to " + target.string());

    // A plain store, and a store that is not there yet, are cleaned up the same way.
    TempFolder plain;
    TempFolder::Write(plain / ("prefs.json.tmp-" + ended), "x");
    // The constructor does the clearing, so no read or save is needed, and it happens even though
    // the folder holds no store.
    Preferences missing(plain / "prefs.json");
    EXPECT_FALSE(std::filesystem::exists(plain / ("prefs.json.tmp-" + ended)));
}
