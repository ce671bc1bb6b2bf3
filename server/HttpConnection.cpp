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
#include <ctime>
#include <exception>
#include <optional>
#include <string>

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

std::string_view View(boost::beast::string_view text) {
    return {text.data(), text.size()};
}

bool SameLetters(std::string_view a, std::string_view b) {
    return boost::beast::iequals(boost::beast::string_view(a.data(), a.size()),
                                 boost::beast::string_view(b.data(), b.size()));
}

std::string Describe(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

/// Now as an HTTP date ("Sun, 06 Nov 1994 08:49:37 GMT"), made at most once a second per thread.
const std::string& HttpDate() {
    static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    thread_local std::time_t madeAt = -1;
    thread_local std::string text;
    std::time_t now = std::time(nullptr);
    if (now != madeAt) {
        std::tm t{};
        gmtime_r(&now, &t);
        char buffer[32];
        int n = std::snprintf(buffer, sizeof buffer, "%s, %02d %s %04d %02d:%02d:%02d GMT", kDays[t.tm_wday],
                              t.tm_mday, kMonths[t.tm_mon], t.tm_year + 1900, t.tm_hour, t.tm_min, t.tm_sec);
        text.assign(buffer, n > 0 ? static_cast<std::size_t>(n) : 0);
        madeAt = now;
    }
    return text;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

/// Why a well-formed head still cannot be served, or none.
std::optional<std::string_view> HeadFault(const http::request<http::string_body>& request) {
    std::size_t codings = request.count(http::field::transfer_encoding);
    if (codings > 0) {
        if (request.version() < 11) {
            return "Transfer-Encoding is not allowed in HTTP/1.0";
        }
        // Chunked alone is the one framing whose body reaches the handler decoded.
        if (codings > 1 || !SameLetters(Trim(View(request[http::field::transfer_encoding])), "chunked")) {
            return "Unsupported Transfer-Encoding";
        }
    }
    std::size_t hosts = request.count(http::field::host);
    if (hosts > 1) {
        return "More than one Host header";
    }
    if (hosts == 0 && request.version() >= 11) {
        return "Missing Host header";
    }
    return std::nullopt;
}

/// The path of a request target without its query. An absolute-form target, as clients send to
/// proxies, loses its scheme and authority.
std::string_view TargetPath(std::string_view target) {
    for (std::string_view scheme : {std::string_view("http://"), std::string_view("https://")}) {
        if (target.size() >= scheme.size() && SameLetters(target.substr(0, scheme.size()), scheme)) {
            std::size_t path = target.find_first_of("/?", scheme.size());
            target = path == std::string_view::npos ? std::string_view() : target.substr(path);
            break;
        }
    }
    target = target.substr(0, target.find('?'));
    return target.empty() ? std::string_view("/") : target;
}

/// HTTP/1.2 to 1.9 keep 1.1's syntax, so a request line naming one is read as 1.1. The parser
/// stops at the version without consuming the line, so it is still at the buffer's start.
bool ReadAsHttp11(boost::beast::flat_buffer& buffer) {
    auto data = buffer.data();
    char* bytes = static_cast<char*>(data.data());
    std::string_view line(bytes, data.size());
    line = line.substr(0, line.find('\r'));
    std::size_t space = line.find(' ');
    space = space == std::string_view::npos ? space : line.find(' ', space + 1);
    if (space == std::string_view::npos) {
        return false;
    }
    std::string_view version = line.substr(space + 1);
    if (version.size() != 8 || version.substr(0, 7) != "HTTP/1." || version[7] < '2' || version[7] > '9') {
        return false;
    }
    bytes[space + 1 + 7] = '1';
    return true;
}

} // namespace

HttpConnection::HttpConnection(net::ip::tcp::socket socket, HttpTransport& transport)
    : transport_(transport), socket_(std::move(socket)), timer_(socket_.get_executor()),
      buffer_(transport.Limits().headerBytes + transport.Limits().bodyBytes + kReadSlack) {}

HttpConnection::~HttpConnection() {
    transport_.ConnectionClosed(this);
}

void HttpConnection::Start() {
    net::dispatch(socket_.get_executor(), [self = shared_from_this()] { self->WaitForRequest(); });
}

void HttpConnection::WaitForRequest() {
    if (transport_.Stopping()) {
        Close();
        return;
    }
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
    version_ = 11;
    headOnly_ = false;
    parser_->header_limit(static_cast<std::uint32_t>(limits.headerBytes));
    parser_->body_limit(limits.bodyBytes);
    Arm(Step::Head, limits.headTimeout);
    http::async_read_header(socket_, buffer_, *parser_,
                            [self = shared_from_this()](error_code ec, std::size_t) { self->OnHead(ec); });
}

void HttpConnection::OnHead(error_code ec) {
    // A read that completed just before a stop or a deadline closed the socket: the request must
    // not reach the handler, whose reply could no longer be sent.
    if (closed_) {
        return;
    }
    if (ec == http::error::bad_version && ReadAsHttp11(buffer_)) {
        ReadHead();
        return;
    }
    if (ec) {
        Refuse(ec);
        return;
    }
    const Request& request = parser_->get();
    version_ = request.version();
    headOnly_ = request.method() == http::verb::head;
    if (std::optional<std::string_view> fault = HeadFault(request)) {
        transport_.Reporter().Hit(LimitReporter::Limit::Framing);
        Refuse(400, *fault);
        return;
    }
    if (parser_->is_done()) {
        OnBody({});
        return;
    }
    // HTTP/1.0 has no interim replies: such a client sends its body unasked.
    if (version_ >= 11 && boost::beast::iequals(request[http::field::expect], "100-continue")) {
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
    if (closed_) {
        return;
    }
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
    passed.path = std::string(TargetPath(View(request.target())));
    passed.contentType = std::string(request[http::field::content_type]);
    passed.body = std::move(request.body());
    parser_.reset();
    answered_ = false;
    try {
        transport_.Handle(std::move(passed), HttpReply(shared_from_this()));
    } catch (...) {
        std::fprintf(stderr, "paver-server: request handler failed: %s\n",
                     Describe(std::current_exception()).c_str());
        if (!answered_.exchange(true)) {
            Answer(nullptr, false);
        }
    }
}

void HttpConnection::Refuse(error_code ec) {
    using Limit = LimitReporter::Limit;
    bool pastHead = parser_ && parser_->is_header_done();
    if ((ec == http::error::header_limit || ec == http::error::buffer_overflow) && pastHead) {
        // Past the head only a chunk's own header, its extensions, can outgrow the buffer.
        transport_.Reporter().Hit(Limit::BodySize);
        Refuse(413, "Body too large");
    } else if (ec == http::error::header_limit || ec == http::error::buffer_overflow) {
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
    Answer([&] { return HttpResponse{status, transport_.ErrorText(status, message), {}}; }, false);
}

void HttpConnection::Send(std::function<HttpResponse()> make) {
    if (answered_.exchange(true)) {
        std::fprintf(stderr, "paver-server: a second reply to one request was dropped\n");
        return;
    }
    net::post(socket_.get_executor(),
              [self = shared_from_this(), make = std::move(make)] { self->Answer(make, self->keepAlive_); });
}

void HttpConnection::Answer(const std::function<HttpResponse()>& make, bool keepAlive) {
    std::optional<HttpResponse> response;
    if (make) {
        try {
            response = make();
        } catch (...) {
            std::fprintf(stderr, "paver-server: reply failed: %s\n",
                         Describe(std::current_exception()).c_str());
        }
    }
    if (!response) {
        try {
            response = HttpResponse{500, transport_.ErrorText(500, "Internal server error"), {}};
        } catch (...) {
            std::fprintf(stderr, "paver-server: error reply failed too, connection closed: %s\n",
                         Describe(std::current_exception()).c_str());
            Close();
            return;
        }
    }
    Write(std::move(*response), keepAlive);
}

void HttpConnection::Write(HttpResponse response, bool keepAlive) {
    keepAlive = keepAlive && !transport_.Stopping();
    try {
        // HTTP/1.2 and later were read as 1.1, so only 1.0 gets an older reply.
        response_ = std::make_unique<http::response<http::string_body>>(
            static_cast<http::status>(response.status), version_ < 11 ? 10 : 11);
        response_->set(http::field::date, HttpDate());
        response_->set(http::field::content_type, "application/json; charset=utf-8");
        for (auto& [name, value] : response.headers) {
            response_->set(name, value);
        }
        response_->body() = std::move(response.body);
        response_->prepare_payload();
        if (!keepAlive) {
            response_->set(http::field::connection, "close");
        } else if (version_ < 11) {
            response_->set(http::field::connection, "keep-alive");
        }
        // A reply to HEAD announces its body's length but carries none.
        if (headOnly_) {
            response_->body().clear();
        }
    } catch (...) {
        std::fprintf(stderr, "paver-server: reply failed, connection closed: %s\n",
                     Describe(std::current_exception()).c_str());
        response_.reset();
        Close();
        return;
    }
    Arm(Step::Write, transport_.Limits().writeTimeout);
    http::async_write(socket_, *response_,
                      [self = shared_from_this(), keepAlive](error_code ec, std::size_t) {
                          self->response_.reset();
                          if (ec) {
                              self->Close();
                          } else if (keepAlive && !self->transport_.Stopping()) {
                              self->WaitForRequest();
                          } else {
                              self->Linger();
                          }
                      });
}

void HttpConnection::Stop() {
    net::post(socket_.get_executor(), [self = shared_from_this()] {
        // Nothing of a request still being read has reached the handler: the client may retry it.
        bool waitsOnClient =
            self->step_ == Step::Idle || self->step_ == Step::Head || self->step_ == Step::Body;
        if (!self->closed_ && waitsOnClient) {
            self->Close();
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
