#include "engine/net/HttpClient.h"

namespace eng {

HttpClient::HttpClient() = default;

std::unique_ptr<HttpRequest> HttpClient::PostForm(const std::string& url, const HttpForm& form) const {
    std::string body = form.Encode();
    return HttpRequest::Start(url, &body, limits_);
}

std::unique_ptr<HttpRequest> HttpClient::Get(const std::string& url) const {
    return HttpRequest::Start(url, nullptr, limits_);
}

} // namespace eng
