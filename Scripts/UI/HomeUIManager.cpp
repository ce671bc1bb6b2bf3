/*
 * Runs the home screen: one controller claims the shared instance, reads the device details at
 * start and then spawns the guest registration. The buttons load scenes or open store pages, while
 * the labels are filled from the preferences. The version check reads the user record held by
 * GameManager, so it depends on the registration having placed one there.
 */
#include "Scripts/UI/HomeUIManager.h"

#include "Scripts/GameManager.h"
#include "Scripts/LevelManager/PrefKeys.h"
#include "Scripts/SoundManager/SoundManager.h"
#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Preferences.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"

#include <string>

namespace {

void PlaySound(const char* title) {
    if (SoundManager* sound = SoundManager::Instance.get()) {
        sound->PlaySound(title);
    }
}

void SetShown(const eng::Ref<eng::Object>& object, bool shown) {
    if (eng::Object* o = object.get()) {
        o->SetActive(shown);
    }
}

} // namespace

void HomeUIManager::OnCreate() {
    if (instance && instance.get() != this) {
        object().world().Destroy(object());
        return;
    }
    // Reached by the surviving controller alone; the return above keeps a duplicate from taking
    // over the reference.
    instance = this;
    object().world().MarkPersistent(object());
}

void HomeUIManager::OnStart() {
    eng::Device& device = eng::Engine::Current().device();
    deviceID = device.UniqueId();
    deviceName = device.Name();
    deviceOsVersion = device.OsText();
    SetShown(forceUpdatePopup, false);
    if (SoundManager* sound = SoundManager::Instance.get()) {
        sound->UpdateMusicState();
    }
    // Spawned last: the task fills its form from the three device fields set above, and the popup
    // must be hidden before the reply's version check may show it.
    eng::Engine::Current().Spawn(UserAutoRegisterAsync());
}

void HomeUIManager::OnPlayButtonClicked() {
    PlaySound("ClickSound");
    object().world().LoadScene(gameSceneName);
}

void HomeUIManager::OnMoreGamesButtonClicked() {
    PlaySound("ClickSound");
    eng::Engine::Current().device().OpenUrl(kMoreGamesUrl);
}

void HomeUIManager::OpenShop() {
    object().world().LoadScene(kShopSceneName, eng::LoadMode::Additive);
}

void HomeUIManager::GoToPlayStoreOrAppStore() {
    PlaySound("ButtonSound");
    eng::Engine::Current().device().OpenUrl(kStorePageUrl);
}

void HomeUIManager::UpdateUI() {
    eng::Preferences& prefs = eng::Engine::Current().prefs();
    if (eng::Text* level = levelText.get()) {
        level->text = "Level " + std::to_string(prefs.GetInt(PrefKeys::SavedLevel, 1));
    }
    if (eng::Text* coins = totalCoinText.get()) {
        coins->text = std::to_string(prefs.GetInt(PrefKeys::TotalCoins, 0));
    }
}

void HomeUIManager::CheckForUpdate() {
    const std::string& installed = eng::Engine::Current().device().AppVersion();
    std::optional<std::string> served;
    if (GameManager* holder = GameManager::Instance().get(); holder && holder->userModel) {
        served = holder->userModel->version;
    }
    eng::Log::Info("Versions : " + installed + " & " + served.value_or(""));
    // Plain text inequality without any ordering: with "1.2" installed, a served "1.1" or "1.2.0"
    // shows the popup just as "1.3" does.
    if (!served || *served != installed) {
        eng::Log::Info("New update available");
        SetShown(forceUpdatePopup, true);
    } else {
        SetShown(forceUpdatePopup, false);
        eng::Log::Info("Game uptodate");
    }
}
