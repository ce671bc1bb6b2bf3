/// @file ShopFixture.h A headless world with the real shop, item cards and game scene, and a sound
/// service whose players tell which titles played.
#pragma once

#include "Scripts/ShopManager/Ownership.h"
#include "Scripts/ShopManager/ShopManager.h"
#include "Scripts/SoundManager/SoundManager.h"
#include "Scripts/UI/Customizable.h"
#include "Scripts/UI/CustomizableManager.h"
#include "Scripts/UI/EnvironmentManager.h"
#include "content/GameScenes.h"
#include "content/ItemsContent.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/core/Preferences.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace eng::testkit {

inline constexpr const char* kBareScene = "Bare";  ///< the sound service alone
inline constexpr const char* kCardScene = "Cards"; ///< the sound service and the item cards

/// Every title the shop and the cards play, each on a clip named after it.
inline std::vector<SoundManager::SoundEntry> TitledSounds() {
    std::vector<SoundManager::SoundEntry> list;
    for (const char* title :
         {"ButtonSound", "TokenPurchaseSound", "ItemUnlockedSound", "CustomizationSound"}) {
        auto sound = std::make_shared<Sound>();
        sound->clip = AudioClip::Make(title, 30.0f);
        list.push_back({title, sound});
    }
    return list;
}

class ShopFixture : public ::testing::Test {
protected:
    ShopFixture() {
        // Instances of an earlier test's engine are gone with it.
        SoundManager::Instance = nullptr;
        ShopManager::instance = nullptr;
        CustomizableManager::Instance = nullptr;
        EnvironmentManager::Instance = nullptr;
        content::RegisterGameScenes(tw.world());
        tw.world().RegisterScene(kBareScene, [](World& w, const Scene&) { MakeSounds(w); });
        tw.world().RegisterScene(kCardScene, [](World& w, const Scene&) {
            MakeSounds(w);
            Object& canvas = w.CreateObject("HomeCanvas");
            canvas.AddComponent<RectTransform>();
            canvas.AddComponent<Canvas>();
            content::ItemsContent::BuildItemCards(w, canvas);
        });
    }

    static void MakeSounds(World& w) {
        w.CreateObject("SoundManager").AddComponent<SoundManager>().sounds = TitledSounds();
    }

    void LoadBase(const char* scene) {
        ASSERT_TRUE(tw.world().LoadSceneNow(scene));
        tw.Step();
    }
    /// Loads the shop on top of what is loaded and lets it start.
    void OpenShop() {
        tw.world().LoadScene(content::kShopScene, LoadMode::Additive);
        tw.Step(2);
        ASSERT_NE(Shop(), nullptr);
    }
    ShopManager* Shop() { return tw.world().FindObjectOfType<ShopManager>(); }
    ShopManager& shop() { return *Shop(); }
    CustomizableManager& cards() { return *CustomizableManager::Instance; }
    Customizable& CarCard(int n) { return *cards().carItems.at(static_cast<std::size_t>(n)); }
    Customizable& WorldCard(int n) { return *cards().worldItems.at(static_cast<std::size_t>(n)); }

    /// Players started for this title since the last ClearSounds.
    int Played(const std::string& title) const {
        int n = 0;
        if (SoundManager* sound = SoundManager::Instance.get()) {
            for (AudioPlayer* p : sound->object().GetComponents<AudioPlayer>()) {
                n += p->clip && p->clip->name == title ? 1 : 0;
            }
        }
        return n;
    }
    void ClearSounds() {
        if (SoundManager* sound = SoundManager::Instance.get()) {
            for (AudioPlayer* p : sound->object().GetComponents<AudioPlayer>()) {
                tw.world().Destroy(*p);
            }
        }
    }

    Preferences& prefs() { return tw.engine().prefs(); }
    /// The store as it stands on disk: only what was saved.
    Preferences Saved() { return Preferences(prefs().Path()); }
    void SetCoins(int coins) { prefs().SetInt("TotalCoins", coins); }
    int Coins() { return prefs().GetInt("TotalCoins", 0); }

    TestWorld tw;
};

} // namespace eng::testkit
