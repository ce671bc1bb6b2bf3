#include "Scripts/LevelManager/LevelManager.h"

#include "Scripts/GameMechanism/CarMovement.h"
#include "Scripts/GameMechanism/WinStreakRewardSystem.h"
#include "Scripts/LevelManager/PrefKeys.h"
#include "Scripts/LevelManager/StoredTotal.h"
#include "Scripts/SoundManager/SoundManager.h"
#include "Scripts/UI/HomeUIManager.h"
#include "Scripts/UI/PopupController.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace {

const char* const kLevelLabel = "LevelCounter";
const char* const kCoinLabel = "TotalCoinCounter";
const char* const kWinPopup = "WinPopup";
const char* const kFailPopup = "FailPopup";
const char* const kNextLevelButton = "Panel/Parent/NextLevelBtn";
const char* const kRetryButton = "Panel/Parent/RetryLevelBtn";

eng::Preferences& Prefs() {
    return eng::Engine::Current().prefs();
}

/// Level - 1 without overflow at the bottom of the int range.
std::int32_t LevelsAboveFirst(int level) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(level) - 1u);
}

const char* const kShopScene = "Shop";

void SetShown(const eng::Ref<eng::Object>& object, bool shown) {
    if (object) {
        object->SetActive(shown);
    }
}

void PlayButtonSound() {
    if (SoundManager* sound = SoundManager::Instance.get()) {
        sound->PlaySound("ButtonSound");
    }
}

void SetNumber(const eng::Ref<eng::Text>& label, int value) {
    if (label) {
        label->text = std::to_string(value);
    }
}

/// Replaces the run-time listeners of the button at path under popup, if there is one.
template <class Fn> void WirePopupButton(eng::Object& popup, const char* path, Fn onClick) {
    eng::Object* child = popup.Find(path);
    eng::Button* button = child ? child->GetComponent<eng::Button>() : nullptr;
    if (button == nullptr) {
        return;
    }
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener(onClick);
}

} // namespace

// --- level parameters -----------------------------------------------------------------------------

int LevelManager::LevelCount(int base, float growth, int cap, int level) {
    // Single precision throughout: the product is rounded to float before the floor.
    const float n = static_cast<float>(LevelsAboveFirst(level));
    const float p = growth * n;
    const float k = std::floor(p);
    // Saturate instead of overflowing when scene data asks for absurd growth.
    const float kMax = 2147483520.0f; // largest float below 2^31
    const std::int64_t steps =
        k >= kMax ? INT32_MAX : (k <= -kMax ? INT32_MIN : static_cast<std::int64_t>(k));
    const std::int64_t count = static_cast<std::int64_t>(base) + steps;
    if (count > cap) {
        return cap;
    }
    return static_cast<int>(std::max<std::int64_t>(count, INT32_MIN));
}

int LevelManager::GridCount() const {
    return LevelCount(baseGridNumber, gridGrowth, maxGridNumber, CurrentLevel());
}

int LevelManager::CoinCount() const {
    return LevelCount(baseCoin, coinGrowth, maxCoin, CurrentLevel());
}

int LevelManager::BlockRoadCount() const {
    return LevelCount(baseBlock, blockGrowth, maxBlock, CurrentLevel());
}

float LevelManager::CarSpeed() const {
    const float n = static_cast<float>(LevelsAboveFirst(CurrentLevel()));
    const float growth = speedGrowth * n;
    return baseSpeed + growth;
}

void LevelManager::LoadProgress() {
    eng::Preferences& prefs = Prefs();
    if (!overrideLevel) {
        // Only a server merge can store a level below 1; such a level is played as the first.
        _currentLevel = std::max(1, prefs.GetInt(PrefKeys::SavedLevel, 1));
    }
    _totalCollectedCoins = prefs.GetInt(PrefKeys::TotalCoins, 0);
    _totalShuffleTokenCount = prefs.GetInt(PrefKeys::ShuffleTokens, 0);
    _totalSlowdownTokenCount = prefs.GetInt(PrefKeys::SlowdownTokens, 0);
    UpdateUIText();
}

void LevelManager::SaveProgress() {
    eng::Preferences& prefs = Prefs();
    prefs.SetInt(PrefKeys::SavedLevel, _currentLevel);
    // The balance is never written from this controller's copy: the shop or the server merge may
    // have changed it since. The win adds its coins to the stored balance itself.
    if (!prefs.Save()) {
        eng::Log::Error("The level is not on disk yet; it stays in play and goes with the next save");
    }
}

