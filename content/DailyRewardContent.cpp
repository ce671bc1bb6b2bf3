#include "content/DailyRewardContent.h"

#include "Scripts/GameMechanism/DailyRewardSystem.h"
#include "Scripts/UI/DayUI.h"
#include "content/GameAssets.h"
#include "content/UiKit.h"
#include "engine/core/Engine.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"

#include <string>
#include <utility>

namespace content {

namespace {

using eng::Vec2;
using eng::Vec4;
using namespace UiKit;
using T = RewardType;

const Vec4 kLockShade{0.15f, 0.15f, 0.20f, 0.55f};

const Vec2 kCellSize{780.0f, 190.0f};
constexpr float kCellSpacing = 24.0f;

/// The cell template, made once per engine: templates outlive the home scene and serve its later loads.
struct DayCellTemplate {
    eng::Ref<eng::Object> cell;
};

/// One calendar cell: day caption and icon on the left, reward text in the middle, the claim
/// button on the right, and the lock overlay over the whole cell.
eng::Object& MakeDayCell(eng::World& world) {
    eng::Object& cell = world.CreateTemplate("DayCell");
    auto& rt = cell.AddComponent<eng::RectTransform>();
    rt.sizeDelta = kCellSize;
    Picture(cell, "button_white");
    auto& day = cell.AddComponent<DayUI>();

    day.nameText = &Label(world, cell, "DayText", "Day", Vec2(110.0f, -36.0f), Vec2(200.0f, 56.0f), 40.0f,
                          kPanelText, Vec2(0.0f, 1.0f));
    eng::Object& icon =
        Node(world, cell, "RewardImage", Vec2(110.0f, -20.0f), Vec2(110.0f), Vec2(0.0f, 0.5f));
    day.rewardImage = &Picture(icon, "coin");
    day.rewardText =
        &Label(world, cell, "RewardText", "", Vec2(-10.0f, 0.0f), Vec2(320.0f, 150.0f), 32.0f, kPanelText);

    eng::Object& locked = world.CreateObject("Locked", &cell);
    Stretch(locked);
    Picture(locked, "button_white", kLockShade); // the cell's own rounded face, shaded
    Picture(Node(world, locked, "LockIcon", Vec2(-110.0f, 0.0f), Vec2(110.0f), Vec2(1.0f, 0.5f)), "lock");
    day.lockedObject = &locked;

    day.claimButton = &LabelledButton(world, cell, "ClaimButton", "button_green", "CLAIM",
                                      Vec2(-130.0f, 0.0f), Vec2(220.0f, 120.0f), 44.0f, Vec2(1.0f, 0.5f));
    return cell;
}

eng::Object& DayCell(eng::World& world) {
    eng::Ref<eng::Object>& cell = eng::Engine::Current().Service<DayCellTemplate>().cell;
    if (!cell) {
        cell = &MakeDayCell(world);
    }
    return *cell;
}

void Hide(const eng::Ref<eng::Object>& object) {
    if (eng::Object* o = object.get()) {
        o->SetActive(false);
    }
}

RewardDay Row(std::int32_t day, std::vector<DailyReward> rewards) {
    return RewardDay{day, std::move(rewards)};
}

} // namespace

std::vector<RewardDay> DailyRewardRows() {
    return {
        Row(1, {{T::Coins, 50}}),
        Row(2, {{T::Shuffle, 2}}),
        Row(3, {{T::Coins, 75}}),
        Row(4, {{T::SlowDown, 2}}),
        Row(5, {{T::Coins, 100}, {T::Shuffle, 1}}),
        Row(6, {{T::StreakFreeze, 0}}),
        Row(7, {{T::Coins, 150}, {T::SlowDown, 1}}),
        Row(8, {{T::Shuffle, 3}}),
        Row(9, {{T::Coins, 200}}),
        Row(10, {{T::CarUnlock, 0}}),
        Row(11, {{T::Coins, 100}, {T::SlowDown, 2}}),
        Row(12, {{T::Shuffle, 2}, {T::SlowDown, 2}}),
        Row(13, {{T::StreakFreeze, 0}, {T::Coins, 100}}),
        Row(14, {{T::Coins, 250}}),
        Row(15, {{T::Shuffle, 3}, {T::SlowDown, 3}}),
        Row(16, {{T::EnvironmentUnlock, 0}}),
        Row(17, {{T::Coins, 150}}),
        Row(18, {{T::SlowDown, 3}}),
        Row(19, {{T::Coins, 200}, {T::Shuffle, 2}}),
        Row(20, {{T::StreakFreeze, 0}}),
        Row(21, {{T::Coins, 300}}),
        Row(22, {{T::Shuffle, 4}}),
        Row(23, {{T::SlowDown, 4}}),
        Row(24, {{T::Coins, 350}, {T::StreakFreeze, 0}}),
        Row(25, {{T::Shuffle, 3}, {T::SlowDown, 3}}),
        Row(26, {{T::Coins, 400}}),
        Row(27, {{T::StreakFreeze, 0}, {T::Shuffle, 2}}),
        Row(28, {{T::Coins, 450}}),
        Row(29, {{T::Shuffle, 5}, {T::SlowDown, 5}}),
        Row(30, {{T::PremiumAdFree, 0}, {T::Coins, 500}}),
    };
}

std::vector<RewardIcon> DailyRewardIcons() {
    return {
        {T::Coins, GameAssets::SpriteAsset("coin")},
        {T::Shuffle, GameAssets::SpriteAsset("token_shuffle")},
        {T::SlowDown, GameAssets::SpriteAsset("token_slowdown")},
        {T::StreakFreeze, GameAssets::SpriteAsset("world_2")}, // the frozen island
        {T::CarUnlock, GameAssets::SpriteAsset("car_1")},
        {T::EnvironmentUnlock, GameAssets::SpriteAsset("world_1")},
        {T::PremiumAdFree, GameAssets::SpriteAsset("checkmark")},
    };
}

DailyRewardParts BuildDailyRewardCalendar(eng::World& world, eng::Object& root,
                                          eng::Ref<eng::Text> totalCoinText) {
    DailyRewardParts parts;
    eng::Object& holder = world.CreateObject("DailyRewardSystem", &root);
    Stretch(holder);
    auto& calendar = holder.AddComponent<DailyRewardSystem>();
    parts.calendar = &calendar;
    calendar.rewardDays = DailyRewardRows();
    calendar.rewardIconList = DailyRewardIcons();
    calendar.dayTemplate = &DayCell(world);

    // The calendar: a column of cells that scrolls up and down.
    eng::Object* panel = nullptr;
    eng::Object& popup = Popup(world, holder, "DailyRewardPopup", Vec2(920.0f, 1560.0f), panel);
    parts.popup = &popup;
    calendar.dailyRewardPopup = &popup;
    // Narrow enough to stay clear of the close button in the panel's corner.
    Label(world, *panel, "Title", "DAILY REWARDS", Vec2(0.0f, 660.0f), Vec2(620.0f, 120.0f), 72.0f,
          kPanelText);
    eng::Object& days = Node(world, *panel, "Days", Vec2(0.0f, 20.0f), Vec2(840.0f, 1080.0f));
    auto& scroll = days.AddComponent<eng::ScrollView>();
    scroll.horizontal = false;
    scroll.vertical = true;
    eng::Object& content = world.CreateObject("Content", &days);
    auto& contentRt = content.AddComponent<eng::RectTransform>();
    contentRt.anchorMin = contentRt.anchorMax = contentRt.pivot = Vec2(0.5f, 1.0f);
    contentRt.sizeDelta = Vec2(840.0f, 0.0f);
    auto& grid = content.AddComponent<eng::GridLayout>();
    grid.cellSize = kCellSize;
    grid.spacing = Vec2(0.0f, kCellSpacing);
    grid.padding = eng::RectOffset{30.0f, 30.0f, kCellSpacing, kCellSpacing};
    grid.constraint = eng::GridConstraint::FixedColumnCount;
    grid.constraintCount = 1;
    grid.fitContent = true;
    scroll.content = &contentRt;
    calendar.scrollView = &scroll;
    calendar.contentParent = &content;

    eng::Ref<eng::Object> popupRef = &popup;
    eng::Ref<DailyRewardSystem> calendarRef = &calendar;
    eng::Button& skip = LabelledButton(world, *panel, "SkipButton", "button_orange", "SKIP",
                                       Vec2(0.0f, -650.0f), Vec2(380.0f, 140.0f), 56.0f);
    skip.onClick.AddSceneListener([calendarRef, popupRef] {
        if (DailyRewardSystem* c = calendarRef.get()) {
            c->OnSkipButtonClicked();
        }
        Hide(popupRef);
    });
    parts.skipButton = &skip;
    eng::Button& close = LabelledButton(world, *panel, "CloseButton", "button_white", "X",
                                        Vec2(-70.0f, -70.0f), Vec2(110.0f), 60.0f, Vec2(1.0f));
    close.onClick.AddSceneListener([calendarRef, popupRef] {
        if (DailyRewardSystem* c = calendarRef.get()) {
            c->ButtonSound();
        }
        Hide(popupRef);
    });
    parts.closeButton = &close;

    // Shown over the calendar after a claim.
    eng::Object* claimedPanel = nullptr;
    eng::Object& claimed = Popup(world, holder, "ClaimedPopup", Vec2(820.0f, 820.0f), claimedPanel);
    parts.claimedPopup = &claimed;
    Label(world, *claimedPanel, "Title", "REWARD CLAIMED", Vec2(0.0f, 300.0f), Vec2(740.0f, 110.0f), 64.0f,
          kPanelText);
    parts.claimedIcon =
        &Picture(Node(world, *claimedPanel, "RewardIcon", Vec2(0.0f, 90.0f), Vec2(240.0f)), "coin");
    parts.claimedText = &Label(world, *claimedPanel, "RewardText", "", Vec2(0.0f, -120.0f),
                               Vec2(720.0f, 140.0f), 48.0f, kPanelText);
    eng::Button& ok = LabelledButton(world, *claimedPanel, "OkButton", "button_green", "OK",
                                     Vec2(0.0f, -290.0f), Vec2(340.0f, 140.0f), 60.0f);
    eng::Ref<eng::Object> claimedRef = &claimed;
    ok.onClick.AddSceneListener([calendarRef, popupRef, claimedRef] {
        if (DailyRewardSystem* c = calendarRef.get()) {
            c->ButtonSound();
        }
        Hide(claimedRef);
        Hide(popupRef);
    });
    parts.claimedButton = &ok;
    claimed.SetActive(false);

    calendar.SetHomeScreen(std::move(totalCoinText), parts.claimedPopup, parts.claimedText,
                           parts.claimedIcon);
    return parts;
}

} // namespace content
