/*
 * Turns a failed reply's text into an error record, with the same four keys as ApiMessage but a
 * type of its own.
 */
#include "Scripts/ApiManager/ErrorResponse.h"

namespace CorvelClient {

std::optional<ErrorResponse> ErrorResponse::Parse(std::string_view text) {
    return eng::JsonRecord::ParseAs<ErrorResponse>(text);
}

void ErrorResponse::Read(const eng::JsonRecord& json, ErrorResponse& out) {
    json.Read("Message", out.Message);
    json.Read("Error", out.Error);
    json.Read("StatusCode", out.StatusCode);
    json.Read("version", out.version);
}

} // namespace CorvelClient