// --- lifecycle ------------------------------------------------------------------------------------

void LevelManager::OnCreate() {
    if (Instance && Instance.get() != this) {
        object().world().Destroy(object());
        return;
    }
    Instance = this;
    LoadProgress();
    // The world drops the subscription when this controller is destroyed.
    object().world().SubscribeSceneLoaded(
        *this, [this](const eng::Scene& scene, eng::LoadMode mode) { OnSceneLoaded(scene, mode); });
}

void LevelManager::OnStart() {
    // A scene without one of these simply skips its step.
    if (gridManager) {
        gridManager->SetActive(true);
    }
    if (roadViewerCanvas) {
        roadViewerCanvas->SetActive(true);
    }
    if (forceUpdatePopup) {
        forceUpdatePopup->SetActive(false);
    }
    // The device needs no set-up before its first vibration.
    isPlayerInputDisabled = false;
    StartRoutine(DelayedUIUpdate());
    if (carControllerButton) {
        carControllerButton->interactable = false; // the car enables it when it starts to drive
    }
}

void LevelManager::OnSceneLoaded(const eng::Scene& /*scene*/, eng::LoadMode /*mode*/) {
    LoadProgress();
    StartRoutine(DelayedUIUpdate());
}

eng::Routine LevelManager::DelayedUIUpdate() {
    co_await eng::NextFrame{};
    AssignUITextReferences();
    UpdateUIText();
}

// --- HUD ------------------------------------------------------------------------------------------

void LevelManager::AssignUITextReferences() {
    eng::World& world = object().world();
    if (!levelText) {
        if (eng::Object* o = world.Find(kLevelLabel)) {
            levelText = o->GetComponent<eng::Text>();
        }
    }
    if (!totalCoinText) {
        if (eng::Object* o = world.Find(kCoinLabel)) {
            totalCoinText = o->GetComponent<eng::Text>();
        }
    }

    const eng::Ref<LevelManager> self(this);
    if (!winPopup) {
        winPopup = world.Find(kWinPopup);
    }
    if (winPopup) {
        WirePopupButton(*winPopup, kNextLevelButton, [self] {
            if (self) {
                self->OnLevelComplete();
            }
        });
        winPopup->SetActive(false);
    }
    if (!failPopup) {
        failPopup = world.Find(kFailPopup);
    }
    if (failPopup) {
        WirePopupButton(*failPopup, kRetryButton, [self] {
            if (self) {
                self->OnLevelFailed();
            }
        });
        failPopup->SetActive(false);
    }

    if (carFastForwardBtn) {
        carFastForwardBtn->SetActive(false);
    }
    if (carControllerButton) {
        carControllerButton->object().SetActive(true);
    }
    if (tileRefreshButton) {
        tileRefreshButton->object().SetActive(true);
    }
    if (pauseButton) {
        pauseButton->SetActive(true);
    }
}

void LevelManager::UpdateUIText() {
    SetNumber(levelText, CurrentLevel());
    SetNumber(totalCoinText, _totalCollectedCoins);
    SetNumber(shuffleTokensCountText, _totalShuffleTokenCount);
    SetNumber(slowdownTokensCountText, _totalSlowdownTokenCount);
}

// --- leaving the level ----------------------------------------------------------------------------

void LevelManager::OnLevelComplete() {
    // The last level is played again rather than wrapping to a level no upload may carry.
    if (!overrideLevel && _currentLevel < StoredTotal::kMax) {
        _currentLevel += 1;
    }
    SaveProgress();
    ReloadLevel();
}

void LevelManager::OnLevelFailed() {
    if (WinStreakRewardSystem* streak = WinStreakRewardSystem::instance.get()) {
        streak->RegisterLoss();
    }
    ReloadLevel();
}

void LevelManager::ReloadLevel() {
    // A game scene started on its own (tests, the desktop's direct start) has neither the sound
    // service nor the home controller: skip what needs them and still reload.
    PlayButtonSound();
    if (HomeUIManager::instance) {
        HomeUIManager::instance->UserGamePlayUpdate();
        HomeUIManager::instance->SaveUserData();
    }
    eng::World& world = object().world();
    if (const eng::Scene* active = world.ActiveScene()) {
        world.LoadScene(active->buildIndex);
    }
}

// --- level outcomes -------------------------------------------------------------------------------

