#include "Scripts/ShopManager/ShopManager.h"

#include "Scripts/GameMechanism/DailyRewardSystem.h"
#include "Scripts/LevelManager/PrefKeys.h"
#include "Scripts/LevelManager/StoredTotal.h"
#include "Scripts/ShopManager/Ownership.h"
#include "Scripts/SoundManager/SoundManager.h"
#include "Scripts/UI/CustomizableManager.h"
#include "Scripts/UI/HomeUIManager.h"
#include "Scripts/UI/PopupController.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/World.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

namespace {

constexpr const char* kShuffle = "Shuffle";
constexpr const char* kSlowdown = "Slowdown";
constexpr int kShuffleIcon = 1;
constexpr int kSlowdownIcon = 0;

eng::Preferences& Store() {
    return eng::Engine::Current().prefs();
}

void PlaySound(const char* title) {
    if (SoundManager* sound = SoundManager::Instance.get()) {
        sound->PlaySound(title);
    }
}

void Show(const eng::Ref<eng::Object>& o, bool on) {
    if (eng::Object* p = o.get()) {
        p->SetActive(on);
    }
}

/// Saves a purchase whose payment, item and bits are all in the store now: one save for all of it,
/// so that a crash or a failed save leaves the disk with the whole purchase or none of it.
void SavePurchase(const char* what) {
    if (!Store().Save()) {
        eng::Log::Error(std::string("The ") + what +
                        " purchase is not on disk yet; it stays in play and goes with the next save");
    }
}

/// A pack that would add nothing to a total already at its limit is not sold.
bool PackAddsTokens(const char* key, int amount) {
    const std::int32_t tokens = Store().GetInt(key, 0);
    return StoredTotal::SaturatingAdd(tokens, amount) != tokens;
}

/// Hides the sale card of every owned item of numbers 1.. in `cards`; true when all are owned.
template <std::size_t N>
bool RefreshSection(const std::array<eng::Object*, N>& cards, bool (*ownedTest)(int)) {
    std::size_t owned = 0;
    for (std::size_t i = 0; i < N; ++i) {
        const bool isOwned = ownedTest(static_cast<int>(i) + 1);
        if (isOwned) {
            ++owned;
        }
        if (cards[i] != nullptr) {
            cards[i]->SetActive(!isOwned);
        }
    }
    return owned == N;
}

} // namespace

void ShopManager::OnCreate() {
    if (!instance) {
        instance = this;
    }
}

void ShopManager::OnStart() {
    BringTextKeysIntoStep();
    UpdateUI();
}

void ShopManager::BringTextKeysIntoStep() {
    // A reward or the server merge may have set a bit since the cards last refreshed. Saved on its
    // own, before any payment is written: the purchase after it saves once more, whole.
    if (Ownership::CopyBitsToTextKeys()) {
        Store().Save();
        UpdateUI();
    }
}

// --- button actions -------------------------------------------------------------------------------

void ShopManager::PurchaseTokePack(const std::string& tokenType) {
    const bool shuffle = tokenType == kShuffle;
    if (!shuffle && tokenType != kSlowdown) {
        return;
    }
    const char* key = shuffle ? PrefKeys::ShuffleTokens : PrefKeys::SlowdownTokens;
    if (!PackAddsTokens(key, kTokensPerPack)) {
        eng::Log::Info(tokenType + " tokens are at their limit: the pack is not sold");
        return;
    }
    if (!CheckBalance(shuffle ? shuffleTokenPackPrice : slowdownTokenPackPrice)) {
        return;
    }
    if (shuffle) {
        AddShuffleToken(kTokensPerPack);
    } else {
        AddSlowdownToken(kTokensPerPack);
    }
    SavePurchase("token pack");
    ShowTokenPopup(shuffle ? kShuffleIcon : kSlowdownIcon);
}

