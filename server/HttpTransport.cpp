#include "server/HttpTransport.h"

#include "server/HttpConnection.h"

#include <boost/asio/ip/tcp.hpp>

#include <algorithm>
#include <sys/resource.h>
#include <thread>
#include <vector>

namespace paver::server {

namespace net = boost::asio;
using boost::system::error_code;
using net::ip::tcp;

namespace {

// With every descriptor in use, accept fails at once; wait a moment for connections to close.
constexpr auto kAcceptPause = std::chrono::milliseconds(100);

std::vector<std::unique_ptr<net::io_context>> Contexts(int threads) {
    std::vector<std::unique_ptr<net::io_context>> contexts;
    for (int i = 0; i < std::max(1, threads); ++i) {
        // One thread runs each, which lets the context skip its locking.
        contexts.push_back(std::make_unique<net::io_context>(1));
    }
    return contexts;
}

} // namespace

HttpTransport::HttpTransport(int threads, HttpLimits limits, Handler handler, ErrorBody errorBody)
    : limits_(limits), handler_(std::move(handler)), errorBody_(std::move(errorBody)), reporter_(limits_),
      contexts_(Contexts(threads)), acceptor_(*contexts_.front()), acceptPause_(*contexts_.front()) {
    // A context with no connection yet must not return from run().
    for (auto& context : contexts_) {
        busy_.push_back(net::make_work_guard(*context));
    }
}

HttpTransport::~HttpTransport() = default;

std::size_t HttpTransport::RaiseOpenFileLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) {
        return 0;
    }
    if (limit.rlim_cur < limit.rlim_max) {
        rlimit raised = limit;
        raised.rlim_cur = limit.rlim_max;
        if (setrlimit(RLIMIT_NOFILE, &raised) == 0) {
            limit = raised;
        }
    }
    return static_cast<std::size_t>(limit.rlim_cur);
}

int HttpTransport::Bind(const std::string& host, int port, std::string& error) {
    auto fail = [&](const error_code& ec) {
        error = "cannot listen on " + host + " port " + std::to_string(port) + ": " + ec.message();
        error_code ignored;
        acceptor_.close(ignored);
        return -1;
    };
    error_code ec;
    tcp::resolver resolver(*contexts_.front());
    auto found = resolver.resolve(host, std::to_string(port),
                                  tcp::resolver::passive | tcp::resolver::numeric_service, ec);
    if (ec) {
        return fail(ec);
    }
    tcp::endpoint endpoint = found.begin()->endpoint();
    // SO_REUSEADDR only: a restart right after a crash binds past the old connections in TIME_WAIT,
    // yet a second server on a port in use still fails.
    if (acceptor_.open(endpoint.protocol(), ec) ||
        acceptor_.set_option(tcp::acceptor::reuse_address(true), ec) || acceptor_.bind(endpoint, ec) ||
        acceptor_.listen(tcp::acceptor::max_listen_connections, ec)) {
        return fail(ec);
    }
    tcp::endpoint bound = acceptor_.local_endpoint(ec);
    if (ec) {
        return fail(ec);
    }
    Accept();
    return bound.port();
}

void HttpTransport::Serve() {
    std::vector<std::thread> pool;
    for (std::size_t i = 1; i < contexts_.size(); ++i) {
        pool.emplace_back([context = contexts_[i].get()] { context->run(); });
    }
    contexts_.front()->run();
    for (std::thread& t : pool) {
        t.join();
    }
}

void HttpTransport::Stop() {
    for (auto& context : contexts_) {
        context->stop();
    }
}

void HttpTransport::Accept() {
    net::io_context& owner = *contexts_[next_];
    next_ = (next_ + 1) % contexts_.size();
    acceptor_.async_accept(owner, [this](error_code ec, tcp::socket socket) {
        if (ec == net::error::operation_aborted) {
            return;
        }
        if (ec == net::error::no_descriptors || ec == boost::system::errc::too_many_files_open_in_system) {
            reporter_.Hit(LimitReporter::Limit::OpenFiles);
            acceptPause_.expires_after(kAcceptPause);
            acceptPause_.async_wait([this](error_code waited) {
                if (!waited) {
                    Accept();
                }
            });
            return;
        }
        if (!ec) {
            if (open_.load(std::memory_order_relaxed) >= limits_.maxConnections) {
                // Closing at once keeps the open connections served; waiting would stall them all.
                reporter_.Hit(LimitReporter::Limit::Connections);
                error_code ignored;
                socket.close(ignored);
            } else {
                error_code ignored;
                socket.set_option(tcp::no_delay(true), ignored);
                open_.fetch_add(1, std::memory_order_relaxed);
                std::make_shared<HttpConnection>(std::move(socket), *this)->Start();
            }
        }
        Accept();
    });
}

} // namespace paver::server