void LevelManager::AddCollectedCoinAtTheEndofLevel() {
    eng::Preferences& prefs = Prefs();
    {
        // The streak, its reward and the level's coins are one result: one save for all of them.
        eng::Preferences::Action result(prefs);
        // The streak first: its reward may write coins, which the balance read below must include.
        if (WinStreakRewardSystem* streak = WinStreakRewardSystem::instance.get()) {
            streak->RegisterWin();
        }
        StoredTotal::Add(prefs, PrefKeys::TotalCoins, _currentLevelCoins);
        _totalCollectedCoins = prefs.GetInt(PrefKeys::TotalCoins, 0);
        SaveProgress();
        if (!result.Commit()) {
            eng::Log::Error("The won level is not on disk yet; it stays in play and goes with the next save");
        }
    }
    UpdateUIText();
}

void LevelManager::GameEndPopUp() {
    SetShown(gridManager, false);
    SetShown(roadViewerCanvas, false);
}

void LevelManager::UpdateWinPopupUi() {
    SetNumber(winningStreakCounter, Prefs().GetInt(PrefKeys::WinStreak, 0));
    SetNumber(collectedCoinCounter, _currentLevelCoins);
    SetNumber(totalCoinCounter, _totalCollectedCoins);
    SetNumber(shuffleTokensCountText, _totalShuffleTokenCount);
    SetNumber(slowdownTokensCountText, _totalSlowdownTokenCount);
}

void LevelManager::DeactiveAllButtons() {
    if (carControllerButton) {
        carControllerButton->object().SetActive(false);
    }
    if (tileRefreshButton) {
        tileRefreshButton->object().SetActive(false);
    }
    SetShown(pauseButton, false);
}

// --- in-game buttons ------------------------------------------------------------------------------

void LevelManager::IsGamePaused(bool isPaused) {
    SetShown(gridManager, !isPaused);
    SetShown(roadViewerCanvas, !isPaused);
    _isGamePaused = isPaused;
    // On pause the car is hidden already, so this only logs; on resume it drives on.
    if (CarMovement* car = CarMovement::instance.get()) {
        car->PauseUnPause();
    }
    if (!isPaused) {
        PlayButtonSound();
        LoadProgress();
    }
}

void LevelManager::CarController() {
    PlayButtonSound();
    eng::Preferences& prefs = Prefs();
    const int tokens = prefs.GetInt(PrefKeys::SlowdownTokens, 0);
    if (tokens < costOfCarSpeedControll) {
        if (insufficientPopup) {
            insufficientPopup->Show();
        } else {
            eng::Log::Warning("Insufficient balance, but no popup assigned.");
        }
        return;
    }
    prefs.SetInt(PrefKeys::SlowdownTokens,
                 StoredTotal::SaturatingAdd(tokens, -std::int64_t{costOfCarSpeedControll}));
    prefs.Save();
    LoadProgress();
    OnCarControllerClicked();
}

void LevelManager::OnCarControllerClicked() {
    StartRoutine(CooldownRoutine());
    // The slow-down belongs to the car: it ends with the car's object, not with this controller.
    if (CarMovement* car = CarMovement::instance.get()) {
        car->StartRoutine(car->ProcessCostOverTime(timeOfCarSpeedControll));
    }
}

eng::Routine LevelManager::CooldownRoutine() {
    if (!carControllerButton) {
        co_return;
    }
    carControllerButton->interactable = false;
    float elapsed = 0.0f;
    eng::Image* image = carControllerButton->GetComponent<eng::Image>();
    const eng::Vec4 original = image ? image->color : eng::Vec4(1.0f);
    if (image != nullptr) {
        image->color = eng::Vec4(original.x * 0.5f, original.y * 0.5f, original.z * 0.5f, original.w);
    }
    while (elapsed < timeOfCarSpeedControll) {
        elapsed += eng::Time::Get().deltaTime;
        co_await eng::NextFrame{};
    }
    if (!carControllerButton) {
        co_return;
    }
    if (eng::Image* now = carControllerButton->GetComponent<eng::Image>()) {
        now->color = original;
    }
    carControllerButton->interactable = true;
}

void LevelManager::OnCarFastForwardClicked() {
    PlayButtonSound();
    SetShown(carFastForwardBtn, false);
    if (CarMovement* car = CarMovement::instance.get()) {
        car->speed *= 3.0f;
    }
}

void LevelManager::OpenShop() {
    object().world().LoadScene(kShopScene, eng::LoadMode::Additive);
}
