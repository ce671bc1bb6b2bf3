/*
 * Checks the game's real sound list in two ways: as data, against the asset manifest and a fixed
 * set of titles, and in use, by building the service from it and playing each title into the null
 * audio output. The titles in kTitles tie the two tests together, so adding or removing a sound
 * means changing that set as well as the list and the manifest. The asset directory comes from the
 * build and is needed for the manifest and the clip files.
 */
#include "content/SoundContent.h"
#include "Scripts/SoundManager/SoundManager.h"
#include "engine/audio/Audio.h"
#include "engine/backend/null/NullAudioOutput.h"
#include "tests/support/TestWorld.h"

#include "AssetPaths.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

using namespace eng;
using eng::testkit::TestWorld;

namespace {

// Every title some part of the game plays.
const std::set<std::string> kTitles = {"ButtonSound",        "ClickSound",        "TilePlacementSound",
                                       "CoinCollectSound",   "SuccessSound",      "FailSound",
                                       "WaterSplash",        "BackgroundSound",   "DailyRewardClaimSound",
                                       "TokenPurchaseSound", "ItemUnlockedSound", "CustomizationSound"};

class SoundContentTest : public testing::Test {
protected:
    static void SetUpTestSuite() { setenv("PAVER_ASSET_DIR", PAVER_ASSET_DIR, 0); }

    // Maps each sound's name to its length in seconds and skips other kinds of file. The parsed
    // document is const, so indexing cannot create a key: "files", "kind", "name" and "seconds"
    // must be present where they are read. A manifest that cannot be opened makes the parse throw,
    // which fails the test.
    static std::map<std::string, double> ManifestSeconds() {
        std::ifstream in(std::filesystem::path(PAVER_ASSET_DIR) / "manifest.json");
        const auto doc = nlohmann::json::parse(in);
        std::map<std::string, double> out;
        for (const auto& f : doc["files"]) {
            if (f["kind"] == "sound") {
                out[f["name"]] = f["seconds"];
            }
        }
        return out;
    }
};

TEST_F(SoundContentTest, EveryTitleOnceWithItsGeneratedClipAndOnlyTheMusicLoops) {
    const auto& list = content::SoundContent::SoundList();
    const auto seconds = ManifestSeconds();
    std::set<std::string> seen;
    for (const SoundManager::SoundEntry& e : list) {
        SCOPED_TRACE(e.title);
        // The insert result catches a title listed twice, which the set comparison after the loop
        // could not see; that comparison catches missing and extra titles.
        EXPECT_TRUE(seen.insert(e.title).second) << "listed twice";
        ASSERT_TRUE(e.sound);
        ASSERT_TRUE(e.sound->clip);
        EXPECT_EQ(e.sound->loop, e.title == "BackgroundSound");
        EXPECT_GT(e.sound->volume, 0.0f);
        EXPECT_LE(e.sound->volume, 1.0f);
        // Must stop the test on a missing name, because the at() call below would throw.
        ASSERT_EQ(seconds.count(e.title), 1u);
        EXPECT_FLOAT_EQ(e.sound->clip->length, static_cast<float>(seconds.at(e.title)));
        EXPECT_GT(e.sound->clip->length, 0.0f);
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(PAVER_ASSET_DIR) / e.sound->clip->path))
            << e.sound->clip->path;
    }
    EXPECT_EQ(seen, kTitles);
}

TEST_F(SoundContentTest, TheBuiltServicePlaysEveryTitleWithoutALookupFailure) {
    TestWorld tw;
    SoundManager::Instance = nullptr;
    tw.world().RegisterScene("Game", [](World& w, const Scene&) { content::SoundContent::Build(w); });
    ASSERT_TRUE(tw.world().LoadSceneNow("Game"));
    tw.Step();
    ASSERT_TRUE(SoundManager::Instance);
    for (const std::string& title : kTitles) {
        SoundManager::Instance->PlaySound(title);
    }
    auto& out = static_cast<NullAudioOutput&>(Audio::Get().output());
    for (const std::string& title : kTitles) {
        // The output counts by clip name, so this also requires each clip to be named after its
        // title.
        EXPECT_EQ(out.PlayCount(title), 1) << title;
    }
    EXPECT_FALSE(tw.log().Contains("not found"));
    EXPECT_FALSE(tw.log().Contains("Sound null"));
    EXPECT_EQ(SoundManager::Instance->activeSounds.size(), 1u) << "the music is the one loop";
}

} // namespace
