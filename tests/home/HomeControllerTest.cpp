// The home controller: what its start does, that it survives home scenes loaded later, its buttons.
#include "HomeFixture.h"

#include "Scripts/LevelManager/PrefKeys.h"
#include "Scripts/SoundManager/SoundManager.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace hometest {
namespace {

class HomeController : public HomeFixture {
protected:
    // The base class has already pointed the game at a closed port; this replaces that address. It
    // must happen before a test runs the home scene's first frame, because that frame sends the
    // registration.
    HomeController() {
        backend.Answer("/user/create/guest", {200, UserReply(R"("levels":"0")")});
        backend.Start();
        PointAt(backend.BaseUrl());
    }
    bool MusicPlays() {
        // Looked up with find, so that asking about a sound that was never started does not add an
        // entry for it.
        auto& active = SoundManager::Instance->activeSounds;
        auto it = active.find("BackgroundSound");
        return it != active.end() && it->second;
    }
    void Press(const std::string& button) {
        // The asserts leave only this helper on failure, not the calling test. Click() reports
        // false for a button that is hidden, which fails here too.
        eng::Object* o = tw.world().Find(button);
        ASSERT_NE(o, nullptr) << button;
        ASSERT_TRUE(o->GetComponent<eng::Button>()->Click()) << button;
    }
    std::vector<std::string> SceneNames() {
        std::vector<std::string> names;
        for (const eng::Scene& s : tw.world().LoadedScenes()) {
            names.push_back(s.name);
        }
        return names;
    }

    FakeBackend backend;
};

TEST_F(HomeController, StartReadsTheDeviceHidesThePopupStartsTheMusicAndRegisters) {
    // Loaded without stepping, so the controller's start has not run yet and the popup can be
    // shown first.
    ASSERT_TRUE(tw.world().LoadSceneNow(content::kHomeScene));
    home().forceUpdatePopup->SetActive(true); // shown, so that the start has it to hide
    tw.Step();
    EXPECT_FALSE(PopupShown());
    EXPECT_TRUE(MusicPlays());

    eng::Device& device = tw.engine().device();
    EXPECT_EQ(home().deviceID, device.UniqueId());
    EXPECT_EQ(home().deviceName, device.Name());
    EXPECT_EQ(home().deviceOsVersion, device.OsText());
    ASSERT_TRUE(StepUntilIdle());
    // Forms compare as ordered lists, so this pins the order of the four fields as well as their
    // values, and rules out extra ones.
    const FakeBackend::Form expected = {{"mobile_id", device.UniqueId()},
                                        {"device_name", device.Name()},
                                        {"os_version", device.OsText()},
                                        {"os_system", "android"}};
    EXPECT_EQ(backend.LastForm("/user/create/guest"), expected);
}

TEST_F(HomeController, MusicSwitchedOffStaysSilent) {
    // Set before the launch, since the controller's start is what reads it.
    prefs().SetInt(PrefKeys::Music, 0);
    LaunchHome();
    EXPECT_FALSE(MusicPlays());
}

TEST_F(HomeController, ALaterHomeSceneKeepsTheFirstControllerAndSendsNoSecondRegistration) {
    LaunchHome();
    HomeUIManager* first = HomeUIManager::instance.get();
    const std::string record = holder().userModel->data->user->email.value_or("");
    prefs().SetInt(PrefKeys::Music, 0); // a start of the copy would stop the music

    tw.world().LoadScene(content::kHomeScene);
    // Several frames, so that a start or a registration wrongly made by the copy would have shown
    // itself before the checks.
    tw.Step(3);
    ASSERT_TRUE(StepUntilIdle());
    EXPECT_EQ(HomeUIManager::instance.get(), first);
    EXPECT_EQ(tw.world().FindObjectsOfType<HomeUIManager>().size(), 1u);
    EXPECT_EQ(tw.world().FindObjectsOfType<GameManager>().size(), 1u);
    // The one request is the launch's own.
    EXPECT_EQ(backend.Count("/user/create/guest"), 1);
    EXPECT_TRUE(MusicPlays());
    EXPECT_EQ(holder().userModel->data->user->email.value_or(""), record);
}

TEST_F(HomeController, PlayOpensTheGameSceneAlsoFromAHomeSceneLoadedLater) {
    LaunchHome();
    Press("PlayButton");
    tw.Step();
    // The game scene replaces the home scene, so its name stands alone in the list.
    EXPECT_EQ(SceneNames(), std::vector<std::string>{"SampleGameScene"});

    // Back home as the settings panel's exit does: this scene's own controller copy is gone, and
    // its buttons must still reach the surviving one.
    tw.world().LoadScene(content::kHomeScene);
    tw.Step(2);
    Press("PlayButton");
    tw.Step();
    EXPECT_EQ(SceneNames(), std::vector<std::string>{"SampleGameScene"});
}

TEST_F(HomeController, ShopOpensOnTopOfTheHomeScene) {
    LaunchHome();
    Press("ShopButton");
    tw.Step();
    // Both names, because the shop is added while the home scene stays loaded underneath.
    EXPECT_EQ(SceneNames(), (std::vector<std::string>{"HomeScene", "Shop"}));
}

TEST_F(HomeController, StorePageAndMoreGamesOpenTheirAddresses) {
    LaunchHome();
    Press("RateButton");
    Press("MoreGamesButton");
    // Found by its path below the popup object, which works while the popup is hidden. The same
    // button is then clicked in both states.
    eng::Button* update = home().forceUpdatePopup->Find("Panel/UpdateButton")->GetComponent<eng::Button>();
    EXPECT_FALSE(update->Click()); // hidden with its popup
    home().forceUpdatePopup->SetActive(true);
    EXPECT_TRUE(update->Click());
    // Four clicks but three addresses: the click on the hidden button opened nothing.
    EXPECT_EQ(tw.engine().device().OpenedUrls(),
              (std::vector<std::string>{HomeUIManager::kStorePageUrl, HomeUIManager::kMoreGamesUrl,
                                        HomeUIManager::kStorePageUrl}));
}

TEST_F(HomeController, UpdateUIWritesTheStoredLevelAndCoins) {
    LaunchHome();
    prefs().SetInt(PrefKeys::SavedLevel, 12);
    // A negative total shows that the text is written as stored, without a lower bound. Neither
    // text is expected to follow the store until UpdateUI() is called.
    prefs().SetInt(PrefKeys::TotalCoins, -40);
    home().UpdateUI();
    EXPECT_EQ(home().levelText->text, "Level 12");
    EXPECT_EQ(home().totalCoinText->text, "-40");
}

} // namespace
} // namespace hometest
