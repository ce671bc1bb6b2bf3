/// @file DailyRewardTypes.h The records of the daily reward calendar: reward kinds, rows and icons.
#pragma once

#include "engine/render/Sprite.h"

#include <cstdint>
#include <string>
#include <vector>

/// What one reward of a calendar row grants. The names are shown to the player as they stand.
enum class RewardType : std::int32_t {
    Coins = 0,             ///< coins, by amount
    Shuffle = 1,           ///< shuffle tokens, by amount
    SlowDown = 2,          ///< slow-down tokens, by amount
    StreakFreeze = 3,      ///< one streak freeze
    CarUnlock = 4,         ///< every car not yet owned; coins for those owned
    EnvironmentUnlock = 5, ///< every world not yet owned; coins for those owned
    PremiumAdFree = 6,     ///< the unlimited-life flag
};

/// The value name of a reward type ("SlowDown"); a value outside the enumeration gives its number.
std::string RewardTypeName(RewardType type);

/// One reward of a calendar row.
struct DailyReward {
    RewardType type = RewardType::Coins; ///< what it grants
    std::int32_t amount = 0;             ///< coins or tokens; only Coins, Shuffle and SlowDown use it
};

/// One row of the calendar: the day its cell shows and the rewards granted, in order.
struct RewardDay {
    std::int32_t day = 0;             ///< shown as "Day n"; the unlocked cell is the one after the run
    std::vector<DailyReward> rewards; ///< granted and shown in this order
};

/// One entry of the authored icon list.
struct RewardIcon {
    RewardType type = RewardType::Coins; ///< the reward kind
    eng::SpritePtr icon;                 ///< its picture
};
