/// @file HttpRequest.h One HTTP exchange in flight, driven by polling from the main thread.
#pragma once

#include <memory>
#include <string>

namespace eng {

struct HttpLimits;

/// Made by HttpClient. Nothing happens between polls: Poll() does whatever network work is ready
/// without waiting and returns, so a frame never stalls on the network.
class HttpRequest {
public:
    ~HttpRequest();
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    /// Advances the exchange as far as it can go without blocking.
    void Poll();
    /// True once the exchange has ended: a whole reply, a failure or a time limit.
    bool IsDone() const;

    /// The reply's status code; 0 while not done and when no complete reply came.
    long Status() const;
    /// The reply body as UTF-8, converted from the character set its content type names.
    const std::string& Body() const;
    /// Why the request failed: the transport's reason, or the status line of a non-2xx reply.
    /// Empty on success.
    const std::string& Error() const;
    /// The reply's Content-Type header, empty if none.
    const std::string& ContentType() const;

private:
    friend class HttpClient;
    struct Impl;
    explicit HttpRequest(std::unique_ptr<Impl> impl);
    /// Sets up the transfer and makes its first move; body is sent for a POST.
    static std::unique_ptr<HttpRequest> Start(const std::string& url, const std::string* postBody,
                                              const HttpLimits& limits);

    std::unique_ptr<Impl> impl_;
};

} // namespace eng
