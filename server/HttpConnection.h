/// @file HttpConnection.h One client connection: read a request within the deadlines, answer, repeat.
#pragma once

#include "server/HttpResponse.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/string_body.hpp>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

namespace paver::server {

class HttpTransport;

/// Every step runs on the one I/O thread that owns the connection. One timer guards whichever step
/// is waiting on the client: the first byte of a request (idle), its head, its body, the reply's
/// delivery.
class HttpConnection : public std::enable_shared_from_this<HttpConnection> {
public:
    HttpConnection(boost::asio::ip::tcp::socket socket, HttpTransport& transport);
    ~HttpConnection();
    HttpConnection(const HttpConnection&) = delete;
    HttpConnection& operator=(const HttpConnection&) = delete;

    void Start();
    /// From any thread: make runs on the connection's own I/O context and its response is written.
    /// Only the first reply to a request is sent.
    void Send(std::function<HttpResponse()> make);
    /// From any thread, when the server stops: a connection waiting on the client for a request
    /// closes now; one whose request the server holds closes after its reply.
    void Stop();

private:
    enum class Step { Idle, Head, Body, Working, Write, Linger };
    using Clock = std::chrono::steady_clock;
    using Request = boost::beast::http::request<boost::beast::http::string_body>;

    void WaitForRequest();
    void ReadHead();
    void OnHead(boost::system::error_code ec);
    void ReadBody();
    void OnBody(boost::system::error_code ec);
    /// Answers a request the transport will not pass on, then closes.
    void Refuse(boost::system::error_code ec);
    void Refuse(int status, std::string_view message);
    /// Makes the response and writes it. When make is empty or fails the client gets a 500, and
    /// when even that cannot be made the connection closes; a failure is logged.
    void Answer(const std::function<HttpResponse()>& make, bool keepAlive);
    void Write(HttpResponse response, bool keepAlive);
    /// Stops sending, then reads and drops what the client still sends for a moment, so that the
    /// refusal reaches it instead of being cut off by a reset.
    void Linger();
    void Drain();
    void Close();
    /// Starts the deadline of a step that waits on the client.
    void Arm(Step step, Clock::duration timeout);
    /// No deadline while the server itself works on the request.
    void Disarm();
    void Wait();
    void OnTimer();

    HttpTransport& transport_;
    boost::asio::ip::tcp::socket socket_;
    boost::asio::steady_timer timer_;
    Step step_ = Step::Idle;
    Clock::time_point deadline_ = Clock::time_point::max();
    bool waiting_ = false;           ///< a timer wait is under way
    Clock::time_point waitingUntil_; ///< and ends then
    bool closed_ = false;
    boost::beast::flat_buffer buffer_;
    std::optional<boost::beast::http::request_parser<boost::beast::http::string_body>> parser_;
    std::unique_ptr<boost::beast::http::response<boost::beast::http::string_body>> response_;
    // Of the request being answered: the reply's version and framing follow them.
    unsigned version_ = 11;
    bool headOnly_ = false; ///< a HEAD request: the reply has no body
    bool keepAlive_ = false;
    std::atomic<bool> answered_{false}; ///< a reply to the current request has been sent for
    std::size_t lingered_ = 0;
};

} // namespace paver::server
