/// @file ShopManager.h The shop scene: coin balance, cars, worlds and token packs bought with coins.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"

#include <string>
#include <vector>

namespace eng {
class GridLayout;
class Image;
class Object;
class RectTransform;
class Text;
} // namespace eng

class PopupController;

/// Loaded on top of the scene in use and unloaded by its close button. Every payment reads the
/// stored balance afresh, so a balance written meanwhile (the server merge) is never overwritten
/// by the copy on show. An item counts as owned by its text key or its bit; the shop copies the bits
/// into the text keys when it opens and before each item payment. A purchase writes its payment, its
/// item and its bits, then saves once, so the disk holds all of it or none.
class ShopManager : public eng::Behaviour<ShopManager> {
public:
    /// Tokens in one pack, whatever the pack costs.
    static constexpr int kTokensPerPack = 15;
    /// The shop's scene, loaded additively and unloaded on close.
    static constexpr const char* kSceneName = "Shop";

    /// The first live shop; nothing else reads it.
    static inline eng::Ref<ShopManager> instance;

    eng::Ref<eng::RectTransform> carsContent; ///< the car grid's content; its height is fitted
    eng::Ref<eng::GridLayout> carsGrid;       ///< the grid layout on that content
    int carsColumns = 2;                      ///< columns of the car grid, at least 1

    int shuffleTokenPackPrice = 15;  ///< 15 shuffle tokens
    int slowdownTokenPackPrice = 15; ///< 15 slow-down tokens
    int tinyTurboCarPrice = 100;     ///< car 1
    int turboTaxiCarPrice = 100;     ///< car 2
    int rustyRollerCarPrice = 150;   ///< car 3
    int rescueRacerCarPrice = 200;   ///< car 4
    int oldGloryCarPrice = 250;      ///< car 5
    int megaWheelsCarPrice = 300;    ///< car 6
    int desertWorldPrice = 300;      ///< world 1
    int frozenWorldPrice = 400;      ///< world 2
    int volcanoWorldPrice = 500;     ///< world 3

    int currentCoinBalance = 0; ///< the balance on show, read from "TotalCoins" at every refresh

    // Sale cards, each holding its item's buy button.
    eng::Ref<eng::Object> tinyTurbo;   ///< car 1
    eng::Ref<eng::Object> turboTaxi;   ///< car 2
    eng::Ref<eng::Object> rustyRoller; ///< car 3
    eng::Ref<eng::Object> rescueRacer; ///< car 4
    eng::Ref<eng::Object> oldGlory;    ///< car 5
    eng::Ref<eng::Object> megaWheels;  ///< car 6
    eng::Ref<eng::Object> desert;      ///< world 1
    eng::Ref<eng::Object> frozen;      ///< world 2
    eng::Ref<eng::Object> volcano;     ///< world 3

    eng::Ref<eng::Text> coinBalanceText;    ///< the balance
    eng::Ref<eng::Object> carPacks;         ///< root of the cars section
    eng::Ref<eng::Object> environmentPacks; ///< root of the worlds section
    eng::Ref<PopupController> warningPopup; ///< toast when the balance is too low

    eng::Ref<eng::Object> itemPurchasePopup;    ///< shown after a car or world purchase
    eng::Ref<eng::Text> itemPurchasePopupText;  ///< authored text; the shop leaves it alone
    eng::Ref<eng::Image> itemPurchasePopupIcon; ///< the item bought

    eng::Ref<eng::Object> tokenPurchasePopup;    ///< shown after a token pack purchase
    eng::Ref<eng::Text> tokenPurchasePopupText;  ///< "15 Token Added"
    eng::Ref<eng::Image> tokenPurchasePopupIcon; ///< the token bought

    std::vector<eng::SpritePtr> tokenIcon;       ///< 0 the slow-down token, 1 the shuffle token
    std::vector<eng::SpritePtr> carIcon;         ///< entry n - 1 shows car n
    std::vector<eng::SpritePtr> environmentIcon; ///< entry n - 1 shows world n

    void OnCreate() override;
    void OnStart() override;

    // --- button actions ---------------------------------------------------------------------------
    /// "Shuffle" or "Slowdown" (exactly); any other text does nothing, and so does a pack that would
    /// add nothing because that token total is at its limit: nothing is charged.
    void PurchaseTokePack(const std::string& tokenType);
    /// A car name of cars 1 to 6; a name outside them, or a car already owned by its text key or
    /// its bit, does nothing.
    void PurchaseCar(const std::string& carName);
    /// A world name of worlds 1 to 3; a name outside them, or a world already owned, does nothing.
    void PurchaseWorld(const std::string& worldName);
    /// Refreshes the item cards beneath, starts the progress upload and unloads the shop.
    void CloseShopScene();
    /// The click of the scene's other buttons.
    void ButtonSound();

    // --- inside the shop --------------------------------------------------------------------------
    /// Balance, offer and the car grid's height.
    void UpdateUI();
    /// Takes the price from the stored balance, unsaved (the purchase saves); false, with the warning
    /// toast, when it is too low.
    bool CheckBalance(int price);
    void AddShuffleToken(int amount);
    void AddSlowdownToken(int amount);
    void ShowTokenPopup(int i);
    bool CheckIfAlreadyPurchasedCar(const std::string& carName) const;
    void AddCar(const std::string& carName);
    void SaveCarPurchaseData(int carNumber);
    void ShowCarPopup(int i);
    bool CheckIfAlreadyPurchasedWorld(const std::string& worldName) const;
    void AddWorld(const std::string& worldName);
    void SaveWorldPurchaseData(int worldNumber);
    void ShowEnvironmentPopup(int i);

    /// Brings every canvas up to date, lays out content's grid now, and every canvas again.
    static void RebuildLayout(eng::RectTransform& content);
    /// Gives content the height of the rows its shown children fill in `fixedColumns` columns.
    static void FitHeightToRows(eng::RectTransform& content, const eng::GridLayout& grid, int fixedColumns);

private:
    /// Copies set ownership bits into the text keys (saved) and refreshes the offer when that
    /// changed anything.
    void BringTextKeysIntoStep();
    /// The price field of car n (1..6) or world n (1..3).
    int CarPrice(int number) const;
    int WorldPrice(int number) const;
    /// Plays the unlock sound and shows the item popup with entry i of icons.
    void ShowItemPopup(const std::vector<eng::SpritePtr>& icons, int i);
};
