/*
 * Checks how a device derives its id, describes the system and records vibrations and opened
 * addresses. The id is a keyed hash over a machine id, the user's uid and, if one is set, the
 * store's path. The machine id comes from the first usable file in a list, then from a fallback
 * callback, and finally from a random value. Tests that ask for an id point the device at files in
 * a temporary folder, so results don't depend on the machine they run on.
 */
#include "engine/core/Device.h"

#include "engine/core/Log.h"
#include "engine/core/Sha256.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/utsname.h>
#include <unistd.h>

using eng::Device;
using eng::Sha256;

namespace {

class DeviceTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running; ASSERT macros can't be used in a
    // constructor.
    void SetUp() override { ASSERT_FALSE(folder.Path().empty()); }

    // Writes the contents exactly as given, so a case can include line ends or blanks, and returns
    // the path to hand to the device.
    std::filesystem::path MachineIdFile(const std::string& name, const std::string& contents) {
        const auto path = folder / name;
        TempFolder::Write(path, contents);
        return path;
    }

    TempFolder folder;
};

/// The id of a device with no store set: the machine id and this account's uid, keyed.
std::string Expected(const std::string& appKey, const std::string& machineId) {
    // The line ends keep the parts apart: without them, id "a1" with uid 0 and id "a" with uid 10
    // would both hash "a10".
    return Sha256::ToHex(Sha256::Hmac(appKey, machineId + "\n" + std::to_string(::getuid()) + "\n"));
}

} // namespace

TEST_F(DeviceTest, UniqueIdIsTheKeyedHashOfTheMachineIdNeverTheIdItself) {
    const std::string raw = "4f1c2e8a9b7d4c3e8f6a5b4c3d2e1f00";
    Device device;
    // The file ends in a line break but the expected hash uses the bare id, so the device has to
    // trim what it reads.
    device.SetMachineIdFiles({MachineIdFile("machine-id", raw + "\n")});
    device.SetAppKey("paver-test-key");

    const std::string id = device.UniqueId();
    EXPECT_EQ(id, Expected("paver-test-key", raw));
    // A SHA-256 digest is 32 bytes, written as two hex digits each.
    EXPECT_EQ(id.size(), 64u);
    EXPECT_EQ(id.find(raw), std::string::npos);
    EXPECT_EQ(device.UniqueId(), id) << "stable";

    // Set after an id was already handed out: a kept id must not survive a change of key.
    device.SetAppKey("another-app");
    EXPECT_NE(device.UniqueId(), id) << "another app on the same machine sees another id";
}

TEST_F(DeviceTest, EachStoreIsAPlayerOfItsOwnAndKeepsItsIdAcrossLaunches) {
    const auto machineId = MachineIdFile("machine-id", "4f1c2e8a9b7d4c3e8f6a5b4c3d2e1f00\n");
    auto idFor = [&](const std::filesystem::path& store) {
        Device device; // a fresh one per call, as each launch makes
        device.SetAppKey("paver");
        device.SetMachineIdFiles({machineId});
        device.SetStorePath(store);
        return device.UniqueId();
    };
    std::filesystem::create_directories(folder / "a");
    // This folder has to exist, both to hold the link and for the path through "b/.." to resolve.
    std::filesystem::create_directories(folder / "b");
    TempFolder::Write(folder / "a" / "prefs.json", "{}");
    std::filesystem::create_symlink(folder / "a" / "prefs.json", folder / "b" / "link.json");

    const std::string first = idFor(folder / "a" / "prefs.json");
    EXPECT_EQ(idFor(folder / "a" / "prefs.json"), first) << "the same store at the next launch";
    EXPECT_EQ(idFor(folder / "b" / ".." / "a" / "prefs.json"), first) << "the same file, spelt otherwise";
    EXPECT_EQ(idFor(folder / "b" / "link.json"), first) << "a link to the store";
    const auto cwd = std::filesystem::current_path();
    // The working directory belongs to the whole process, so it is put back right after the check.
    // EXPECT doesn't leave the test early, so the restoring line is reached even when the check
    // fails.
    std::filesystem::current_path(folder.Path());
    EXPECT_EQ(idFor("a/prefs.json"), first) << "a relative path";
    std::filesystem::current_path(cwd);

    EXPECT_NE(idFor(folder / "b" / "prefs.json"), first) << "another store on the same machine";
    EXPECT_NE(idFor(folder / "a" / "other.json"), first) << "another store not created yet";
    // An empty path counts as having no store, which gives an id of its own.
    EXPECT_NE(idFor({}), first);
}

