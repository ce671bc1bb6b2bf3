/// @file HttpReply.h The way back to the client that sent a request, usable from any thread.
#pragma once

#include "server/HttpResponse.h"

#include <functional>
#include <memory>

namespace paver::server {

class HttpConnection;

/// Holds the connection open until the reply is sent. Call it once: later calls are dropped.
class HttpReply {
public:
    explicit HttpReply(std::shared_ptr<HttpConnection> connection) : connection_(std::move(connection)) {}

    /// Runs make on the connection's own executor and sends what it returns, so that a thread
    /// finishing the work (the writer, after a commit) only posts and goes on.
    void operator()(std::function<HttpResponse()> make) const;

private:
    std::shared_ptr<HttpConnection> connection_;
};

} // namespace paver::server
