#include "content/HomeScene.h"

#include "Scripts/GameManager.h"
#include "Scripts/LevelManager/PrefKeys.h"
#include "Scripts/UI/HomeUIManager.h"
#include "content/DailyRewardContent.h"
#include "content/GameAssets.h"
#include "content/ItemsContent.h"
#include "content/SettingsContent.h"
#include "content/SoundContent.h"
#include "content/UiKit.h"
#include "engine/core/Engine.h"
#include "engine/core/Preferences.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <string>

namespace content {

namespace {

using eng::Vec2;
using eng::Vec4;
using namespace UiKit;

constexpr int kPopupCanvasOrder = 10;

const Vec4 kSky{0.45f, 0.75f, 0.95f, 1.0f};
const Vec4 kBar{0.10f, 0.22f, 0.38f, 0.85f};

eng::Button& IconButton(eng::World& world, eng::Object& parent, const std::string& name,
                        const std::string& icon, Vec2 at, Vec2 size, Vec2 anchor) {
    eng::Object& o = Node(world, parent, name, at, size, anchor);
    Picture(o, "button_white");
    Picture(Node(world, o, "Icon", Vec2(0.0f), size * 0.7f), icon, kPanelText);
    return o.AddComponent<eng::Button>();
}

/// Binds a button to the live controller: a later home scene's own copy is gone by the time its
/// buttons are pressed, and the survivor is the one that must answer.
void Bind(eng::Button& button, void (HomeUIManager::*handler)()) {
    button.onClick.AddSceneListener([handler] {
        if (HomeUIManager* home = HomeUIManager::instance.get()) {
            (home->*handler)();
        }
    });
}

eng::Object& ForceUpdatePopup(eng::World& world, eng::Object& canvas) {
    // Its background takes every press meant for the home screen while the popup is up.
    eng::Object* panelObject = nullptr;
    eng::Object& popup = Popup(world, canvas, "ForceUpdatePopup", Vec2(860.0f, 760.0f), panelObject);
    eng::Object& panel = *panelObject;
    Label(world, panel, "Title", "UPDATE AVAILABLE", Vec2(0.0f, 250.0f), Vec2(780.0f, 120.0f), 70.0f,
          kPanelText);
    Label(world, panel, "Message", "A new version of the game is out.\nUpdate to keep playing.",
          Vec2(0.0f, 40.0f), Vec2(760.0f, 240.0f), 46.0f, kPanelText);
    Bind(LabelledButton(world, panel, "UpdateButton", "button_green", "UPDATE", Vec2(0.0f, -240.0f),
                        Vec2(460.0f, 160.0f), 64.0f),
         &HomeUIManager::GoToPlayStoreOrAppStore);
    // Hidden until a version check asks for it: only the first home scene's controller runs one,
    // and a later home screen must not open under a popup that nothing closes.
    popup.SetActive(false);
    return popup;
}

} // namespace

HomeSceneParts BuildHomeScene(eng::World& world) {
    HomeSceneParts parts;
    SoundContent::Build(world);
    world.CreateObject("GameManager").AddComponent<GameManager>();
    // On an object of its own: a later copy removes its whole object, children included.
    HomeUIManager& controller = world.CreateObject("HomeUIManager").AddComponent<HomeUIManager>();
    parts.controller = &controller;

    eng::Object& canvas = world.CreateObject("HomeCanvas");
    canvas.AddComponent<eng::RectTransform>();
    canvas.AddComponent<eng::Canvas>();
    parts.canvas = &canvas;
    eng::Object& back = world.CreateObject("Background", &canvas);
    Stretch(back);
    Picture(back, "", kSky);

    // Top bar: coins on the left, the level in the middle, settings at the far right.
    eng::Object& bar =
        Node(world, canvas, "TopBar", Vec2(0.0f, -90.0f), Vec2(0.0f, 180.0f), Vec2(0.5f, 1.0f));
    auto& barRt = *bar.GetComponent<eng::RectTransform>();
    barRt.anchorMin = Vec2(0.0f, 1.0f);
    barRt.anchorMax = Vec2(1.0f, 1.0f);
    Picture(bar, "", kBar);
    Picture(Node(world, bar, "CoinIcon", Vec2(90.0f, 0.0f), Vec2(100.0f), Vec2(0.0f, 0.5f)), "coin");
    // The labels open with the stored values; the daily reward calendar refreshes the coins later.
    eng::Preferences& prefs = eng::Engine::Current().prefs();
    // The balance's box ends well short of the level's; a long balance shrinks inside it.
    eng::Text& coins =
        Label(world, bar, "TotalCoinText", std::to_string(prefs.GetInt(PrefKeys::TotalCoins, 0)),
              Vec2(250.0f, 0.0f), Vec2(200.0f, 110.0f), 60.0f, kWhite, Vec2(0.0f, 0.5f));
    coins.alignment = eng::TextAlignment::Left;
    parts.totalCoinText = &coins;
    parts.levelText =
        &Label(world, bar, "LevelText", "Level " + std::to_string(prefs.GetInt(PrefKeys::SavedLevel, 1)),
               Vec2(0.0f), Vec2(300.0f, 110.0f), 64.0f, kWhite);
    parts.settingsButton = &IconButton(world, bar, "SettingsButton", "icon_settings", Vec2(-90.0f, 0.0f),
                                       Vec2(120.0f), Vec2(1.0f, 0.5f));
    controller.levelText = parts.levelText;
    controller.totalCoinText = parts.totalCoinText;

    Label(world, canvas, "Title", "PAVER", Vec2(0.0f, 640.0f), Vec2(900.0f, 220.0f), 170.0f, kWhite);

    eng::Object& cards = Node(world, canvas, "ItemCardsRoot", Vec2(0.0f, 170.0f), Vec2(1000.0f, 620.0f));
    parts.itemCardsRoot = &cards;
    ItemsContent::BuildItemCards(world, cards);

    parts.playButton = &LabelledButton(world, canvas, "PlayButton", "button_green", "PLAY",
                                       Vec2(0.0f, -320.0f), Vec2(600.0f, 200.0f), 90.0f);
    Bind(*parts.playButton, &HomeUIManager::OnPlayButtonClicked);
    parts.shopButton = &LabelledButton(world, canvas, "ShopButton", "button_orange", "SHOP",
                                       Vec2(0.0f, -540.0f), Vec2(460.0f, 160.0f), 64.0f);
    Bind(*parts.shopButton, &HomeUIManager::OpenShop);
    parts.moreGamesButton = &LabelledButton(world, canvas, "MoreGamesButton", "button_white", "MORE GAMES",
                                            Vec2(-250.0f, -780.0f), Vec2(420.0f, 130.0f), 44.0f);
    Bind(*parts.moreGamesButton, &HomeUIManager::OnMoreGamesButtonClicked);
    parts.storePageButton = &LabelledButton(world, canvas, "RateButton", "button_white", "RATE US",
                                            Vec2(250.0f, -780.0f), Vec2(420.0f, 130.0f), 44.0f);
    Bind(*parts.storePageButton, &HomeUIManager::GoToPlayStoreOrAppStore);

    // The daily reward calendar goes here, over the home screen and under the update popup.
    eng::Object& daily = world.CreateObject("DailyRewardRoot", &canvas);
    Stretch(daily);
    parts.dailyRewardRoot = &daily;
    BuildDailyRewardCalendar(world, daily, parts.totalCoinText);

    eng::Object& popupCanvas = world.CreateObject("HomePopupCanvas");
    popupCanvas.AddComponent<eng::RectTransform>();
    popupCanvas.AddComponent<eng::Canvas>().sortOrder = kPopupCanvasOrder;
    eng::Object& popup = ForceUpdatePopup(world, popupCanvas);
    // Sound, music and vibration can be switched from the home screen too.
    SettingsContent::BuildHomePanel(world, *parts.settingsButton);
    parts.forceUpdatePopup = &popup;
    controller.forceUpdatePopup = &popup;
    return parts;
}

} // namespace content
