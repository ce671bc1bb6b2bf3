/// @file ApiMessage.h The message record read from every reply body.
#pragma once

#include "engine/net/JsonRecord.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace CorvelClient {

class ApiMessage {
public:
    std::optional<std::string> Message;
    bool Error = false;
    std::int32_t StatusCode = 0;
    std::optional<std::string> version;

    /// Empty text is no record; text that is not a JSON object, or a value of the wrong type,
    /// throws eng::JsonReadError.
    static std::optional<ApiMessage> Parse(std::string_view text);
    static void Read(const eng::JsonRecord& json, ApiMessage& out);
};

} // namespace CorvelClient
