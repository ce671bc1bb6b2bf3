// The settings panel of the real game scene, worked through its buttons as a player would.

#include "Scripts/Settings/SettingsPopup.h"
#include "Scripts/LevelManager/LevelManager.h"
#include "Scripts/LevelManager/PrefKeys.h"
#include "Scripts/SoundManager/SoundManager.h"
#include "Scripts/UI/PopupController.h"
#include "content/GameAssets.h"
#include "content/SampleGameScene.h"
#include "engine/audio/Audio.h"
#include "engine/backend/null/NullAudioOutput.h"
#include "engine/core/Device.h"
#include "engine/core/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/OpacityGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace eng;
using eng::testkit::TestWorld;

namespace {

constexpr const char* kBootScene = "SettingsBoot";
constexpr const char* kHomeScene = "HomeScene";
constexpr const char* kGameScene = "SampleGameScene";

SoundPtr MakeSound(const std::string& name, float length, bool loop) {
    auto sound = std::make_shared<Sound>();
    sound->title = name;
    sound->clip = AudioClip::Make(name, length);
    sound->loop = loop;
    return sound;
}

class SettingsPopupTest : public testing::Test {
protected:
    void SetUp() override {
        SoundManager::Instance = nullptr;
        LevelManager::Instance = nullptr;
        Time::Get().timeScale = 1.0f;
        // Stands in for the home scene of a launch: it holds the sound service that plays on.
        tw.world().RegisterScene(kBootScene, [](World& w, const Scene&) {
            auto& sound = w.CreateObject("SoundManager").AddComponent<SoundManager>();
            sound.sounds.push_back({"ButtonSound", MakeSound("ButtonSound", 0.1f, false)});
            sound.sounds.push_back({"BackgroundSound", MakeSound("BackgroundSound", 8.0f, true)});
        });
        tw.world().RegisterScene(kHomeScene, [](World& w, const Scene&) { w.CreateObject("HomeMarker"); });
        tw.world().RegisterScene(kGameScene, [this](World& w, const Scene&) {
            if (!assets) {
                assets = std::make_unique<content::GameAssets>(w);
            }
            content::BuildSampleGameScene(w, *assets);
        });
        prefs().SetInt(PrefKeys::TutorialCompleted, 1);
    }
    void TearDown() override { Time::Get().timeScale = 1.0f; }

    /// The boot scene switches the music by the stored setting, as the home controller does, then
    /// the game scene is loaded in its place.
    void Launch() {
        ASSERT_TRUE(tw.world().LoadSceneNow(kBootScene));
        tw.Step();
        ASSERT_TRUE(SoundManager::Instance);
        SoundManager::Instance->UpdateMusicState();
        tw.world().LoadScene(kGameScene);
        tw.Step(3);
        settings = tw.world().FindObjectOfType<SettingsPopup>();
        ASSERT_NE(settings, nullptr);
    }

    /// A press at the centre of a shown element, through the UI's own press dispatch.
    void PressOn(const std::string& path) {
        Object* o = Element(path);
        ASSERT_NE(o, nullptr) << path;
        ASSERT_TRUE(o->activeInHierarchy()) << path;
        tw.Press(o->GetComponent<RectTransform>()->ScreenRect().center());
    }
    Object* Element(const std::string& path) {
        const auto slash = path.find('/');
        Object* root = tw.world().Find(path.substr(0, slash));
        return root == nullptr || slash == std::string::npos ? root : root->Find(path.substr(slash + 1));
    }
    void OpenWithHudButton() { PressOn("HUD/TopBar/SettingsButton"); }
    Object& Panel() { return *settings->settingsPanel; }

    /// The value under key in the store file, as a fresh launch would read it.
    int Saved(const char* key, int fallback = -1) {
        return Preferences(prefs().Path()).GetInt(key, fallback);
    }

    Preferences& prefs() { return tw.engine().prefs(); }
    NullAudioOutput& out() { return static_cast<NullAudioOutput&>(Audio::Get().output()); }
    bool MusicSounding() {
        for (const std::string& clip : out().Sounding()) {
            if (clip == "BackgroundSound") {
                return true;
            }
        }
        return false;
    }

