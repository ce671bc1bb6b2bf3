#include "Scripts/ApiManager/ApiMessage.h"

namespace CorvelClient {

std::optional<ApiMessage> ApiMessage::Parse(std::string_view text) {
    std::optional<eng::JsonRecord> json = eng::JsonRecord::Parse(text);
    if (!json) {
        return std::nullopt;
    }
    ApiMessage message;
    Read(*json, message);
    return message;
}

void ApiMessage::Read(const eng::JsonRecord& json, ApiMessage& out) {
    json.Read("Message", out.Message);
    json.Read("Error", out.Error);
    json.Read("StatusCode", out.StatusCode);
    json.Read("version", out.version);
}

} // namespace CorvelClient
