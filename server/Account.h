/// @file Account.h One guest account as the server stores it.
#pragma once

#include <cstdint>
#include <string>

namespace paver::server {

/// The progress numbers an upload carries, each a 32-bit value on the device.
struct Progress {
    std::int32_t scores = 0;
    std::int32_t levels = 0;
    std::int32_t coins = 0;
    std::int32_t lives = 0;
    std::int32_t shuffleTokens = 0;
    std::int32_t slowdownTokens = 0;
    std::int32_t unlimitedLives = 0;
    std::int32_t carData = 0;   ///< car ownership bitmask
    std::int32_t worldData = 0; ///< world ownership bitmask
};

/// What a registration tells the server about the device.
struct GuestDevice {
    std::string mobileId; ///< the device's app-specific unique id: the account key
    std::string deviceName;
    std::string osVersion;
    std::string osSystem;
};

struct Account {
    std::int64_t id = 0;
    std::string email; ///< issued by the server, unguessable; the upload names the account by it
    std::string name;
    GuestDevice device;
    std::string fcmToken;
    Progress progress;
    std::int64_t totalGamePlayed = 0;
    std::string createdAt; ///< ISO 8601, UTC
    std::string updatedAt; ///< ISO 8601, UTC
};

} // namespace paver::server
