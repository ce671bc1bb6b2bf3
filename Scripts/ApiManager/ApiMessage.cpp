/*
 * Turns reply text into a message record: Parse hands it to the shared JSON reader, and Read maps
 * four case-sensitive keys to fields.
 */
#include "Scripts/ApiManager/ApiMessage.h"

namespace CorvelClient {

std::optional<ApiMessage> ApiMessage::Parse(std::string_view text) {
    return eng::JsonRecord::ParseAs<ApiMessage>(text);
}

void ApiMessage::Read(const eng::JsonRecord& json, ApiMessage& out) {
    json.Read("Message", out.Message);
    json.Read("Error", out.Error);
    json.Read("StatusCode", out.StatusCode);
    json.Read("version", out.version);
}

} // namespace CorvelClient
