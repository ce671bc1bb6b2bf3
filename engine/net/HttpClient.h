/// @file HttpClient.h Starts HTTP requests: form POSTs and GETs over libcurl, TLS always verified.
#pragma once

#include "engine/net/HttpForm.h"
#include "engine/net/HttpLimits.h"
#include "engine/net/HttpRequest.h"

#include <memory>
#include <string>

namespace eng {

/// An engine service (Engine::Service<HttpClient>()) holding the limits for new requests. Requests
/// share nothing with each other; each one owns its connection until it is released.
class HttpClient {
public:
    HttpClient();

    void SetLimits(const HttpLimits& limits) { limits_ = limits; }
    const HttpLimits& Limits() const { return limits_; }

    /// A POST whose body is the form, URL-encoded, with no header of the caller's.
    std::unique_ptr<HttpRequest> PostForm(const std::string& url, const HttpForm& form) const;
    std::unique_ptr<HttpRequest> Get(const std::string& url) const;

private:
    HttpLimits limits_;
};

} // namespace eng
