/*
 * Serves raw replies on a loopback socket from one background thread. The constructor binds and
 * listens before it starts that thread, so a client may connect as soon as construction ends. Only
 * the loop touches the connection list while it runs, so the list needs no lock; the destructor
 * sets the atomic stop flag and joins before it closes the sockets.
 */
#include "RawTcpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

RawTcpServer::RawTcpServer(std::string reply) : reply_(std::move(reply)) {
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port; getsockname below reads back which one.
    address.sin_port = 0;
    if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener_, 16) != 0) {
        // Leaves port_ at -1 and no thread running, which is why the destructor tests joinable().
        return;
    }
    socklen_t length = sizeof address;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Loop(); });
}

RawTcpServer::~RawTcpServer() {
    stopping_ = true;
    if (thread_.joinable()) {
        thread_.join();
    }
    for (int c : connections_) {
        if (c >= 0) {
            close(c);
        }
    }
    close(listener_);
}

void RawTcpServer::Loop() {
    // Runs parallel to connections_: both grow together, and closed entries stay in place so
    // indexes keep matching.
    std::vector<bool> answered;
    while (!stopping_) {
        std::vector<pollfd> fds{{listener_, POLLIN, 0}};
        for (int c : connections_) {
            fds.push_back({c, POLLIN, 0});
        }
        // The 20 ms timeout bounds how long the destructor waits for the loop to see stopping_.
        if (poll(fds.data(), fds.size(), 20) <= 0) {
            continue;
        }
        if (fds[0].revents & POLLIN) {
            int c = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (c >= 0) {
                connections_.push_back(c);
                answered.push_back(false);
            }
        }
        // Slot 0 is the listener, so fds[i] belongs to connections_[i - 1]. A connection accepted
        // just above is not in fds yet and gets its turn in the next round.
        for (size_t i = 1; i < fds.size(); ++i) {
            if (!(fds[i].revents & POLLIN)) {
                continue;
            }
            char buffer[4096];
            ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n <= 0) {
                close(connections_[i - 1]);
                connections_[i - 1] = -1; // poll skips it from now on
                continue;
            }
            if (!answered[i - 1] && !reply_.empty()) {
                answered[i - 1] = true;
                (void)!write(fds[i].fd, reply_.data(), reply_.size());
            }
        }
    }
}
