/*
 * Builds the game scene's popups on one canvas and connects them to the level controller. Build
 * first removes the win and fail popups the controller already holds, then makes the new ones
 * through a shared helper, so both have the same dimmed background, dropping panel and nameplate.
 * The toast and the win-streak reward follow, and the controller gets its references last. With no
 * level controller the popups are still made and returned, but nothing is handed over or mirrored.
 */
#include "content/PopupContent.h"

#include "Scripts/GameMechanism/WinStreakRewardSystem.h"
#include "Scripts/LevelManager/LevelManager.h"
#include "Scripts/UI/PopupController.h"
#include "Scripts/UI/TextMirror.h"
#include "Scripts/UI/UIEntranceSequence.h"
#include "content/GameAssets.h"
#include "content/Look.h"
#include "content/SampleGameScene.h"
#include "content/UiKit.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/OpacityGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <string>
#include <vector>

namespace content {

namespace {

using eng::Vec2;
using eng::Vec4;
using namespace UiKit;

// Above the HUD (0) and the tray (1).
constexpr int kPopupCanvasOrder = 10;

const Vec4 kGold{1.0f, 0.84f, 0.30f, 1.0f};
const Vec4 kToastBack{0.12f, 0.12f, 0.16f, 0.92f};

// Plain pointers for use while the scene is being built; Build copies the popup and the entrance
// into the references of Popups.
struct EntranceParts {
    eng::Object* popup = nullptr;
    eng::Object* parent = nullptr; ///< "Panel/Parent", where the content and the button go
    UIEntranceSequence* entrance = nullptr;
};

/// A panel that drops in over a dimming background, and a nameplate that follows it. The
/// nameplate is the panel's sibling, so it falls on its own a moment after the panel.
EntranceParts EntrancePopup(eng::World& world, eng::Object& canvas, const std::string& name,
                            const std::string& title, Vec4 titleColour) {
    EntranceParts parts;
    eng::Object& popup = world.CreateObject(name, &canvas);
    Stretch(popup);
    parts.popup = &popup;

    // First child, so it lies under the rest; while shown it takes every press meant for the HUD.
    eng::Object& background = world.CreateObject("Background", &popup);
    Stretch(background);
    // Takes only the colour of kDim and sets alpha to 1 in place of its 0.6, unlike the streak
    // popup, which uses kDim whole. The entrance component gets this image as its background.
    eng::Image& backgroundImage =
        Picture(background, "", Vec4(look::kDim.x, look::kDim.y, look::kDim.z, 1.0f));

    eng::Object& panel = Node(world, popup, "Panel", Vec2(0.0f, -60.0f), Vec2(860.0f, 940.0f));
    Picture(panel, "panel");
    // The names "Panel" and "Parent" are part of the path by which the next-level and retry
    // buttons are reached, so renaming either one breaks that path.
    eng::Object& parent = world.CreateObject("Parent", &panel);
    Stretch(parent);
    parts.parent = &parent;

    // Made after the panel, so it lies on top where the two overlap.
    eng::Object& plate = Node(world, popup, "Nameplate", Vec2(0.0f, 450.0f), Vec2(900.0f, 225.0f));
    Picture(plate, "nameplate");
    // The title's box is the ribbon's red band, less a margin; a long title shrinks to one line.
    Label(world, plate, "Title", title, Vec2(0.0f, 7.0f), Vec2(570.0f, 100.0f), 64.0f, titleColour);

    // Sits on the popup's root because it needs the background, the panel and the nameplate, which
    // are separate children of that root.
    UIEntranceSequence& entrance = popup.AddComponent<UIEntranceSequence>();
    entrance.background = &backgroundImage;
    entrance.panelRt = panel.GetComponent<eng::RectTransform>();
    entrance.nameplateRt = plate.GetComponent<eng::RectTransform>();
    parts.entrance = &entrance;
    return parts;
}

/// A caption and a figure on a row of the win panel; returns the figure.
eng::Text& Counter(eng::World& world, eng::Object& parent, const std::string& name,
                   const std::string& caption, float y) {
    // The caption gets its own name, such as "WinTotalCoinsCaption", so a search for
    // "WinTotalCoins" meets only the figure. Taking positions as box centres, the caption spans
    // -370 to 70 and the figure 110 to 370, which leaves a gap of 40 for long numbers.
    Label(world, parent, name + "Caption", caption, Vec2(-150.0f, y), Vec2(440.0f, 90.0f), 48.0f,
          look::kPanelText)
        .alignment = eng::TextAlignment::Left;
    eng::Text& figure =
        Label(world, parent, name, "0", Vec2(240.0f, y), Vec2(260.0f, 90.0f), 60.0f, look::kPanelText);
    figure.alignment = eng::TextAlignment::Right;
    return figure;
}

PopupController& TokenToast(eng::World& world, eng::Object& canvas) {
    eng::Object& toast =
        Node(world, canvas, "TokenToast", Vec2(0.0f, 430.0f), Vec2(780.0f, 140.0f), Vec2(0.5f, 0.0f));
    // Invisible most of the time: it must never swallow a press meant for the tray under it.
    toast.AddComponent<eng::OpacityGroup>().blocksClicks = false;
    // The image is kept out of hit testing as well, in addition to the opacity group's setting.
    Picture(toast, "", kToastBack).raycastTarget = false;
    Label(world, toast, "Message", "Not enough tokens", Vec2(0.0f), Vec2(740.0f, 120.0f), 54.0f, kWhite);
    return toast.AddComponent<PopupController>();
}

// Returns the counter and passes the popup out through popupOut, since the two are separate
// objects.
WinStreakRewardSystem& WinStreak(eng::World& world, eng::Object& canvas, eng::Ref<eng::Object>& popupOut) {
    eng::Object& popup = world.CreateObject("WinStreakPopup", &canvas);
    Stretch(popup);
    Picture(popup, "", look::kDim);
    eng::Object& panel = Node(world, popup, "Panel", Vec2(0.0f), Vec2(820.0f, 860.0f));
    Picture(panel, "panel");
    Label(world, panel, "Heading", "WIN STREAK!", Vec2(0.0f, 320.0f), Vec2(740.0f, 120.0f), 72.0f, kGold);
    eng::Object& iconObject = Node(world, panel, "Icon", Vec2(0.0f, 60.0f), Vec2(300.0f, 300.0f));
    eng::Image& icon = Picture(iconObject, "coin");
    eng::Text& message = Label(world, panel, "Message", "", Vec2(0.0f, -170.0f), Vec2(740.0f, 160.0f), 50.0f,
                               look::kPanelText);
    eng::Button& close = LabelledButton(world, panel, "CloseBtn", "button_green", "OK", Vec2(0.0f, -330.0f),
                                        Vec2(380.0f, 130.0f));

    // The counter has an object of its own outside the popup, so hiding the popup does not
    // deactivate it.
    auto& counter = world.CreateObject("WinStreakRewardSystem").AddComponent<WinStreakRewardSystem>();
    std::vector<eng::SpritePtr> cars;
    // Car 0 is the default car and gets no picture here, so the list index is one less than the
    // car number: cars[0] is "car_1" and cars[5] is "car_6".
    for (int car = 1; car <= 6; ++car) {
        cars.push_back(GameAssets::SpriteAsset("car_" + std::to_string(car)));
    }
    counter.SetRewardPopup(&popup, &message, &icon, {GameAssets::SpriteAsset("coin")}, std::move(cars));

    eng::Ref<WinStreakRewardSystem> counterRef(&counter);
    eng::Ref<eng::Object> popupRef(&popup);
    // The listener outlives this function, so it captures the references by value and checks each
    // one before use.
    close.onClick.AddSceneListener([counterRef, popupRef] {
        if (counterRef) {
            counterRef->ButtonSound();
        }
        if (popupRef) {
            popupRef->SetActive(false);
        }
    });
    popupOut = &popup;
    return counter;
}

// A canvas the scene already has is used as it is, with its own sort order; kPopupCanvasOrder
// applies only to one made here.
eng::Object& PopupCanvas(eng::World& world, GameSceneParts& scene) {
    if (scene.popups == nullptr) {
        eng::Object& canvas = world.CreateObject("PopupCanvas");
        canvas.AddComponent<eng::RectTransform>();
        canvas.AddComponent<eng::Canvas>().sortOrder = kPopupCanvasOrder;
        scene.popups = &canvas;
    }
    return *scene.popups;
}

/// Removes a popup the scene made before these, so that only one of each name stays.
void Replace(eng::World& world, const eng::Ref<eng::Object>& old) {
    if (eng::Object* o = old.get()) {
        world.Destroy(*o);
    }
}

} // namespace

PopupContent::Popups PopupContent::Build(eng::World& world, GameSceneParts& scene) {
    Popups out;
    eng::Object& canvas = PopupCanvas(world, scene);
    LevelManager* level = scene.level;
    if (level != nullptr) {
        // Done before the new popups are made, as those reuse the same names. The controller's
        // references are overwritten at the end of Build.
        Replace(world, level->winPopup);
        Replace(world, level->failPopup);
    }

    const EntranceParts win = EntrancePopup(world, canvas, "WinPopup", "LEVEL COMPLETE", kGold);
    out.winPopup = win.popup;
    out.winEntrance = win.entrance;
    // Rows step down by 100, from 300 to -100. The button below reaches up to -225, so a sixth row
    // at -200, 90 high, would run into it.
    out.collectedCoinCounter = &Counter(world, *win.parent, "WinCoinsCollected", "COINS", 300.0f);
    out.totalCoinCounter = &Counter(world, *win.parent, "WinTotalCoins", "TOTAL COINS", 200.0f);
    out.winningStreakCounter = &Counter(world, *win.parent, "WinStreakCount", "WIN STREAK", 100.0f);
    // The controller has one label per token total, on the HUD; the popup shows what they show.
    out.shuffleTokensCounter = &Counter(world, *win.parent, "WinShuffleTokens", "SHUFFLES", 0.0f);
    out.slowdownTokensCounter = &Counter(world, *win.parent, "WinSlowdownTokens", "SLOW-DOWNS", -100.0f);
    // The mirrors take their source labels now, so the controller must already have them. Without
    // a controller both figures stay at "0".
    if (level != nullptr) {
        out.shuffleTokensCounter->object().AddComponent<TextMirror>().source = level->shuffleTokensCountText;
        out.slowdownTokensCounter->object().AddComponent<TextMirror>().source =
            level->slowdownTokensCountText;
    }
    // No listener is added here and the button is not returned; it is reached by its path under
    // the popup.
    LabelledButton(world, *win.parent, "NextLevelBtn", "button_green", "NEXT", Vec2(0.0f, -300.0f),
                   Vec2(440.0f, 150.0f));

    const EntranceParts fail = EntrancePopup(world, canvas, "FailPopup", "LEVEL FAILED", kWhite);
    out.failPopup = fail.popup;
    out.failEntrance = fail.entrance;
    Label(world, *fail.parent, "Message", "The car didn't make it!", Vec2(0.0f, 120.0f), Vec2(740.0f, 120.0f),
          52.0f, look::kPanelText);
    LabelledButton(world, *fail.parent, "RetryLevelBtn", "button_orange", "RETRY", Vec2(0.0f, -220.0f),
                   Vec2(440.0f, 150.0f));

    // The toast and the streak popup are made after the win and fail popups, so as later siblings
    // they lie above them.
    out.tokenToast = &TokenToast(world, canvas);
    out.winStreak = &WinStreak(world, canvas, out.winStreakPopup);

    // PlacementContent::Build copies insufficientPopup into the tray, so this must have run by
    // then. The token figures are not handed over, because the controller keeps its own labels on
    // the HUD.
    if (level != nullptr) {
        level->winPopup = out.winPopup;
        level->failPopup = out.failPopup;
        level->collectedCoinCounter = out.collectedCoinCounter;
        level->totalCoinCounter = out.totalCoinCounter;
        level->winningStreakCounter = out.winningStreakCounter;
        level->insufficientPopup = out.tokenToast;
    }
    return out;
}

} // namespace content
