#include "Scripts/ApiManager/HttpApi.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/net/JsonReadError.h"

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

/// Polls once per frame until the exchange has ended.
eng::Task<void> Completion(eng::HttpRequest& request) {
    while (!request.IsDone()) {
        co_await eng::NextFrame{};
        request.Poll();
    }
}

} // namespace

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
    eng::Log::Info(response.Text);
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
