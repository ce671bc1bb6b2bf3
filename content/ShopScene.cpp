/*
 * Puts the shop's interface together in code and wires it to a ShopManager, which receives the
 * clicks and holds handles to the parts it works on. BuildShopScene makes the canvas and backdrop,
 * then the manager, then the header, the sale sections, the toast and the purchase popups. The
 * manager must exist before the sections, because they read its prices and column count and write
 * their objects into its fields. Clicks travel the other way: a button's listener calls the
 * manager back, and a sale button passes the name of what it sells.
 */
#include "content/ShopScene.h"

#include "Scripts/ShopManager/Ownership.h"
#include "Scripts/ShopManager/ShopManager.h"
#include "Scripts/UI/PopupController.h"
#include "content/GameAssets.h"
#include "content/ItemsContent.h"
#include "content/Look.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/OpacityGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <functional>
#include <string>

namespace content {

namespace {

using eng::Vec2;
using eng::Vec4;

// Above the home screen, the calendar and every canvas of the game scene.
constexpr int kShopCanvasOrder = 100;

const Vec4 kBackdrop{0.16f, 0.20f, 0.30f, 0.97f};
const Vec4 kSectionText{1.0f, 0.92f, 0.55f, 1.0f};
const Vec4 kToastBack{0.12f, 0.12f, 0.16f, 0.92f};
const Vec2 kTop{0.5f, 1.0f};
const Vec2 kCentre{0.5f, 0.5f};

// Shared by the car grid and the two token packs, so a change here resizes both.
const Vec2 kCarCell{460.0f, 230.0f};
const Vec2 kWorldCard{300.0f, 250.0f};

// Makes a fixed-size child whose anchor is also its pivot, so `at` is the offset between the same
// point on parent and child. With anchor (1, 1) and `at` (-40, -40), the close button's top right
// corner sits 40 units left of and 40 below the canvas's top right corner.
eng::Object& Node(eng::World& world, eng::Object& parent, const std::string& name, Vec2 anchor, Vec2 at,
                  Vec2 size) {
    eng::Object& o = world.CreateObject(name, &parent);
    auto& rt = o.AddComponent<eng::RectTransform>();
    rt.anchorMin = rt.anchorMax = rt.pivot = anchor;
    rt.anchoredPosition = at;
    rt.sizeDelta = size;
    return o;
}

// Fills the parent: the anchors span its whole area, and a zero sizeDelta adds nothing to that, so
// the child follows the parent's size.
eng::Object& Stretched(eng::World& world, eng::Object& parent, const std::string& name) {
    eng::Object& o = world.CreateObject(name, &parent);
    auto& rt = o.AddComponent<eng::RectTransform>();
    rt.anchorMin = Vec2(0.0f);
    rt.anchorMax = Vec2(1.0f);
    rt.sizeDelta = Vec2(0.0f);
    return o;
}

// Returns the image so that a caller can go on to change it, as the sale cards do to let presses
// pass through an icon.
eng::Image& Picture(eng::Object& o, const std::string& sprite, Vec4 tint = Vec4(1.0f)) {
    auto& image = o.AddComponent<eng::Image>();
    image.sprite = GameAssets::SpriteAsset(sprite);
    image.color = tint;
    return image;
}

eng::Text& Label(eng::World& world, eng::Object& parent, const std::string& name, const std::string& text,
                 Vec2 anchor, Vec2 at, Vec2 size, float fontSize, Vec4 colour = look::kHudText) {
    auto& label = Node(world, parent, name, anchor, at, size).AddComponent<eng::Text>();
    label.text = text;
    label.fontSize = fontSize;
    label.color = colour;
    label.bold = true;
    return label;
}

/// A button whose click runs an operation of the shop while the shop lives.
eng::Button& ShopButton(eng::World& world, eng::Object& parent, const std::string& name, const char* face,
                        const char* caption, Vec2 anchor, Vec2 at, Vec2 size, ShopManager& shop,
                        std::function<void(ShopManager&)> action) {
    eng::Object& o = Node(world, parent, name, anchor, at, size);
    Picture(o, face);
    auto& button = o.AddComponent<eng::Button>();
    // The listener keeps a Ref and tests it on each click, so a click after the manager is gone
    // does nothing.
    button.onClick.AddSceneListener([s = eng::Ref<ShopManager>(&shop), action = std::move(action)] {
        if (ShopManager* target = s.get()) {
            action(*target);
        }
    });
    // A null caption gives a button with only its face; otherwise the label's box is as large as
    // the button.
    if (caption != nullptr) {
        Label(world, o, "Label", caption, kCentre, Vec2(0.0f), size, 40.0f);
    }
    return button;
}

/// One sale card: picture, title, price and the buy button that passes the item's name.
eng::Object& SaleCard(eng::World& world, eng::Object& parent, const std::string& name, const char* title,
                      const std::string& icon, int price, Vec2 size, ShopManager& shop,
                      std::function<void(ShopManager&)> buy) {
    // The card gets a size but no position: a GridLayout on the parent places it, or the caller
    // sets anchoredPosition on the returned card, as the token packs do.
    eng::Object& card = world.CreateObject(name, &parent);
    card.AddComponent<eng::RectTransform>().sizeDelta = size;
    Picture(card, "button_white");
    Picture(Node(world, card, "Icon", Vec2(0.0f, 0.5f), Vec2(20.0f, 20.0f), Vec2(150.0f, 150.0f)), icon)
        .raycastTarget = false;
    // 180 units of the width are kept back for the icon's side: a card 460 wide gets a title box
    // of 280.
    Label(world, card, "Title", title, Vec2(1.0f, 1.0f), Vec2(-16.0f, -20.0f), Vec2(size.x - 180.0f, 50.0f),
          28.0f, look::kPanelText);
    // Measured from the card's right edge, the price box below covers 40 to 190 and the coin
    // starts at 200, which leaves a gap of 10 between them.
    Picture(Node(world, card, "CoinIcon", Vec2(1.0f, 0.5f), Vec2(-200.0f, 10.0f), Vec2(44.0f, 44.0f)), "coin")
        .raycastTarget = false;
    // The price passed in feeds this label alone; the click hands the manager a name and no
    // amount.
    Label(world, card, "Price", std::to_string(price), Vec2(1.0f, 0.5f), Vec2(-40.0f, 10.0f),
          Vec2(150.0f, 50.0f), 36.0f, look::kPanelText);
    ShopButton(world, card, "BuyButton", "button_green", "BUY", Vec2(1.0f, 0.0f), Vec2(-20.0f, 16.0f),
               Vec2(180.0f, 70.0f), shop, std::move(buy));
    return card;
}

void MakeHeader(eng::World& world, eng::Object& canvas, ShopManager& shop) {
    Label(world, canvas, "Title", "SHOP", kTop, Vec2(0.0f, -40.0f), Vec2(500.0f, 120.0f), 88.0f);
    Picture(Node(world, canvas, "CoinIcon", Vec2(0.0f, 1.0f), Vec2(40.0f, -60.0f), Vec2(90.0f, 90.0f)),
            "coin");
    eng::Text& balance = Label(world, canvas, "CoinBalance", "0", Vec2(0.0f, 1.0f), Vec2(150.0f, -60.0f),
                               Vec2(260.0f, 90.0f), 56.0f);
    balance.alignment = eng::TextAlignment::Left;
    // The label starts at "0"; the manager gets the pointer so that it can write the real balance.
    shop.coinBalanceText = &balance;
    ShopButton(world, canvas, "CloseButton", "button_orange", "X", Vec2(1.0f, 1.0f), Vec2(-40.0f, -40.0f),
               Vec2(120.0f, 120.0f), shop, [](ShopManager& s) {
                   s.ButtonSound();
                   s.CloseShopScene();
               });
}

// No layout component here, so both cards are placed by hand. Their offsets are 500 apart and each
// is 460 wide, which leaves a gap of 40, the same as between the car columns.
void MakeTokenPacks(eng::World& world, eng::Object& canvas, ShopManager& shop) {
    eng::Object& packs = Node(world, canvas, "TokenPacks", kTop, Vec2(0.0f, -200.0f), Vec2(1000.0f, 300.0f));
    Label(world, packs, "Caption", "TOKENS", kTop, Vec2(0.0f), Vec2(600.0f, 60.0f), 44.0f, kSectionText);
    SaleCard(world, packs, "ShufflePack", "15 SHUFFLE", "token_shuffle", shop.shuffleTokenPackPrice, kCarCell,
             shop, [](ShopManager& s) { s.PurchaseTokePack("Shuffle"); })
        .GetComponent<eng::RectTransform>()
        ->anchoredPosition = Vec2(-250.0f, -30.0f);
    SaleCard(world, packs, "SlowdownPack", "15 SLOWDOWN", "token_slowdown", shop.slowdownTokenPackPrice,
             kCarCell, shop, [](ShopManager& s) { s.PurchaseTokePack("Slowdown"); })
        .GetComponent<eng::RectTransform>()
        ->anchoredPosition = Vec2(250.0f, -30.0f);
}

void MakeWorlds(eng::World& world, eng::Object& canvas, ShopManager& shop) {
    // The sections are stacked by fixed offsets from the canvas top: tokens cover 200 to 500,
    // worlds 520 to 850 and cars 870 to 1730. Making one taller means moving those below it.
    eng::Object& section =
        Node(world, canvas, "EnvironmentPacks", kTop, Vec2(0.0f, -520.0f), Vec2(1000.0f, 330.0f));
    shop.environmentPacks = &section;
    Label(world, section, "Caption", "WORLDS", kTop, Vec2(0.0f), Vec2(600.0f, 60.0f), 44.0f, kSectionText);
    eng::Object& row = Node(world, section, "Row", kTop, Vec2(0.0f, -60.0f), Vec2(1000.0f, 270.0f));
    auto& grid = row.AddComponent<eng::GridLayout>();
    grid.cellSize = kWorldCard;
    // Three cards fit the row of 1000: 3 x 300 plus two gaps of 20 plus 40 of padding is 980.
    grid.spacing = Vec2(20.0f, 0.0f);
    grid.padding = eng::RectOffset{20.0f, 20.0f, 10.0f, 10.0f};
    grid.constraint = eng::GridConstraint::FixedRowCount;
    grid.constraintCount = 1;

    // Both arrays follow Ownership's numbering less one, as the loop skips world 0: n = 1 takes
    // the desert price and handle, along with "world_1" and title 1. They need kWorldCount - 1
    // entries in that same order, or a card would show one world's price and sell another.
    const int prices[3] = {shop.desertWorldPrice, shop.frozenWorldPrice, shop.volcanoWorldPrice};
    eng::Ref<eng::Object>* cards[3] = {&shop.desert, &shop.frozen, &shop.volcano};
    for (int n = 1; n < Ownership::kWorldCount; ++n) {
        const std::string name = Ownership::WorldName(n);
        eng::Object& card = world.CreateObject(name, &row);
        card.AddComponent<eng::RectTransform>().sizeDelta = kWorldCard;
        Picture(card, "button_white");
        Picture(Node(world, card, "Icon", kTop, Vec2(0.0f, -10.0f), Vec2(120.0f, 120.0f)),
                "world_" + std::to_string(n))
            .raycastTarget = false;
        Label(world, card, "Title", ItemsContent::kWorldTitles[static_cast<std::size_t>(n)], kTop,
              Vec2(0.0f, -130.0f), Vec2(280.0f, 40.0f), 28.0f, look::kPanelText);
        Label(world, card, "Price", std::to_string(prices[n - 1]), Vec2(0.0f, 0.0f), Vec2(20.0f, 20.0f),
              Vec2(100.0f, 60.0f), 34.0f, look::kPanelText);
        // The name is captured by value because the loop's own string is gone by the time of a
        // click.
        ShopButton(world, card, "BuyButton", "button_green", "BUY", Vec2(1.0f, 0.0f), Vec2(-16.0f, 16.0f),
                   Vec2(150.0f, 64.0f), shop, [name](ShopManager& s) { s.PurchaseWorld(name); });
        *cards[n - 1] = &card;
    }
    // Cleared first so that entry 0 is world 1's sprite, the same shift by one as in the arrays
    // above.
    shop.environmentIcon.clear();
    for (int n = 1; n < Ownership::kWorldCount; ++n) {
        shop.environmentIcon.push_back(GameAssets::SpriteAsset("world_" + std::to_string(n)));
    }
}

void MakeCars(eng::World& world, eng::Object& canvas, ShopManager& shop) {
    eng::Object& section = Node(world, canvas, "CarPacks", kTop, Vec2(0.0f, -870.0f), Vec2(1000.0f, 860.0f));
    shop.carPacks = &section;
    Label(world, section, "Caption", "CARS", kTop, Vec2(0.0f), Vec2(600.0f, 60.0f), 44.0f, kSectionText);

    // The sale cards are the content's children, so hiding an owned car shortens the grid.
    eng::Object& content =
        Node(world, section, "CarsContent", kTop, Vec2(0.0f, -60.0f), Vec2(1000.0f, 780.0f));
    auto& grid = content.AddComponent<eng::GridLayout>();
    grid.cellSize = kCarCell;
    // Two columns fill the content's width exactly: 20 + 460 + 40 + 460 + 20 is 1000. Three rows
    // take 3 x 230 plus two gaps of 20 plus 20 of padding, 750 of the 780 available.
    grid.spacing = Vec2(40.0f, 20.0f);
    grid.padding = eng::RectOffset{20.0f, 20.0f, 10.0f, 10.0f};
    grid.constraint = eng::GridConstraint::FixedColumnCount;
    // Read once from the manager while building; the grid pointer stored below lets the manager
    // reach the layout afterwards.
    grid.constraintCount = shop.carsColumns;
    shop.carsContent = content.GetComponent<eng::RectTransform>();
    shop.carsGrid = &grid;

    // Shifted by one like the world arrays: car 1 takes tinyTurboCarPrice and shop.tinyTurbo. A
    // new car needs an entry in both arrays, at the place that matches its number in Ownership.
    const int prices[6] = {shop.tinyTurboCarPrice,   shop.turboTaxiCarPrice, shop.rustyRollerCarPrice,
                           shop.rescueRacerCarPrice, shop.oldGloryCarPrice,  shop.megaWheelsCarPrice};
    eng::Ref<eng::Object>* cards[6] = {&shop.tinyTurbo,   &shop.turboTaxi, &shop.rustyRoller,
                                       &shop.rescueRacer, &shop.oldGlory,  &shop.megaWheels};
    shop.carIcon.clear();
    for (int n = 1; n < Ownership::kCarCount; ++n) {
        const std::string name = Ownership::CarName(n);
        const std::string icon = "car_" + std::to_string(n);
        *cards[n - 1] =
            &SaleCard(world, content, name, ItemsContent::kCarTitles[static_cast<std::size_t>(n)], icon,
                      prices[n - 1], kCarCell, shop, [name](ShopManager& s) { s.PurchaseCar(name); });
        shop.carIcon.push_back(GameAssets::SpriteAsset(icon));
    }
}

/// "Not enough coins", fading in and out near the bottom; it never takes a press.
void MakeToast(eng::World& world, eng::Object& canvas, ShopManager& shop) {
    eng::Object& toast =
        Node(world, canvas, "WarningToast", Vec2(0.5f, 0.0f), Vec2(0.0f, 260.0f), Vec2(760.0f, 140.0f));
    toast.AddComponent<eng::Image>().color = kToastBack;
    toast.AddComponent<eng::OpacityGroup>().blocksClicks = false;
    Label(world, toast, "Text", "Not enough coins", kCentre, Vec2(0.0f), Vec2(740.0f, 120.0f), 52.0f);
    // Unlike the purchase popups, the toast is left active here; the manager holds its
    // PopupController and not the object.
    shop.warningPopup = &toast.AddComponent<PopupController>();
}

/// A popup over the shop with a message, a picture and an OK button that hides it again.
eng::Object& MakePurchasePopup(eng::World& world, eng::Object& canvas, const char* name, const char* text,
                               ShopManager& shop, eng::Text*& label, eng::Image*& icon) {
    // The text and icon come back through the reference parameters, so that the caller can store
    // them in the fields for this popup. The full-size dim image lies behind the panel.
    eng::Object& popup = Stretched(world, canvas, name);
    popup.AddComponent<eng::Image>().color = look::kDim;
    eng::Object& panel = Node(world, popup, "Panel", kCentre, Vec2(0.0f), Vec2(800.0f, 760.0f));
    Picture(panel, "panel");
    label = &Label(world, panel, "Text", text, kTop, Vec2(0.0f, -60.0f), Vec2(720.0f, 120.0f), 56.0f,
                   look::kPanelText);
    icon = &Picture(Node(world, panel, "Icon", kCentre, Vec2(0.0f, 20.0f), Vec2(300.0f, 300.0f)), "white");
    // The listener runs long after this function has returned, so it holds a Ref to the popup and
    // tests it before hiding it.
    const eng::Ref<eng::Object> self(&popup);
    ShopButton(world, panel, "OkButton", "button_green", "OK", Vec2(0.5f, 0.0f), Vec2(0.0f, 60.0f),
               Vec2(360.0f, 140.0f), shop, [self](ShopManager& s) {
                   s.ButtonSound();
                   if (self) {
                       self->SetActive(false);
                   }
               });
    // Built in full, then hidden; the OK button brings it back to this same state.
    popup.SetActive(false);
    return popup;
}

} // namespace

ShopManager& BuildShopScene(eng::World& world) {
    eng::Object& canvas = world.CreateObject("ShopCanvas");
    canvas.AddComponent<eng::RectTransform>();
    canvas.AddComponent<eng::Canvas>().sortOrder = kShopCanvasOrder;
    // An opaque backdrop: presses on the shop never reach the buttons of the scene beneath.
    Stretched(world, canvas, "Backdrop").AddComponent<eng::Image>().color = kBackdrop;

    // Made before the sections, which show the prices this component holds at that moment; a price
    // set on it later would not reach the labels built here.
    auto& shop = world.CreateObject("ShopManager").AddComponent<ShopManager>();
    MakeHeader(world, canvas, shop);
    MakeTokenPacks(world, canvas, shop);
    MakeWorlds(world, canvas, shop);
    MakeCars(world, canvas, shop);
    MakeToast(world, canvas, shop);

    eng::Text* itemText = nullptr;
    eng::Image* itemIcon = nullptr;
    // The call fills itemText and itemIcon, so the two fields below can be set only after it.
    shop.itemPurchasePopup = &MakePurchasePopup(world, canvas, "ItemPurchasePopup", "New item unlocked!",
                                                shop, itemText, itemIcon);
    shop.itemPurchasePopupText = itemText;
    shop.itemPurchasePopupIcon = itemIcon;

    eng::Text* tokenText = nullptr;
    eng::Image* tokenIconImage = nullptr;
    shop.tokenPurchasePopup =
        &MakePurchasePopup(world, canvas, "TokenPurchasePopup", "", shop, tokenText, tokenIconImage);
    shop.tokenPurchasePopupText = tokenText;
    shop.tokenPurchasePopupIcon = tokenIconImage;
    // Slowdown is entry 0 and shuffle entry 1, the reverse of the order in which the packs are
    // laid out, so an index taken from the screen would pick the wrong sprite.
    shop.tokenIcon = {GameAssets::SpriteAsset("token_slowdown"), GameAssets::SpriteAsset("token_shuffle")};
    return shop;
}

} // namespace content
