/*
 * Turns car and world numbers into item names and back, and answers or records ownership from two
 * places in the preferences store. The index in a name array is the item number, so both lookups
 * and the mask bits depend on the order of those arrays. Ownership queries read the text key first
 * and the mask second, while CopyBitsToTextKeys carries ownership one way only, from mask to text.
 */
#include "Scripts/ShopManager/Ownership.h"

#include "Scripts/LevelManager/PrefKeys.h"
#include "engine/core/Engine.h"
#include "engine/core/Preferences.h"

namespace {

constexpr const char* kOwned = "1";

template <std::size_t N> const char* NameAt(const std::array<const char*, N>& names, int number) {
    return number >= 0 && static_cast<std::size_t>(number) < N ? names[static_cast<std::size_t>(number)]
                                                               : nullptr;
}

// Compares the characters, not the pointers; with duplicate names the lowest index wins.
template <std::size_t N> int NumberOf(const std::array<const char*, N>& names, std::string_view name) {
    for (std::size_t i = 0; i < N; ++i) {
        if (name == names[i]) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Number 33 gives bit 1 and -1 gives bit 31, so a failed name lookup passed on here would still
// hit a real bit.
std::uint32_t BitOf(int number) {
    // The shift count wraps like a 32-bit shift: negative counts come out as their low five bits.
    return 1u << (static_cast<std::uint32_t>(number) & 31u);
}

eng::Preferences& Store() {
    return eng::Engine::Current().prefs();
}

} // namespace

const char* Ownership::CarName(int number) {
    return NameAt(PrefKeys::CarItems, number);
}

const char* Ownership::WorldName(int number) {
    return NameAt(PrefKeys::WorldItems, number);
}

int Ownership::CarNumber(std::string_view name) {
    return NumberOf(PrefKeys::CarItems, name);
}

int Ownership::WorldNumber(std::string_view name) {
    return NumberOf(PrefKeys::WorldItems, name);
}

bool Ownership::HasBit(std::int32_t mask, int number) {
    return (static_cast<std::uint32_t>(mask) & BitOf(number)) != 0;
}

std::int32_t Ownership::WithBit(std::int32_t mask, int number) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(mask) | BitOf(number));
}

bool Ownership::IsOwned(std::string_view itemName) {
    return Store().GetString(itemName, "0") == kOwned;
}

void Ownership::MarkOwned(std::string_view itemName) {
    Store().SetString(itemName, kOwned);
}

// Reads the whole mask and writes it back, so earlier bits survive: mask 4 with number 1 becomes
// 6.
void Ownership::SetBit(std::string_view maskKey, int number) {
    eng::Preferences& prefs = Store();
    prefs.SetInt(maskKey, WithBit(prefs.GetInt(maskKey, 0), number));
}

bool Ownership::IsBitSet(std::string_view maskKey, int number) {
    return HasBit(Store().GetInt(maskKey, 0), number);
}

// The name test must come first: without it car 33 would wrap round and read car 1's bit.
bool Ownership::IsCarOwned(int number) {
    const char* name = CarName(number);
    return name != nullptr && (IsOwned(name) || IsBitSet(PrefKeys::CarPurchaseData, number));
}

bool Ownership::IsWorldOwned(int number) {
    const char* name = WorldName(number);
    return name != nullptr && (IsOwned(name) || IsBitSet(PrefKeys::WorldPurchaseData, number));
}

namespace {

template <std::size_t N> bool CopyBits(const std::array<const char*, N>& names, const char* maskKey) {
    bool wrote = false;
    // Item 0 is owned through its text key alone; its bit is never set.
    for (std::size_t i = 1; i < N; ++i) {
        // Skipping items already marked keeps the result false on a repeat run, so callers can
        // avoid a needless save.
        if (Ownership::IsBitSet(maskKey, static_cast<int>(i)) && !Ownership::IsOwned(names[i])) {
            Ownership::MarkOwned(names[i]);
            wrote = true;
        }
    }
    return wrote;
}

} // namespace

bool Ownership::CopyBitsToTextKeys() {
    // Both copies run before the results are joined; calling them inside the || would skip the
    // worlds whenever a car was written.
    const bool cars = CopyBits(PrefKeys::CarItems, PrefKeys::CarPurchaseData);
    const bool worlds = CopyBits(PrefKeys::WorldItems, PrefKeys::WorldPurchaseData);
    return cars || worlds;
}
