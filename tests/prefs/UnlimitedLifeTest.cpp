/*
 * Checks the unlimited-life flag, which is kept in the preferences as text and read back for
 * upload. The server's value and the daily reward write the same key, so the upload carries
 * whatever was stored last, or "0" when nothing was ever received.
 */
#include "Scripts/LevelManager/UnlimitedLife.h"

#include "Scripts/LevelManager/PrefKeys.h"
#include "engine/core/Preferences.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

class UnlimitedLifeTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running without its folder.
    void SetUp() override { ASSERT_FALSE(folder.Path().empty()); }
    std::filesystem::path StorePath() const { return folder / "prefs.json"; }
    TempFolder folder;
};

} // namespace

TEST_F(UnlimitedLifeTest, AFlagNeverReceivedIsSentAsZeroAndThenHeldUnsaved) {
    eng::Preferences prefs(StorePath());
    // Reading also writes: the missing key becomes "0" in this object's memory, but the file stays
    // without it until Save.
    EXPECT_EQ(UnlimitedLife::ReadForUpload(prefs), "0");
    EXPECT_EQ(prefs.GetString(PrefKeys::UnlimitedLife, "absent"), "0");

    // The placeholder waits for someone else's save.
    EXPECT_FALSE(eng::Preferences(StorePath()).HasKey(PrefKeys::UnlimitedLife));
    ASSERT_TRUE(prefs.Save());
    EXPECT_EQ(eng::Preferences(StorePath()).GetString(PrefKeys::UnlimitedLife, ""), "0");
}

TEST_F(UnlimitedLifeTest, TheNextUploadSendsWhatTheLastWriterStored) {
    struct Step {
        const char* what;
        std::optional<std::string> server; ///< empty optional: the daily reward writes instead
        const char* uploaded;
    };
    const Step steps[] = {
        {"daily reward", std::nullopt, "1"},
        {"server sends 0 after the reward", std::string("0"), "0"},
        {"server sends 1", std::string("1"), "1"},
        {"server text goes up unchanged", std::string("5"), "5"},
        {"server has no value: empty, sent as 0", std::string(""), "0"},
        {"daily reward after all that", std::nullopt, "1"},
    };
    // All steps share one store, so each has to replace what the one before it left, and their
    // order matters.
    eng::Preferences prefs(StorePath());
    for (const auto& step : steps) {
        if (step.server) {
            UnlimitedLife::StoreServerValue(prefs, *step.server);
        } else {
            UnlimitedLife::StoreDailyReward(prefs);
        }
        EXPECT_EQ(UnlimitedLife::ReadForUpload(prefs), step.uploaded) << step.what;
        EXPECT_EQ(UnlimitedLife::ReadForUpload(prefs), step.uploaded)
            << step.what << ": reading changes nothing";
    }
}

TEST_F(UnlimitedLifeTest, TheRewardsValueSurvivesASaveAsText) {
    {
        eng::Preferences prefs(StorePath());
        UnlimitedLife::StoreDailyReward(prefs);
        ASSERT_TRUE(prefs.Save());
    }
    eng::Preferences reread(StorePath());
    // Read as a string, since the reward must be stored as text just like the server's value.
    EXPECT_EQ(reread.GetString(PrefKeys::UnlimitedLife, ""), "1");
    EXPECT_EQ(UnlimitedLife::ReadForUpload(reread), "1");
}
