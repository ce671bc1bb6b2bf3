/// @file Ownership.h The cars and worlds a player owns: item names, bitmasks and text keys.
#pragma once

#include <cstdint>
#include <string_view>

/// Two views of ownership live in the store: one bitmask per kind ("CarPurchaseData",
/// "WorldPurchaseData"; bit n = item n) and one text key per item, named after it ("1" = owned).
/// Only a shop purchase writes both; the rewards and the server merge write the bits alone, and the
/// item cards and the shop copy set bits into the text keys. An item counts as owned when either view
/// says so. The small writers here never save: the operation that calls them saves once at its end.
class Ownership {
public:
    static constexpr int kCarCount = 7;   ///< cars 0 (the default car) to 6
    static constexpr int kWorldCount = 4; ///< worlds 0 (the default world) to 3

    /// Name of car n, which is also its text key; null outside 0..6.
    static const char* CarName(int number);
    /// Name of world n, which is also its text key; null outside 0..3.
    static const char* WorldName(int number);
    /// Number of the car with exactly this name (letter case counts), or -1.
    static int CarNumber(std::string_view name);
    /// Number of the world with exactly this name, or -1.
    static int WorldNumber(std::string_view name);

    /// Bit `number` of a mask, the shift count taken modulo 32.
    static bool HasBit(std::int32_t mask, int number);
    /// The mask with bit `number` set, the shift count taken modulo 32.
    static std::int32_t WithBit(std::int32_t mask, int number);

    /// The item's text key holds exactly "1".
    static bool IsOwned(std::string_view itemName);
    /// Stores "1" under the item's text key; no save.
    static void MarkOwned(std::string_view itemName);
    /// Sets bit `number` of the stored mask under maskKey (default 0); no save.
    static void SetBit(std::string_view maskKey, int number);
    /// Bit `number` of the stored mask under maskKey (default 0).
    static bool IsBitSet(std::string_view maskKey, int number);

    /// Car n or world n is owned by either view: its text key or its bit.
    static bool IsCarOwned(int number);
    static bool IsWorldOwned(int number);
    /// Writes "1" under the text key of every car and world whose bit is set, so that the views
    /// agree; true when it wrote anything. No save.
    static bool CopyBitsToTextKeys();
};
