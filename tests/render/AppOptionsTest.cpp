// The command line of `paver`: good flags set the options, bad ones say clearly what is wrong.
#include "app/AppOptions.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// The result is the error text, so an empty optional means success; that is why ASSERT_FALSE
// stands for accepted flags below.
std::optional<std::string> Parse(std::vector<std::string> args, AppOptions& o) {
    return AppOptions::Parse(args, o);
}

TEST(AppOptions, DefaultsOpenTheSplashInAWindowUntilClosed) {
    AppOptions o;
    ASSERT_FALSE(Parse({}, o));
    EXPECT_FALSE(o.headless);
    // -1 means no frame limit. It cannot clash with a given limit, since --frames accepts nothing
    // below 1.
    EXPECT_EQ(o.frames, -1);
    EXPECT_EQ(o.scene, "SplashScene");
    EXPECT_EQ(o.window, eng::IVec2(540, 960));
    EXPECT_FALSE(o.seed.has_value());
    EXPECT_TRUE(o.screenshot.empty());
}

TEST(AppOptions, EveryFlagInBothSpellings) {
    AppOptions o;
    // A value may follow as the next argument or after an equals sign. The seed is 2^64 - 1, which
    // a signed 64-bit parse could not hold.
    ASSERT_FALSE(Parse({"--prefs", "/tmp/p.json", "--frames=12", "--screenshot", "out.png", "--seed",
                        "18446744073709551615", "--scene=HomeScene", "--api-url", "http://127.0.0.1:8080",
                        "--window", "1080x1920", "--mute"},
                       o));
    EXPECT_EQ(o.prefs, "/tmp/p.json");
    EXPECT_EQ(o.frames, 12);
    EXPECT_EQ(o.screenshot, "out.png");
    EXPECT_EQ(o.seed, 18446744073709551615ull);
    EXPECT_EQ(o.scene, "HomeScene");
    EXPECT_EQ(o.apiUrl, "http://127.0.0.1:8080");
    EXPECT_EQ(o.window, eng::IVec2(1080, 1920));
    EXPECT_TRUE(o.mute);

    // Needs fresh options, because --headless is refused together with the --screenshot given
    // above.
    AppOptions h;
    ASSERT_FALSE(Parse({"--headless", "--help"}, h));
    EXPECT_TRUE(h.headless);
    EXPECT_TRUE(h.help);
}

TEST(AppOptions, BadFlagsAreRefusedWithTheReason) {
    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    // A following argument that is itself a flag does not count as a value, so "--frames
    // --headless" lacks one, whereas "--frames=-3" has one that is then refused as a number. The
    // second seed is beyond 2^64 - 1.
    const Case cases[] = {
        {{"--frobnicate"}, "unknown flag '--frobnicate'"},
        {{"-x"}, "unknown flag '-x'"},
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "--headless"}, "--frames needs a value"},
        {{"--frames", "0"}, "at least 1"},
        {{"--frames", "12abc"}, "not '12abc'"},
        {{"--frames=-3"}, "not '-3'"},
        {{"--seed", "-1"}, "--seed needs a non-negative whole number"},
        {{"--seed", "99999999999999999999"}, "--seed needs"},
        {{"--prefs="}, "--prefs needs a file path"},
        {{"--scene", ""}, "--scene needs a scene name"},
        {{"--api-url", "ftp://x"}, "http:// or https://"},
        {{"--window", "540"}, "WIDTHxHEIGHT"},
        {{"--window", "10x10"}, "between 64 and 8192"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--headless", "--screenshot", "a.png"}, "cannot be used with --headless"},
    };
    for (const Case& c : cases) {
        AppOptions o;
        const auto error = Parse(c.args, o);
        // Fatal, because the next line dereferences the optional.
        ASSERT_TRUE(error.has_value()) << c.args[0];
        EXPECT_NE(error->find(c.says), std::string::npos) << *error;
    }
}

TEST(AppOptions, TheStoreDefaultsUnderTheUsersDataDirectory) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    // Copied at once, since the setenv below may invalidate the pointer from getenv.
    const std::string savedXdg = oldXdg ? oldXdg : "";
    setenv("XDG_DATA_HOME", "/data/home", 1);
    EXPECT_EQ(AppOptions::DefaultPrefsPath(), std::filesystem::path("/data/home/paver/prefs.json"));
    // With this variable gone the path must fall back to .local/share under HOME.
    unsetenv("XDG_DATA_HOME");
    setenv("HOME", "/home/someone", 1);
    EXPECT_EQ(AppOptions::DefaultPrefsPath(),
              std::filesystem::path("/home/someone/.local/share/paver/prefs.json"));
    EXPECT_NE(AppOptions::Usage().find("--screenshot PATH"), std::string::npos);
    // The old pointer serves only to tell whether the variable was set; the value comes from the
    // copy.
    if (oldXdg) {
        setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    }
}

} // namespace
