#include "Scripts/GameMechanism/DailyRewardTypes.h"

std::string RewardTypeName(RewardType type) {
    switch (type) {
    case RewardType::Coins:
        return "Coins";
    case RewardType::Shuffle:
        return "Shuffle";
    case RewardType::SlowDown:
        return "SlowDown";
    case RewardType::StreakFreeze:
        return "StreakFreeze";
    case RewardType::CarUnlock:
        return "CarUnlock";
    case RewardType::EnvironmentUnlock:
        return "EnvironmentUnlock";
    case RewardType::PremiumAdFree:
        return "PremiumAdFree";
    }
    // Scene data may hold a value we do not know; its number is all there is to show.
    return std::to_string(static_cast<std::int32_t>(type));
}
