// `paver` on store paths that are not a plain store: it refuses to start on anything that is not a
// file, leaving it as it was, and runs through a link without replacing it.
#include "tests/support/TempFolder.h"

#include "engine/core/Preferences.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>
#include <sys/wait.h>

namespace {

struct Launch {
    int status = -1;    ///< exit status; -1 when it did not exit by itself
    std::string errors; ///< what it wrote to stderr
};

/// The game run headless on this store for a number of frames, from a scene; a hang (reading a
/// FIFO) ends at the time limit.
Launch RunGame(const TempFolder& scratch, const std::filesystem::path& store, int frames = 1,
               const std::string& scene = "SplashScene") {
    const auto errors = scratch / "stderr.txt";
    // Port 1 refuses at once, so the home scene's registration fails quickly and saves the store.
    const std::string command = "timeout 60 '" PAVER_BINARY
                                "' --headless --api-url http://127.0.0.1:1 --frames " +
                                std::to_string(frames) + " --scene " + scene + " --prefs '" + store.string() +
                                "' >/dev/null 2>'" + errors.string() + "'";
    const int raw = std::system(command.c_str());
    Launch launch;
    launch.status = WIFEXITED(raw) && WEXITSTATUS(raw) != 124 ? WEXITSTATUS(raw) : -1;
    launch.errors = TempFolder::Read(errors);
    return launch;
}

std::vector<std::string> Entries(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(StorePathLaunch, APathThatIsNotAFileIsRefusedAndLeftAsItWas) {
    TempFolder scratch;
    TempFolder stores;
    std::filesystem::create_directory(stores / "folder");
    ASSERT_EQ(::mkfifo((stores / "fifo").c_str(), 0600), 0);
    std::filesystem::create_symlink("fifo", stores / "link-to-fifo");
    const auto before = Entries(stores.Path());
    for (const char* name : {"folder", "fifo", "link-to-fifo"}) {
        SCOPED_TRACE(name);
        const auto path = stores / name;
        const Launch launch = RunGame(scratch, path);
        EXPECT_EQ(launch.status, 2);
        EXPECT_NE(launch.errors.find(path.string()), std::string::npos) << launch.errors;
        EXPECT_EQ(Entries(stores.Path()), before) << "nothing renamed or created";
        EXPECT_TRUE(Entries(stores / "folder").empty());
    }
    EXPECT_TRUE(std::filesystem::is_fifo(stores / "fifo"));
    EXPECT_TRUE(std::filesystem::is_symlink(stores / "link-to-fifo"));
}

TEST(StorePathLaunch, ALinkedStoreStaysALink) {
    TempFolder scratch;
    TempFolder stores;
    {
        eng::Preferences store(stores / "real.json");
        store.SetInt("SavedLevel", 8);
        ASSERT_TRUE(store.Save());
    }
    std::filesystem::create_symlink("real.json", stores / "prefs.json");
    const Launch launch = RunGame(scratch, stores / "prefs.json", 120, "HomeScene");
    EXPECT_EQ(launch.status, 0) << launch.errors;
    ASSERT_NE(launch.errors.find("Login Failed"), std::string::npos) << "the store was saved after it";
    EXPECT_TRUE(std::filesystem::is_symlink(stores / "prefs.json"));
    EXPECT_EQ(eng::Preferences(stores / "real.json").GetInt("SavedLevel", 1), 8);
    EXPECT_EQ(Entries(stores.Path()), (std::vector<std::string>{"prefs.json", "real.json"}));
}

} // namespace
