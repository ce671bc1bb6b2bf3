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
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace paver::server {

class HttpConnection;

/// Boost.Beast over a few I/O threads, each with an I/O context of its own; connections are dealt
/// to them in turn and stay on one, so a connection's own steps never run on two threads at once. A
/// connection costs a socket, a timer and its buffers, never a thread, so slow or idle clients
/// cannot crowd out the others. Requests reach the handler whole; what breaks the limits or the
/// framing is answered here and the connection closed.
class HttpTransport {
public:
    using Handler = std::function<void(HttpRequest request, HttpReply reply)>;
    /// The JSON body of a reply that the transport makes itself (431, 413, 400, 500).
    using ErrorBody = std::function<std::string(int status, std::string_view message)>;

    /// How long Stop() waits for the last replies before it drops the connections still open.
    static constexpr std::chrono::seconds kStopGrace{5};

    /// threads: I/O threads, the caller of Serve() among them.
    HttpTransport(int threads, HttpLimits limits, Handler handler, ErrorBody errorBody);
    ~HttpTransport();
    HttpTransport(const HttpTransport&) = delete;
    HttpTransport& operator=(const HttpTransport&) = delete;

    /// Listens on host:port (port 0: any free port). Returns the bound port, or -1 with
    /// "cannot listen on HOST port P: REASON" in error.
    int Bind(const std::string& host, int port, std::string& error);
    /// Serves until Stop() has let every connection finish, or until its grace has run out.
    void Serve();
    /// Callable from any thread, a signal waiter included. Stops accepting and closes the
    /// connections that wait for a request; every request already handed to the handler is
    /// answered, then its connection closed.
    void Stop();

    /// Raises the open-file soft limit to the hard limit; returns the soft limit now in force.
    static std::size_t RaiseOpenFileLimit();

    const HttpLimits& Limits() const { return limits_; }
    LimitReporter& Reporter() { return reporter_; }
    void Handle(HttpRequest request, HttpReply reply) { handler_(std::move(request), std::move(reply)); }
    std::string ErrorText(int status, std::string_view message) const { return errorBody_(status, message); }
    bool Stopping() const { return stopping_.load(); }
    /// From any thread: the connection is gone.
    void ConnectionClosed(HttpConnection* connection);

private:
    void Accept();
    /// Waits a moment, or until a connection closes, before accepting again.
    void PauseAccepting();
    void ResumeAccepting();
    /// The stop's work on the listener's context: no new connection can slip in after it.
    void StopOnListener();
    /// Every connection has gone after a stop: the contexts may run out of work.
    void Drained();

    // Declared before the I/O context: connections still queued in it are destroyed with it and
    // report to these on the way.
    HttpLimits limits_;
    Handler handler_;
    ErrorBody errorBody_;
    LimitReporter reporter_;
    std::atomic<std::size_t> open_{0};
    std::mutex connectionsMutex_;
    std::unordered_map<HttpConnection*, std::weak_ptr<HttpConnection>> connections_;
    std::atomic<bool> stopping_{false};
    std::atomic<bool> stopReachedListener_{false};
    std::atomic<bool> drained_{false};
    std::atomic<bool> paused_{false};

    std::vector<std::unique_ptr<boost::asio::io_context>> contexts_;
    std::vector<boost::asio::executor_work_guard<boost::asio::io_context::executor_type>> busy_;
    std::size_t next_ = 0; ///< the context the next connection goes to
    boost::asio::ip::tcp::acceptor acceptor_;
    boost::asio::steady_timer acceptPause_;
    boost::asio::steady_timer hardStop_;
};

} // namespace paver::server