void ShopManager::PurchaseCar(const std::string& carName) {
    const int number = Ownership::CarNumber(carName);
    if (number < 1) {
        return; // the default car is never sold
    }
    // Never take a payment for an item already owned, whichever view records it.
    BringTextKeysIntoStep();
    if (CheckIfAlreadyPurchasedCar(carName)) {
        return;
    }
    if (!CheckBalance(CarPrice(number))) {
        return;
    }
    AddCar(carName);
    SaveCarPurchaseData(number);
    SavePurchase("car");
    ShowCarPopup(number - 1);
}

void ShopManager::PurchaseWorld(const std::string& worldName) {
    const int number = Ownership::WorldNumber(worldName);
    if (number < 1) {
        return; // the default world is never sold
    }
    // Never take a payment for an item already owned, whichever view records it.
    BringTextKeysIntoStep();
    if (CheckIfAlreadyPurchasedWorld(worldName)) {
        return;
    }
    if (!CheckBalance(WorldPrice(number))) {
        return;
    }
    AddWorld(worldName);
    SaveWorldPurchaseData(number);
    SavePurchase("world");
    ShowEnvironmentPopup(number - 1);
}

void ShopManager::CloseShopScene() {
    // Purchases show on the item cards beneath at once.
    if (CustomizableManager* cards = CustomizableManager::Instance.get()) {
        cards->UpdateList();
    }
    // The upload runs on under the persistent home controller; the shop does not wait for it.
    if (HomeUIManager* home = HomeUIManager::instance.get()) {
        home->SaveUserData();
    }
    object().world().UnloadSceneAsync(kSceneName);
}

void ShopManager::ButtonSound() {
    PlaySound("ButtonSound");
}

// --- balance and offer ----------------------------------------------------------------------------

void ShopManager::UpdateUI() {
    currentCoinBalance = Store().GetInt(PrefKeys::TotalCoins, 0);
    if (coinBalanceText) {
        coinBalanceText->text = std::to_string(currentCoinBalance);
    }

    const std::array<eng::Object*, 6> cars = {tinyTurbo.get(),   turboTaxi.get(), rustyRoller.get(),
                                              rescueRacer.get(), oldGlory.get(),  megaWheels.get()};
    if (RefreshSection(cars, &Ownership::IsCarOwned)) {
        Show(carPacks, false);
    }
    const std::array<eng::Object*, 3> worlds = {desert.get(), frozen.get(), volcano.get()};
    if (RefreshSection(worlds, &Ownership::IsWorldOwned)) {
        Show(environmentPacks, false);
    }

    if (eng::RectTransform* content = carsContent.get()) {
        RebuildLayout(*content);
        if (const eng::GridLayout* grid = carsGrid.get()) {
            FitHeightToRows(*content, *grid, carsColumns);
        }
        RebuildLayout(*content);
    }
}

bool ShopManager::CheckBalance(int price) {
    eng::Preferences& prefs = Store();
    // Read now, not the copy on show: the server merge may have written a newer balance.
    const int balance = prefs.GetInt(PrefKeys::TotalCoins, 0);
    if (balance < price) {
        eng::Log::Info("not enough coins");
        if (warningPopup) {
            warningPopup->Show();
        }
        return false;
    }
    // Saved with the item it pays for, by the purchase.
    currentCoinBalance = StoredTotal::SaturatingAdd(balance, -std::int64_t{price});
    prefs.SetInt(PrefKeys::TotalCoins, currentCoinBalance);
    UpdateUI();
    // Only the home scene has the calendar; over the game scene there is no label to refresh.
    if (DailyRewardSystem* calendar = DailyRewardSystem::instance.get()) {
        calendar->UpdateUI();
    }
    return true;
}

void ShopManager::AddShuffleToken(int amount) {
    StoredTotal::Add(Store(), PrefKeys::ShuffleTokens, amount);
}

void ShopManager::AddSlowdownToken(int amount) {
    StoredTotal::Add(Store(), PrefKeys::SlowdownTokens, amount);
}

