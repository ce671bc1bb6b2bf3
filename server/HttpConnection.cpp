#include "server/HttpConnection.h"

#include "server/HttpTransport.h"

#include <boost/asio/dispatch.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/string.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/write.hpp>

#include <cstdio>
#include <exception>

namespace paver::server {

namespace net = boost::asio;
namespace http = boost::beast::http;
using boost::system::error_code;

namespace {

// A refused client may still be sending; this much of it is read and dropped before the close.
constexpr auto kLingerTime = std::chrono::seconds(2);
constexpr std::size_t kLingerBytes = 1 << 20;
// Room for one request head and body, plus the start of a pipelined next one.
constexpr std::size_t kReadSlack = 4096;

bool IsParseError(const error_code& ec) {
    return ec.category() == http::make_error_code(http::error::bad_method).category();
}

} // namespace

HttpConnection::HttpConnection(net::ip::tcp::socket socket, HttpTransport& transport)
    : transport_(transport), socket_(std::move(socket)), timer_(socket_.get_executor()),
      buffer_(transport.Limits().headerBytes + transport.Limits().bodyBytes + kReadSlack) {}

HttpConnection::~HttpConnection() {
    transport_.ConnectionClosed();
}

void HttpConnection::Start() {
    net::dispatch(socket_.get_executor(), [self = shared_from_this()] { self->WaitForRequest(); });
}

void HttpConnection::WaitForRequest() {
    if (buffer_.size() > 0) {
        ReadHead(); // a pipelined request is already here
        return;
    }
    // Between requests the connection holds no buffer: an idle client costs a socket and a timer.
    buffer_.shrink_to_fit();
    Arm(Step::Idle, transport_.Limits().idleTimeout);
    socket_.async_wait(net::ip::tcp::socket::wait_read, [self = shared_from_this()](error_code ec) {
        if (ec) {
            self->Close();
            return;
        }
        self->ReadHead();
    });
}

void HttpConnection::ReadHead() {
    const HttpLimits& limits = transport_.Limits();
    parser_.emplace();
    parser_->header_limit(static_cast<std::uint32_t>(limits.headerBytes));
    parser_->body_limit(limits.bodyBytes);
    Arm(Step::Head, limits.headTimeout);
    http::async_read_header(socket_, buffer_, *parser_,
                            [self = shared_from_this()](error_code ec, std::size_t) { self->OnHead(ec); });
}

void HttpConnection::OnHead(error_code ec) {
    if (ec) {
        Refuse(ec);
        return;
    }
    const Request& request = parser_->get();
    // A transfer coding other than chunked leaves the body's end unknown: refuse rather than guess.
    if (request.count(http::field::transfer_encoding) > 0 && !parser_->chunked()) {
        transport_.Reporter().Hit(LimitReporter::Limit::Framing);
        Refuse(400, "Unsupported Transfer-Encoding");
        return;
    }
    if (parser_->is_done()) {
        OnBody({});
        return;
    }
    if (boost::beast::iequals(request[http::field::expect], "100-continue")) {
        static constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
        Arm(Step::Write, transport_.Limits().writeTimeout);
        net::async_write(socket_, net::buffer(kContinue.data(), kContinue.size()),
                         [self = shared_from_this()](error_code ec, std::size_t) {
                             if (ec) {
                                 self->Close();
                                 return;
                             }
                             self->ReadBody();
                         });
        return;
    }
    ReadBody();
}

void HttpConnection::ReadBody() {
    Arm(Step::Body, transport_.Limits().bodyTimeout);
    http::async_read(socket_, buffer_, *parser_,
                     [self = shared_from_this()](error_code ec, std::size_t) { self->OnBody(ec); });
}

void HttpConnection::OnBody(error_code ec) {
    if (ec) {
        Refuse(ec);
        return;
    }
    // The handler's work does not wait on the client: no deadline until the reply is written.
    Disarm();
    Request& request = parser_->get();
    keepAlive_ = request.keep_alive();
    HttpRequest passed;
    passed.method = std::string(request.method_string());
    boost::beast::string_view target = request.target();
    passed.path = std::string(target.substr(0, target.find('?')));
    passed.contentType = std::string(request[http::field::content_type]);
    passed.body = std::move(request.body());
    parser_.reset();
    try {
        transport_.Handle(std::move(passed), HttpReply(shared_from_this()));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "paver-server: request handler failed: %s\n", e.what());
        Write({500, transport_.ErrorText(500, "Internal server error"), {}}, false);
    }
}

