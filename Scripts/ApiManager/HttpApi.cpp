#include "Scripts/ApiManager/HttpApi.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/net/JsonReadError.h"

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

/// Polls once per frame until the exchange has ended.
eng::Task<void> Completion(eng::HttpRequest& request) {
    while (!request.IsDone()) {
        co_await eng::NextFrame{};
        request.Poll();
    }
}

} // namespace

std::string HttpApi::LoggedBody(const std::string& body) {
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

    ApiResponse response;
    response.Text = request->Body();
    response.IsSuccess = !IsErrorOccured(request->Status());
    if (!response.IsSuccess) {
        response.Error = ReadError(*request);
    }
    eng::Log::Info(LoggedBody(response.Text));
    // Not guarded: a body that is not JSON fails the whole call here.
    response.Api = ApiMessage::Parse(response.Text);
    request.reset();
    co_return response;
}

eng::Task<ApiResponse> HttpApi::Get(std::string uri, bool /*headerToken*/) {
    std::unique_ptr<eng::HttpRequest> request = eng::Engine::Current().Service<eng::HttpClient>().Get(uri);
    co_await Completion(*request);

    ApiResponse response;
    response.Text = request->Body();
    response.IsSuccess = !IsErrorOccured(request->Status());
    if (!response.IsSuccess) {
        response.Error = ReadError(*request);
    }
    request.reset();
    co_return response;
}

} // namespace CorvelClient
