/// @file ActionLoop.h What the action loop and the test that kills it agree on.
#pragma once

#include "engine/core/LocalClock.h"

#include <cstdint>

namespace actionloop {

/// The balance each store starts with: enough for every action the loop can reach before its kill.
inline constexpr std::int32_t kStartCoins = 1000000000;
/// Coins the loop's won level picks up each time.
inline constexpr int kLevelCoins = 3;
/// The calendar row the loop claims each day: 50 coins and one shuffle token.
inline constexpr int kClaimCoins = 50;
/// Local midnight before the first claim; claim n is made n days later.
inline constexpr std::int64_t kFirstDay = eng::LocalClock::TicksOf(2026, 5, 1);

} // namespace actionloop
