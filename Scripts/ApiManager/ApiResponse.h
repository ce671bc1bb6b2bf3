/// @file ApiResponse.h The result of one backend call, handed to the caller.
#pragma once

#include "Scripts/ApiManager/ApiMessage.h"
#include "Scripts/ApiManager/ErrorResponse.h"

#include <optional>
#include <string>

namespace CorvelClient {

struct ApiResponse {
    bool IsSuccess = false;             ///< the status lay from 200 to 299
    std::string Text;                   ///< the body as UTF-8 text; empty when there was none
    std::optional<ApiMessage> Api;      ///< the body as a message; none when the body is empty
    std::optional<ErrorResponse> Error; ///< failures only: the body's error record, or the fallback
};

} // namespace CorvelClient
