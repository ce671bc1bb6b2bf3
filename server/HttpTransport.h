/// @file HttpTransport.h The asynchronous HTTP listener the server and its benchmark baseline share.
#pragma once

#include "server/HttpLimits.h"
#include "server/HttpReply.h"
#include "server/HttpRequest.h"
#include "server/LimitReporter.h"

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace paver::server {

/// Boost.Beast over a few I/O threads, each with an I/O context of its own; connections are dealt
/// to them in turn and stay on one, so a connection's steps never contend for a lock. A connection
/// costs a socket, a timer and its buffers, never a thread, so slow or idle clients cannot crowd
/// out the others. Requests reach the handler whole; what breaks the limits or the framing is
/// answered here and the connection closed.
class HttpTransport {
public:
    using Handler = std::function<void(HttpRequest request, HttpReply reply)>;
    /// The JSON body of a reply that the transport makes itself (431, 413, 400, 500).
    using ErrorBody = std::function<std::string(int status, std::string_view message)>;

    /// threads: I/O threads, the caller of Serve() among them.
    HttpTransport(int threads, HttpLimits limits, Handler handler, ErrorBody errorBody);
    ~HttpTransport();
    HttpTransport(const HttpTransport&) = delete;
    HttpTransport& operator=(const HttpTransport&) = delete;

    /// Listens on host:port (port 0: any free port). Returns the bound port, or -1 with
    /// "cannot listen on HOST port P: REASON" in error.
    int Bind(const std::string& host, int port, std::string& error);
    /// Serves until Stop().
    void Serve();
    /// Callable from any thread, a signal waiter included.
    void Stop();

    /// Raises the open-file soft limit to the hard limit; returns the soft limit now in force.
    static std::size_t RaiseOpenFileLimit();

    const HttpLimits& Limits() const { return limits_; }
    LimitReporter& Reporter() { return reporter_; }
    void Handle(HttpRequest request, HttpReply reply) { handler_(std::move(request), std::move(reply)); }
    std::string ErrorText(int status, std::string_view message) const { return errorBody_(status, message); }
    void ConnectionClosed() { open_.fetch_sub(1, std::memory_order_relaxed); }

private:
    void Accept();

    // Declared before the I/O context: connections still queued in it are destroyed with it and
    // report to these on the way.
    HttpLimits limits_;
    Handler handler_;
    ErrorBody errorBody_;
    LimitReporter reporter_;
    std::atomic<std::size_t> open_{0};

    std::vector<std::unique_ptr<boost::asio::io_context>> contexts_;
    std::vector<boost::asio::executor_work_guard<boost::asio::io_context::executor_type>> busy_;
    std::size_t next_ = 0; ///< the context the next connection goes to
    boost::asio::ip::tcp::acceptor acceptor_;
    boost::asio::steady_timer acceptPause_;
};

} // namespace paver::server
