/// @file User.h The account record inside a registration reply; progress numbers travel as text.
#pragma once

#include "engine/net/JsonRecord.h"

#include <cstdint>
#include <optional>
#include <string>

class User {
public:
    std::int32_t id = 0;
    std::optional<std::string> name;
    std::optional<std::string> email; ///< stored as "UserEmail", sent back as emailId
    std::optional<std::string> scores;
    std::optional<std::string> levels;
    std::optional<std::string> coins;
    std::optional<std::string> lives;
    std::optional<std::string> shuffle_tokens;
    std::optional<std::string> slowdown_tokens;
    std::optional<std::string> unlimited_lives;
    std::optional<std::string> car_data;   ///< car ownership bitmask, decimal
    std::optional<std::string> world_data; ///< world ownership bitmask, decimal
    eng::DateTime created_at{};
    eng::DateTime updated_at{};
    std::optional<std::string> fcm_token;
    std::optional<std::string> mobile_id;
    std::optional<std::string> total_game_played;

    static void Read(const eng::JsonRecord& json, User& out);
};