void HttpConnection::Refuse(error_code ec) {
    using Limit = LimitReporter::Limit;
    if (ec == http::error::header_limit || ec == http::error::buffer_overflow) {
        transport_.Reporter().Hit(Limit::HeaderSize);
        Refuse(431, "Request header fields too large");
    } else if (ec == http::error::body_limit) {
        transport_.Reporter().Hit(Limit::BodySize);
        Refuse(413, "Body too large");
    } else if (IsParseError(ec) && ec != http::error::end_of_stream && ec != http::error::partial_message) {
        transport_.Reporter().Hit(Limit::Framing);
        Refuse(400, "Malformed request");
    } else {
        // The client went away, or a deadline closed the socket.
        Close();
    }
}

void HttpConnection::Refuse(int status, std::string_view message) {
    Write({status, transport_.ErrorText(status, message), {}}, false);
}

void HttpConnection::Send(std::function<HttpResponse()> make) {
    net::post(socket_.get_executor(), [self = shared_from_this(), make = std::move(make)] {
        HttpResponse response;
        try {
            response = make();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "paver-server: reply failed: %s\n", e.what());
            response = {500, self->transport_.ErrorText(500, "Internal server error"), {}};
        }
        self->Write(std::move(response), self->keepAlive_);
    });
}

void HttpConnection::Write(HttpResponse response, bool keepAlive) {
    response_ =
        std::make_unique<http::response<http::string_body>>(static_cast<http::status>(response.status), 11);
    response_->set(http::field::content_type, "application/json; charset=utf-8");
    for (auto& [name, value] : response.headers) {
        response_->set(name, value);
    }
    response_->body() = std::move(response.body);
    response_->keep_alive(keepAlive);
    response_->prepare_payload();
    Arm(Step::Write, transport_.Limits().writeTimeout);
    http::async_write(socket_, *response_,
                      [self = shared_from_this(), keepAlive](error_code ec, std::size_t) {
                          self->response_.reset();
                          if (ec) {
                              self->Close();
                          } else if (keepAlive) {
                              self->WaitForRequest();
                          } else {
                              self->Linger();
                          }
                      });
}

void HttpConnection::Linger() {
    error_code ignored;
    socket_.shutdown(net::ip::tcp::socket::shutdown_send, ignored);
    buffer_.clear();
    Arm(Step::Linger, kLingerTime);
    Drain();
}

void HttpConnection::Drain() {
    socket_.async_read_some(buffer_.prepare(kReadSlack),
                            [self = shared_from_this()](error_code ec, std::size_t n) {
                                self->lingered_ += n;
                                if (ec || self->lingered_ > kLingerBytes) {
                                    self->Close();
                                    return;
                                }
                                self->Drain();
                            });
}

void HttpConnection::Close() {
    closed_ = true;
    timer_.cancel();
    error_code ignored;
    socket_.shutdown(net::ip::tcp::socket::shutdown_both, ignored);
    socket_.close(ignored);
}

void HttpConnection::Arm(Step step, Clock::duration timeout) {
    step_ = step;
    deadline_ = Clock::now() + timeout;
    // A wait under way that ends no later than the new deadline looks again when it ends; moving a
    // deadline is then only a store, not a cancelled wait and a new one for every step.
    if (!waiting_ || waitingUntil_ > deadline_) {
        Wait();
    }
}

void HttpConnection::Disarm() {
    step_ = Step::Working;
    deadline_ = Clock::time_point::max();
}

void HttpConnection::Wait() {
    waiting_ = true;
    waitingUntil_ = deadline_;
    timer_.expires_at(deadline_); // ends a wait under way, whose handler then sees operation_aborted
    timer_.async_wait([self = shared_from_this()](error_code ec) {
        if (ec) {
            return; // replaced by an earlier deadline, or closed
        }
        self->waiting_ = false;
        self->OnTimer();
    });
}

void HttpConnection::OnTimer() {
    if (closed_) {
        return;
    }
    if (Clock::now() < deadline_) {
        Wait();
        return;
    }
    if (step_ == Step::Head) {
        transport_.Reporter().Hit(LimitReporter::Limit::HeadTimeout);
    } else if (step_ == Step::Body) {
        transport_.Reporter().Hit(LimitReporter::Limit::BodyTimeout);
    }
    Close();
}

} // namespace paver::server