    TestWorld tw{1.0 / 80.0};
    std::unique_ptr<content::GameAssets> assets;
    SettingsPopup* settings = nullptr;
};

TEST_F(SettingsPopupTest, EachToggleFlipsItsSettingSavesItAndSwapsItsIcon) {
    Launch();
    struct Case {
        const char* toggle;
        const char* key;
        Ref<Image> SettingsPopup::*icon;
    };
    const Case cases[] = {
        {"SoundToggle", PrefKeys::Sound, &SettingsPopup::soundIcon},
        {"MusicToggle", PrefKeys::Music, &SettingsPopup::musicIcon},
        {"VibrationToggle", PrefKeys::Vibration, &SettingsPopup::vibrationIcon},
    };
    OpenWithHudButton();
    ASSERT_TRUE(Panel().activeInHierarchy());
    for (const Case& c : cases) {
        Image& icon = *(settings->*c.icon);
        EXPECT_EQ(icon.sprite, settings->on) << c.key << ": a fresh install shows every setting on";
        EXPECT_FALSE(prefs().HasKey(c.key)) << c.key;

        const int clicks = out().PlayCount("ButtonSound");
        PressOn(std::string("SettingsPanel/Panel/") + c.toggle);
        EXPECT_EQ(Saved(c.key), 0) << c.key << ": stored and saved at once";
        EXPECT_EQ(icon.sprite, settings->off) << c.key;
        EXPECT_EQ(out().PlayCount("ButtonSound"), clicks + 1) << c.key;

        PressOn(std::string("SettingsPanel/Panel/") + c.toggle);
        EXPECT_EQ(Saved(c.key), 1) << c.key;
        EXPECT_EQ(icon.sprite, settings->on) << c.key;
    }
    EXPECT_TRUE(Panel().activeInHierarchy()) << "toggling leaves the panel open";
}

TEST_F(SettingsPopupTest, SoundToggleClicksAtTheOldVolumeThenSetsTheListener) {
    Launch();
    settings->ToggleSound();
    EXPECT_FLOAT_EQ(Audio::Get().listenerVolume(), 0.0f);
    const auto plays = out().Plays();
    ASSERT_FALSE(plays.empty());
    EXPECT_EQ(plays.back().clip, "ButtonSound");
    EXPECT_FLOAT_EQ(plays.back().listenerVolume, 1.0f) << "the click starts before the mute";
    EXPECT_TRUE(MusicSounding()) << "muting leaves the music player running, only unheard";

    settings->ToggleSound();
    EXPECT_FLOAT_EQ(Audio::Get().listenerVolume(), 1.0f);
    EXPECT_FLOAT_EQ(out().Plays().back().listenerVolume, 0.0f) << "turning sound on clicks silently";
}

TEST_F(SettingsPopupTest, APlayerWhoMutedRelaunchesIntoSilenceAndTheToggleTurnsSoundOn) {
    prefs().SetInt(PrefKeys::Sound, 0);
    prefs().Save();
    Launch();
    EXPECT_FALSE(settings->IsSoundOn());
    EXPECT_EQ(settings->soundIcon->sprite, settings->off);
    EXPECT_FLOAT_EQ(Audio::Get().listenerVolume(), 0.0f) << "the stored mute holds from the launch on";
    ASSERT_FALSE(out().Plays().empty());
    EXPECT_FLOAT_EQ(out().Plays().front().listenerVolume, 0.0f) << "not even the music's first note";

    settings->ToggleSound();
    EXPECT_EQ(Saved(PrefKeys::Sound), 1);
    EXPECT_FLOAT_EQ(Audio::Get().listenerVolume(), 1.0f) << "one press turns sound on";
    settings->ToggleSound();
    EXPECT_EQ(Saved(PrefKeys::Sound), 0);
    EXPECT_FLOAT_EQ(Audio::Get().listenerVolume(), 0.0f);
}

TEST_F(SettingsPopupTest, MusicToggleStopsTheLoopAndStartsItAgain) {
    Launch();
    ASSERT_TRUE(MusicSounding());
    settings->ToggleMusic();
    EXPECT_FALSE(MusicSounding());
    EXPECT_EQ(out().StopCount("BackgroundSound"), 1);
    settings->ToggleMusic();
    EXPECT_TRUE(MusicSounding());
    EXPECT_EQ(out().PlayCount("BackgroundSound"), 2);
    EXPECT_FLOAT_EQ(Audio::Get().listenerVolume(), 1.0f) << "music never touches the listener";
}

TEST_F(SettingsPopupTest, OnlyExactlyOneCountsAsOn) {
    prefs().SetInt(PrefKeys::Music, 5);
    prefs().SetInt(PrefKeys::Vibration, 2);
    Launch();
    EXPECT_FALSE(MusicSounding()) << "the launch's music switch stopped it";
    EXPECT_EQ(settings->musicIcon->sprite, settings->off);
    EXPECT_EQ(settings->vibrationIcon->sprite, settings->off);
    EXPECT_EQ(settings->soundIcon->sprite, settings->on);

    settings->ToggleMusic(); // from off: on
    EXPECT_EQ(Saved(PrefKeys::Music), 1);
    EXPECT_TRUE(MusicSounding());
}

TEST_F(SettingsPopupTest, VibrationToggleStoresTheSettingWithoutVibrating) {
    Launch();
    settings->ToggleVibration();
    EXPECT_EQ(Saved(PrefKeys::Vibration), 0);
    settings->ToggleVibration();
    EXPECT_EQ(Saved(PrefKeys::Vibration), 1) << "off then on: the pickups and the car may vibrate now";
    EXPECT_EQ(tw.engine().device().VibrationCount(), 0);
}

TEST_F(SettingsPopupTest, OpenPanelFreezesScaledTimeWhileUpdatesGoOn) {
    Launch();
    EXPECT_FALSE(Panel().activeSelf()) << "closed when the scene starts";
    PopupController& toast = *LevelManager::Instance->insufficientPopup;

    OpenWithHudButton();
    EXPECT_TRUE(Panel().activeInHierarchy());
    EXPECT_FLOAT_EQ(Time::Get().timeScale, 0.0f);
    toast.Show();
    const double scaled = tw.time().time;
    tw.Step(80);
    EXPECT_DOUBLE_EQ(tw.time().time, scaled);
    EXPECT_FLOAT_EQ(toast.cg->alpha, 0.0f) << "tweens stand still";
    const Text& fps = *Element("SettingsPanel/Panel/FpsLabel")->GetComponent<Text>();
    EXPECT_EQ(fps.text, "12.5 ms (80 FPS)") << "the frame-rate display runs on real time";

    // A toggle while open still clicks and saves at once.
    PressOn("SettingsPanel/Panel/VibrationToggle");
    EXPECT_EQ(Saved(PrefKeys::Vibration), 0);

    PressOn("SettingsPanel/Panel/ResumeBtn");
    EXPECT_FALSE(Panel().activeSelf());
    EXPECT_FLOAT_EQ(Time::Get().timeScale, 1.0f);
    tw.Advance(0.25f);
    EXPECT_GT(tw.time().time, scaled);
    EXPECT_NEAR(toast.cg->alpha, 1.0f, 1e-3f) << "the toast fades in from where it stood";
}

TEST_F(SettingsPopupTest, HomeFromTheOpenPanelStartsTheHomeSceneWithTimeRunning) {
    Launch();
    OpenWithHudButton();
    ASSERT_FLOAT_EQ(Time::Get().timeScale, 0.0f);
    const int clicks = out().PlayCount("ButtonSound");
    PressOn("SettingsPanel/Panel/HomeBtn");
    EXPECT_EQ(out().PlayCount("ButtonSound"), clicks + 1);
    EXPECT_FLOAT_EQ(Time::Get().timeScale, 1.0f);
    tw.Step();
    ASSERT_NE(tw.world().ActiveScene(), nullptr);
    EXPECT_EQ(tw.world().ActiveScene()->name, kHomeScene);
    EXPECT_EQ(tw.world().LoadedScenes().size(), 1u) << "the game scene is replaced";
    EXPECT_NE(tw.world().Find("HomeMarker"), nullptr);
    EXPECT_EQ(tw.world().FindObjectOfType<SettingsPopup>(true), nullptr);
    EXPECT_TRUE(SoundManager::Instance) << "the sound service plays on";
}

} // namespace
