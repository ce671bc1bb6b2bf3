#include "Scripts/ApiManager/ErrorResponse.h"

namespace CorvelClient {

std::optional<ErrorResponse> ErrorResponse::Parse(std::string_view text) {
    std::optional<eng::JsonRecord> json = eng::JsonRecord::Parse(text);
    if (!json) {
        return std::nullopt;
    }
    ErrorResponse record;
    Read(*json, record);
    return record;
}

void ErrorResponse::Read(const eng::JsonRecord& json, ErrorResponse& out) {
    json.Read("Message", out.Message);
    json.Read("Error", out.Error);
    json.Read("StatusCode", out.StatusCode);
    json.Read("version", out.version);
}

} // namespace CorvelClient
