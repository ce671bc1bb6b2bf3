/// @file UserModel.h The guest registration's reply: the signed-in user record the game holds.
#pragma once

#include "Scripts/Data.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class UserModel {
public:
    std::optional<std::string> message;
    bool error = false;
    std::int32_t statusCode = 0;
    std::optional<Data> data;
    std::optional<std::string> version; ///< the current game version, for the update check

    /// Reads a reply body. Empty text is no record; text that is not a JSON object, or a value of
    /// the wrong type, throws eng::JsonReadError.
    static std::optional<UserModel> Parse(std::string_view text);
    static void Read(const eng::JsonRecord& json, UserModel& out);
};
