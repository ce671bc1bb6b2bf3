#include "Scripts/ApiManager/HttpApi.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/net/JsonReadError.h"
#include "engine/net/JsonRecord.h"

#include <nlohmann/json.hpp>

#include <memory>

namespace CorvelClient {

namespace {

/// The body as an error record; when it cannot be read, a record naming the request's error.
std::optional<ErrorResponse> ReadError(const eng::HttpRequest& request) {
    try {
        return ErrorResponse::Parse(request.Body());
    } catch (const eng::JsonReadError&) {
        ErrorResponse fallback;
        fallback.Message = "Request was failed due to " + request.Error();
        fallback.Error = true;
        fallback.StatusCode = 400; // whatever the real status was
        return fallback;
    }
}

bool IsEmailKey(const std::string& key) {
    if (key.size() != 5) {
        return false;
    }
    std::string lower = key;
    for (char& c : lower) {
        c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return lower == "email";
}

/// Replaces the text of every "email" key, at any depth; true if there was one.
bool HideEmails(nlohmann::ordered_json& json) {
    bool hidden = false;
    if (json.is_object()) {
        for (auto it = json.begin(); it != json.end(); ++it) {
            if (IsEmailKey(it.key()) && it.value().is_string()) {
                it.value() = "[hidden]";
                hidden = true;
            } else {
                hidden = HideEmails(it.value()) || hidden;
            }
        }
    } else if (json.is_array()) {
        for (auto& item : json) {
            hidden = HideEmails(item) || hidden;
        }
    }
    return hidden;
}

/// Why the request failed, as the log shows it: the status and its reason text ("500 Internal Server
/// Error"), or the transport's own error (refused, timed out, certificate, too large).
std::string FailureReason(const eng::HttpRequest& request) {
    const std::string& error = request.Error();
    if (request.Status() == 0) {
        return error.empty() ? "no reply" : error;
    }
    // The status line starts with the protocol ("HTTP/1.1 "), which tells the player nothing.
    const std::size_t space = error.find(' ');
    if (error.rfind("HTTP/", 0) == 0 && space != std::string::npos) {
        return error.substr(space + 1);
    }
    return "status " + std::to_string(request.Status());
}

/// The result of an ended exchange, without its message record. A failure logs its reason once.
ApiResponse Result(const eng::HttpRequest& request, const std::string& uri) {
    ApiResponse response;
    response.Text = request.Body();
    response.IsSuccess = !HttpApi::IsErrorOccured(request.Status());
    if (!response.IsSuccess) {
        response.Error = ReadError(request);
        eng::Log::Warning("Request to " + uri + " failed: " + FailureReason(request));
    }
    return response;
}

/// Polls once per frame until the exchange has ended.
eng::Task<void> Completion(eng::HttpRequest& request) {
    while (!request.IsDone()) {
        co_await eng::NextFrame{};
        request.Poll();
    }
}

} // namespace

std::string HttpApi::LoggedBody(const std::string& body) {
    // Too deep to walk for e-mails; such a body is refused as unreadable anyway.
    if (!eng::JsonRecord::WithinDepthLimit(body)) {
        return "[a reply nested deeper than " + std::to_string(eng::JsonRecord::kMaxDepth) +
               " levels, not shown]";
    }
    nlohmann::ordered_json json = nlohmann::ordered_json::parse(body, nullptr, false);
    if (json.is_discarded() || !HideEmails(json)) {
        return body;
    }
    return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

bool HttpApi::IsErrorOccured(std::int64_t statusCode) {
    return statusCode < 200 || statusCode >= 300;
}

eng::Task<ApiResponse> HttpApi::Post(std::string uri, eng::HttpForm body, bool /*headerToken*/) {
    std::unique_ptr<eng::HttpRequest> request =
        eng::Engine::Current().Service<eng::HttpClient>().PostForm(uri, body);
    co_await Completion(*request);

    ApiResponse response = Result(*request, uri);
    if (!response.Text.empty()) {
        eng::Log::Info(LoggedBody(response.Text));
    }
    // Not guarded: a body that is not JSON fails the whole call here.
    response.Api = ApiMessage::Parse(response.Text);
    request.reset();
    co_return response;
}

eng::Task<ApiResponse> HttpApi::Get(std::string uri, bool /*headerToken*/) {
    std::unique_ptr<eng::HttpRequest> request = eng::Engine::Current().Service<eng::HttpClient>().Get(uri);
    co_await Completion(*request);

    ApiResponse response = Result(*request, uri);
    request.reset();
    co_return response;
}

} // namespace CorvelClient
