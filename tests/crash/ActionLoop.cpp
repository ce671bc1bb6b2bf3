// paver_action_loop MODE STORE: opens the game's real scenes on STORE and performs one player action
// over and over, as fast as it can, until it is killed (or a minute has passed). MODE is "token" (a
// shuffle pack bought in the shop over the home screen), "car" (the six cars bought, then handed back
// for their price in one save), "daily" (the day's claim, one day later each time) or "streak" (a won
// level, with the streak rewards it earns). It prints "ready" once the scene is up.
#include "ActionLoop.h"

#include "Scripts/ApiManager/HttpApiUri.h"
#include "Scripts/GameMechanism/DailyRewardSystem.h"
#include "Scripts/LevelManager/LevelManager.h"
#include "Scripts/LevelManager/PackedLocalDate.h"
#include "Scripts/LevelManager/PrefKeys.h"
#include "Scripts/ShopManager/Ownership.h"
#include "Scripts/ShopManager/ShopManager.h"
#include "content/GameScenes.h"
#include "engine/backend/null/NullBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Preferences.h"
#include "engine/core/World.h"
#include "tests/support/ClosedPort.h"

#include <chrono>
#include <iostream>
#include <memory>
#include <string>

namespace {

std::chrono::system_clock::time_point NoonOf(std::int64_t localMidnight) {
    const std::int64_t utc = eng::LocalClock::ToUtc(localMidnight + eng::LocalClock::TicksPerDay / 2);
    return std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::nanoseconds((utc - eng::LocalClock::UnixEpochTicks) * 100)));
}

/// Hands every car back for its price: one save, so the store stays whole whenever it is killed.
void HandBackTheCars(eng::Preferences& prefs, const ShopManager& shop) {
    const int prices[] = {shop.tinyTurboCarPrice,   shop.turboTaxiCarPrice, shop.rustyRollerCarPrice,
                          shop.rescueRacerCarPrice, shop.oldGloryCarPrice,  shop.megaWheelsCarPrice};
    std::int64_t refund = 0;
    for (int car = 1; car <= 6; ++car) {
        if (Ownership::IsBitSet(PrefKeys::CarPurchaseData, car)) {
            refund += prices[car - 1];
        }
        prefs.SetString(Ownership::CarName(car), "0");
    }
    prefs.SetInt(PrefKeys::CarPurchaseData, 0);
    prefs.SetInt(PrefKeys::TotalCoins,
                 static_cast<std::int32_t>(prefs.GetInt(PrefKeys::TotalCoins, 0) + refund));
    prefs.Save();
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: paver_action_loop token|car|daily|streak STORE\n";
        return 2;
    }
    const std::string mode = argv[1];
    eng::Engine engine(std::make_unique<eng::NullBackend>());
    engine.OpenPreferences(argv[2]);
    eng::Preferences& prefs = engine.prefs();
    CorvelClient::HttpApiUri::SetBaseUrl("http://127.0.0.1:" + std::to_string(ClosedPort()));

    // Each claim is made on the day after the last one stored.
    std::int64_t today = actionloop::kFirstDay;
    const PackedLocalDate::Result last =
        PackedLocalDate::UnpackText(prefs.GetString(PrefKeys::LastClaimDate, ""));
    if (last) {
        today = last.localTicks;
    }
    today += eng::LocalClock::TicksPerDay;
    engine.Service<eng::LocalClock>().SetNowSource([&today] { return NoonOf(today); });

    eng::World& world = engine.world();
    content::RegisterGameScenes(world);
    const bool inGame = mode == "streak";
    world.LoadSceneNow(inGame ? content::kSampleGameScene : content::kHomeScene);
    engine.Step();
    if (mode == "token" || mode == "car") {
        world.LoadScene(content::kShopScene, eng::LoadMode::Additive);
        engine.Step();
        engine.Step();
    }
    LevelManager* level = LevelManager::Instance.get();
    ShopManager* shop = ShopManager::instance.get();
    DailyRewardSystem* calendar = DailyRewardSystem::instance.get();
    if ((inGame && level == nullptr) || ((mode == "token" || mode == "car") && shop == nullptr) ||
        (mode == "daily" && calendar == nullptr)) {
        std::cerr << "paver_action_loop: unknown mode or a scene without its part: " << mode << "\n";
        return 2;
    }
    if (calendar != nullptr) {
        calendar->rewardDays = {
            RewardDay{1, {{RewardType::Coins, actionloop::kClaimCoins}, {RewardType::Shuffle, 1}}}};
    }
    if (level != nullptr) {
        for (int i = 0; i < actionloop::kLevelCoins; ++i) {
            level->AddCollectedCoin();
        }
    }
    std::cout << "ready" << std::endl;

    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (std::chrono::steady_clock::now() < end) {
        if (mode == "token") {
            shop->PurchaseTokePack("Shuffle");
        } else if (mode == "car") {
            for (int car = 1; car <= 6; ++car) {
                shop->PurchaseCar(Ownership::CarName(car));
            }
            HandBackTheCars(prefs, *shop);
        } else if (mode == "daily") {
            calendar->ClaimReward();
            today += eng::LocalClock::TicksPerDay;
        } else {
            level->AddCollectedCoinAtTheEndofLevel();
        }
        engine.Step();
    }
    return 0;
}