TEST_F(DeviceTest, MachineIdSourcesAreTriedInOrder) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> files; // name, contents ("" name = missing file)
        std::string expectedMachineId;
    };
    // A file is passed over when it is missing, holds only blanks or holds the word
    // "uninitialized". The last row has no usable file, so the callback's value takes the place of
    // the machine id and is hashed the same way.
    const Case cases[] = {
        {"first file", {{"a", "first\n"}, {"b", "second\n"}}, "first"},
        {"first missing", {{"", ""}, {"b", "second\n"}}, "second"},
        {"first blank", {{"a", "  \n"}, {"b", "second\n"}}, "second"},
        {"first not yet written", {{"a", "uninitialized\n"}, {"b", "second"}}, "second"},
        {"no file: the caller's fallback", {{"", ""}, {"b", ""}}, "stored-fallback"},
    };
    for (const auto& c : cases) {
        std::vector<std::filesystem::path> paths;
        int n = 0;
        for (const auto& [name, contents] : c.files) {
            // The index keeps the names of missing files distinct, and nothing creates them.
            paths.push_back(name.empty() ? folder / ("missing-" + std::to_string(n))
                                         : MachineIdFile(name, contents));
            ++n;
        }
        Device device;
        device.SetAppKey("k");
        device.SetMachineIdFiles(paths);
        int fallbackCalls = 0;
        device.SetFallbackId([&] {
            ++fallbackCalls;
            return std::string("stored-fallback");
        });
        EXPECT_EQ(device.UniqueId(), Expected("k", c.expectedMachineId)) << c.what;
        EXPECT_EQ(device.UniqueId(), Expected("k", c.expectedMachineId)) << c.what;
        // The id is asked for twice, so a limit of one shows that the fallback's answer is kept.
        // Rows served by a file may leave it at zero.
        EXPECT_LE(fallbackCalls, 1) << c.what;
    }
}

TEST_F(DeviceTest, WithNoIdAnywhereItWarnsAndKeepsOneIdForTheRun) {
    Device device;
    device.SetMachineIdFiles({folder / "missing"});
    // The capture has to exist before the first request, which is where the warning is logged. The
    // second request returns the kept id without warning again.
    eng::LogCapture log;
    const std::string id = device.UniqueId();
    EXPECT_EQ(id.size(), 64u);
    EXPECT_EQ(device.UniqueId(), id);
    EXPECT_EQ(log.Count("no machine id"), 1);
    EXPECT_EQ(Device::NewRandomId().size(), 32u);
    EXPECT_NE(Device::NewRandomId(), Device::NewRandomId());
}

TEST_F(DeviceTest, NameOsAndVersionDescribeThisMachine) {
    Device device;
    struct utsname system {};
    ASSERT_EQ(::uname(&system), 0);
    // The expected text is built from the same system call, so the test holds on any host.
    EXPECT_EQ(device.OsText(), std::string(system.sysname) + " " + system.release);
    EXPECT_FALSE(device.Name().empty());
    EXPECT_EQ(device.AppVersion(), "");
    device.SetAppVersion("0.1.0");
    EXPECT_EQ(device.AppVersion(), "0.1.0");
}

TEST_F(DeviceTest, VibrationAndWebAddressesAreRecordedAndPassedToTheBackend) {
    Device device;
    // With no handler set, calls are still recorded.
    device.Vibrate();
    device.OpenUrl("https://example.test/store");
    EXPECT_EQ(device.VibrationCount(), 1);
    EXPECT_EQ(device.OpenedUrls(), std::vector<std::string>{"https://example.test/store"});

    int vibrated = 0;
    std::vector<std::string> opened;
    device.SetVibrateHandler([&] { ++vibrated; });
    device.SetOpenUrlHandler([&](const std::string& url) { opened.push_back(url); });
    device.Vibrate();
    device.Vibrate();
    device.OpenUrl("https://example.test/more");
    // The handlers see only what happens after they were set: two of three vibrations and one of
    // two addresses, while the device's own records hold them all.
    EXPECT_EQ(vibrated, 2);
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.test/more"});
    EXPECT_EQ(device.VibrationCount(), 3);
    EXPECT_EQ(device.OpenedUrls().size(), 2u);
}
