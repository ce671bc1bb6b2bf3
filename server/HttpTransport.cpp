#include "server/HttpTransport.h"

#include "server/HttpConnection.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <sys/resource.h>
#include <thread>
#include <vector>

namespace paver::server {

namespace net = boost::asio;
using boost::system::error_code;
using net::ip::tcp;

namespace {

// At the connection cap or out of descriptors, accept again after this, or sooner when a
// connection closes; other accept errors wait as long, so none of them spins.
constexpr auto kAcceptPause = std::chrono::milliseconds(100);

std::vector<std::unique_ptr<net::io_context>> Contexts(int threads) {
    std::vector<std::unique_ptr<net::io_context>> contexts;
    for (int i = 0; i < std::max(1, threads); ++i) {
        // One thread runs each. The hint does not make the context skip its locking, which it
        // needs: the writer posts replies into it from its own thread.
        contexts.push_back(std::make_unique<net::io_context>(1));
    }
    return contexts;
}

/// Errors that mean the process or the system has no room for another socket just now.
bool OutOfResources(const error_code& ec) {
    using boost::system::errc::errc_t;
    return ec == errc_t::too_many_files_open || ec == errc_t::too_many_files_open_in_system ||
           ec == errc_t::no_buffer_space || ec == errc_t::not_enough_memory;
}

/// A handler that throws must not end the thread, and with it the server.
void Run(net::io_context& context) {
    for (;;) {
        try {
            context.run();
            return;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "paver-server: I/O thread went on after an uncaught error: %s\n", e.what());
        } catch (...) {
            std::fprintf(stderr, "paver-server: I/O thread went on after an uncaught error\n");
        }
    }
}

} // namespace

HttpTransport::HttpTransport(int threads, HttpLimits limits, Handler handler, ErrorBody errorBody)
    : limits_(limits), handler_(std::move(handler)), errorBody_(std::move(errorBody)), reporter_(limits_),
      contexts_(Contexts(threads)), acceptor_(*contexts_.front()), acceptPause_(*contexts_.front()),
      hardStop_(*contexts_.front()) {
    // A context with no connection yet must not return from run().
    for (auto& context : contexts_) {
        busy_.push_back(net::make_work_guard(*context));
    }
}

HttpTransport::~HttpTransport() {
    // Connections destroyed with the contexts below must not post into them on the way.
    stopping_ = true;
    drained_ = true;
}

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
        pool.emplace_back([context = contexts_[i].get()] { Run(*context); });
    }
    Run(*contexts_.front());
    for (std::thread& t : pool) {
        t.join();
    }
}

void HttpTransport::Stop() {
    if (stopping_.exchange(true)) {
        return;
    }
    net::post(*contexts_.front(), [this] { StopOnListener(); });
}

void HttpTransport::StopOnListener() {
    error_code ignored;
    acceptor_.close(ignored);
    acceptPause_.cancel();
    hardStop_.expires_after(kStopGrace);
    hardStop_.async_wait([this](error_code ec) {
        if (ec) {
            return;
        }
        std::fprintf(stderr, "paver-server: %zu connections still open %lld s after the stop, dropped\n",
                     open_.load(), static_cast<long long>(kStopGrace.count()));
        for (auto& context : contexts_) {
            context->stop();
        }
    });
    // Accepting runs on this context too, so the list is complete from here on.
    std::vector<std::shared_ptr<HttpConnection>> open;
    {
        std::lock_guard lock(connectionsMutex_);
        for (auto& [raw, weak] : connections_) {
            if (std::shared_ptr<HttpConnection> connection = weak.lock()) {
                open.push_back(std::move(connection));
            }
        }
    }
    for (auto& connection : open) {
        connection->Stop();
    }
    open.clear();
    stopReachedListener_ = true;
    if (open_.load() == 0) {
        Drained();
    }
}

void HttpTransport::Drained() {
    if (drained_.exchange(true)) {
        return;
    }
    busy_.clear();
    net::post(*contexts_.front(), [this] { hardStop_.cancel(); });
}

void HttpTransport::ConnectionClosed(HttpConnection* connection) {
    {
        std::lock_guard lock(connectionsMutex_);
        connections_.erase(connection);
    }
    std::size_t left = open_.fetch_sub(1) - 1;
    if (stopping_) {
        if (left == 0 && stopReachedListener_) {
            Drained();
        }
    } else if (paused_) {
        net::post(*contexts_.front(), [this] { ResumeAccepting(); });
    }
}

void HttpTransport::PauseAccepting() {
    paused_ = true;
    acceptPause_.expires_after(kAcceptPause);
    acceptPause_.async_wait([this](error_code ec) {
        if (!ec) {
            ResumeAccepting();
        }
    });
}

void HttpTransport::ResumeAccepting() {
    if (stopping_ || !paused_.exchange(false)) {
        return;
    }
    acceptPause_.cancel();
    Accept();
}

void HttpTransport::Accept() {
    if (open_.load() >= limits_.maxConnections) {
        // New clients wait in the backlog until a connection closes; accepting and closing them
        // would only send them back to retry at once.
        reporter_.Hit(LimitReporter::Limit::Connections);
        PauseAccepting();
        return;
    }
    net::io_context& owner = *contexts_[next_];
    next_ = (next_ + 1) % contexts_.size();
    acceptor_.async_accept(owner, [this](error_code ec, tcp::socket socket) {
        if (ec == net::error::operation_aborted || stopping_) {
            return; // a socket taken in after the stop closes here
        }
        if (ec == net::error::connection_aborted) {
            Accept(); // that client left before it was taken in; the next one may be waiting
            return;
        }
        if (OutOfResources(ec)) {
            reporter_.Hit(LimitReporter::Limit::OpenFiles);
            PauseAccepting();
            return;
        }
        if (ec) {
            std::fprintf(stderr, "paver-server: accept failed: %s; trying again shortly\n",
                         ec.message().c_str());
            PauseAccepting();
            return;
        }
        error_code ignored;
        socket.set_option(tcp::no_delay(true), ignored);
        try {
            auto connection = std::make_shared<HttpConnection>(std::move(socket), *this);
            open_.fetch_add(1); // the connection's destructor takes it back
            {
                std::lock_guard lock(connectionsMutex_);
                connections_.emplace(connection.get(), connection);
            }
            connection->Start();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "paver-server: cannot take in a connection: %s\n", e.what());
        }
        Accept();
    });
}

} // namespace paver::server
