/*
 * Turns the text of a registration reply into a typed record: Parse hands the text to the JSON
 * library, and Read maps the keys to fields.
 */
#include "Scripts/UserModel.h"

std::optional<UserModel> UserModel::Parse(std::string_view text) {
    return eng::JsonRecord::ParseAs<UserModel>(text);
}

void UserModel::Read(const eng::JsonRecord& json, UserModel& out) {
    json.Read("message", out.message);
    json.Read("error", out.error);
    json.Read("statusCode", out.statusCode);
    json.Read("data", out.data);
    json.Read("version", out.version);
}
