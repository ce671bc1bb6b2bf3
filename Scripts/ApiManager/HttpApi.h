/// @file HttpApi.h Backend calls as tasks the caller awaits without blocking the main thread.
#pragma once

#include "Scripts/ApiManager/ApiResponse.h"

#include "engine/core/Task.h"
#include "engine/net/HttpForm.h"

#include <cstdint>
#include <string>

namespace CorvelClient {

class HttpApi {
public:
    /// Sends the form and completes with the result once the reply is in, polling the request once
    /// per frame on the main thread. A failed request logs its reason once (a warning); every reply
    /// body that is not empty is logged, with the text of any "email" key hidden since it is the
    /// account's only credential. A body that is neither empty nor a JSON object (nested no deeper
    /// than eng::JsonRecord::kMaxDepth) fails the task with eng::JsonReadError. headerToken is
    /// accepted and unused: no request header is ever added.
    static eng::Task<ApiResponse> Post(std::string uri, eng::HttpForm body, bool headerToken);
    /// The same for a GET, except that the body is neither logged nor read as a message.
    static eng::Task<ApiResponse> Get(std::string uri, bool headerToken);
    /// A reply body as it may go to the log: the text of every "email" key hidden, since the e-mail
    /// is all an upload needs to overwrite that account's progress; a body too deep to search is
    /// replaced by a note; any other body unchanged.
    static std::string LoggedBody(const std::string& body);
    /// True for a status below 200 or from 300 up.
    static bool IsErrorOccured(std::int64_t statusCode);
};

} // namespace CorvelClient