void ShopManager::ShowTokenPopup(int i) {
    PlaySound("TokenPurchaseSound");
    Show(tokenPurchasePopup, true);
    if (tokenPurchasePopupText) {
        tokenPurchasePopupText->text = "15 Token Added";
    }
    if (tokenPurchasePopupIcon && i >= 0 && static_cast<std::size_t>(i) < tokenIcon.size()) {
        tokenPurchasePopupIcon->sprite = tokenIcon[static_cast<std::size_t>(i)];
    }
}

// --- cars and worlds ------------------------------------------------------------------------------

bool ShopManager::CheckIfAlreadyPurchasedCar(const std::string& carName) const {
    return Ownership::IsCarOwned(Ownership::CarNumber(carName));
}

void ShopManager::AddCar(const std::string& carName) {
    Ownership::MarkOwned(carName);
    UpdateUI();
}

void ShopManager::SaveCarPurchaseData(int carNumber) {
    Ownership::SetBit(PrefKeys::CarPurchaseData, carNumber);
}

void ShopManager::ShowCarPopup(int i) {
    ShowItemPopup(carIcon, i);
}

bool ShopManager::CheckIfAlreadyPurchasedWorld(const std::string& worldName) const {
    return Ownership::IsWorldOwned(Ownership::WorldNumber(worldName));
}

void ShopManager::AddWorld(const std::string& worldName) {
    Ownership::MarkOwned(worldName);
    UpdateUI();
}

void ShopManager::SaveWorldPurchaseData(int worldNumber) {
    Ownership::SetBit(PrefKeys::WorldPurchaseData, worldNumber);
}

void ShopManager::ShowEnvironmentPopup(int i) {
    ShowItemPopup(environmentIcon, i);
}

void ShopManager::ShowItemPopup(const std::vector<eng::SpritePtr>& icons, int i) {
    PlaySound("ItemUnlockedSound");
    Show(itemPurchasePopup, true);
    // A short icon list leaves the popup's picture as it is rather than reading past the list.
    if (itemPurchasePopupIcon && i >= 0 && static_cast<std::size_t>(i) < icons.size()) {
        itemPurchasePopupIcon->sprite = icons[static_cast<std::size_t>(i)];
    }
}

int ShopManager::CarPrice(int number) const {
    switch (number) {
    case 1:
        return tinyTurboCarPrice;
    case 2:
        return turboTaxiCarPrice;
    case 3:
        return rustyRollerCarPrice;
    case 4:
        return rescueRacerCarPrice;
    case 5:
        return oldGloryCarPrice;
    default:
        return megaWheelsCarPrice;
    }
}

int ShopManager::WorldPrice(int number) const {
    switch (number) {
    case 1:
        return desertWorldPrice;
    case 2:
        return frozenWorldPrice;
    default:
        return volcanoWorldPrice;
    }
}

// --- layout ---------------------------------------------------------------------------------------

void ShopManager::RebuildLayout(eng::RectTransform& content) {
    eng::UiSystem& ui = eng::UiSystem::Get();
    ui.ForceUpdateCanvases();
    if (eng::GridLayout* grid = content.GetComponent<eng::GridLayout>()) {
        grid->ForceRebuild();
    }
    ui.ForceUpdateCanvases();
}

void ShopManager::FitHeightToRows(eng::RectTransform& content, const eng::GridLayout& grid,
                                  int fixedColumns) {
    int shown = 0;
    for (const eng::Object* child : content.object().children()) {
        if (!child->destroyed() && child->activeSelf()) {
            ++shown;
        }
    }
    // A column count below 1 would divide by zero; it counts as one column.
    const int columns = std::max(1, fixedColumns);
    const int rows = static_cast<int>(std::ceil(static_cast<float>(shown) / static_cast<float>(columns)));
    const float height = grid.cellSize.y * static_cast<float>(rows) +
                         (grid.padding.top + grid.padding.bottom) +
                         grid.spacing.y * static_cast<float>(std::max(0, rows - 1));
    content.SetSizeWithCurrentAnchors(1, height);
}
