/*
 * Fills an account record from a JSON object, pairing each key with the field of the same
 * spelling.
 */
#include "Scripts/User.h"

// The key strings are the wire format: renaming a field is harmless, changing its string is not.
// Counters such as coins stay text here, so converting them is up to the reader of the record.
void User::Read(const eng::JsonRecord& json, User& out) {
    json.Read("id", out.id);
    json.Read("name", out.name);
    json.Read("email", out.email);
    json.Read("scores", out.scores);
    json.Read("levels", out.levels);
    json.Read("coins", out.coins);
    json.Read("lives", out.lives);
    json.Read("shuffle_tokens", out.shuffle_tokens);
    json.Read("slowdown_tokens", out.slowdown_tokens);
    json.Read("unlimited_lives", out.unlimited_lives);
    json.Read("car_data", out.car_data);
    json.Read("world_data", out.world_data);
    json.Read("created_at", out.created_at);
    json.Read("updated_at", out.updated_at);
    json.Read("fcm_token", out.fcm_token);
    json.Read("mobile_id", out.mobile_id);
    json.Read("total_game_played", out.total_game_played);
}
