#include "server/HttpTransport.h"

#include <cerrno>
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

namespace paver::server {

namespace {
// The library listens with a backlog of 5; a burst of connections beyond that waits for SYN retries.
constexpr int kListenBacklog = 1024;
/// The library binds with SO_REUSEPORT, which lets a second server share a port in use (and split
/// its traffic) instead of failing. A plain bind first tells whether someone listens there already;
/// SO_REUSEADDR keeps connections of an earlier run in TIME_WAIT from counting.
bool PortTaken(const std::string& host, int port) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0 || !found) {
        return false; // let the library report the bad address
    }
    bool taken = false;
    int probe = socket(found->ai_family, found->ai_socktype | SOCK_CLOEXEC, found->ai_protocol);
    if (probe >= 0) {
        int yes = 1;
        setsockopt(probe, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        taken = bind(probe, found->ai_addr, found->ai_addrlen) != 0 && errno == EADDRINUSE;
        close(probe);
    }
    freeaddrinfo(found);
    return taken;
}

} // namespace

HttpTransport::HttpTransport(int workerThreads) {
    // Each kept-alive connection occupies a worker for its whole life, so the pool bounds the
    // number of clients served at once.
    new_task_queue = [workerThreads] { return new httplib::ThreadPool(static_cast<size_t>(workerThreads)); };
    set_tcp_nodelay(true);
    set_keep_alive_max_count(100000);
    set_keep_alive_timeout(5);
    set_read_timeout(10);
    set_write_timeout(10);
}

int HttpTransport::Bind(const std::string& host, int port) {
    if (port != 0 && PortTaken(host, port)) {
        return -1;
    }
    int bound = -1;
    if (port == 0) {
        bound = bind_to_any_port(host);
    } else if (bind_to_port(host, port)) {
        bound = port;
    }
    if (bound > 0) {
        ::listen(svr_sock_, kListenBacklog);
    }
    return bound;
}

} // namespace paver::server
