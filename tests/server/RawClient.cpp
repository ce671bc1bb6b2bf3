/*
 * Speaks raw bytes to a server on loopback and cuts the answers into replies. Fill() waits for
 * input and appends one read to pending_, and TakeReply() removes one complete response from its
 * front. ReadReply() alternates the two until a reply, a close or the deadline, while
 * ReadUntilClosed() only fills and then hands over all that is left.
 */
#include "RawClient.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdlib>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>

RawClient::RawClient(int port) {
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0) {
        return;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int yes = 1;
    // Small sends go out at once instead of waiting for earlier data to be acknowledged.
    setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    if (connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd_);
        fd_ = -1;
    }
}

RawClient::~RawClient() {
    if (fd_ >= 0) {
        close(fd_);
    }
}

// The source gives up its descriptor, so only one destructor closes it.
RawClient::RawClient(RawClient&& other) noexcept : fd_(other.fd_), pending_(std::move(other.pending_)) {
    other.fd_ = -1;
}

bool RawClient::Send(std::string_view bytes) {
    while (!bytes.empty()) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a SIGPIPE
        // that would end the test process. send() may take only part of the bytes, hence the loop.
        ssize_t n = send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// True means only "not closed": a timeout or an interrupted wait also returns true with nothing
// added, so callers check the deadline themselves.
bool RawClient::Fill(std::chrono::steady_clock::time_point deadline) {
    auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd p{fd_, POLLIN, 0};
    if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0) {
        return true;
    }
    char buffer[16384];
    ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
    if (n <= 0) {
        return !(n == 0 || (errno != EINTR && errno != EAGAIN));
    }
    pending_.append(buffer, static_cast<size_t>(n));
    return true;
}

std::optional<RawReply> RawClient::TakeReply(bool headOnly) {
    size_t end = pending_.find("\r\n\r\n");
    if (end == std::string::npos) {
        return std::nullopt;
    }
    RawReply reply;
    // Keeps the line break of the last header and drops the blank line.
    reply.head = pending_.substr(0, end + 2);
    size_t space = reply.head.find(' ');
    reply.status = space == std::string::npos ? 0 : std::atoi(reply.head.c_str() + space + 1);
    size_t length = 0;
    if (size_t at = reply.head.find("Content-Length: "); at != std::string::npos && !headOnly) {
        // 16 is the length of "Content-Length: "; stoul stops at the line break after the digits.
        length = std::stoul(reply.head.substr(at + 16));
    }
    // With the blank line found at 40 and a length of 2, 46 bytes are needed. Until then nothing
    // is removed, and bytes past them stay for the next reply.
    if (pending_.size() < end + 4 + length) {
        return std::nullopt;
    }
    reply.body = pending_.substr(end + 4, length);
    pending_.erase(0, end + 4 + length);
    return reply;
}

std::optional<RawReply> RawClient::ReadReply(std::chrono::milliseconds timeout, bool headOnly) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (std::optional<RawReply> reply = TakeReply(headOnly)) {
            return reply;
        }
        if (std::chrono::steady_clock::now() >= deadline || !Fill(deadline)) {
            return TakeReply(headOnly);
        }
    }
}

std::optional<std::string> RawClient::ReadUntilClosed(std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        if (!Fill(deadline)) {
            return std::exchange(pending_, {});
        }
    }
    return std::nullopt;
}

// Peeking leaves the byte for a later read. Unread data counts as open, even if a close follows
// it.
bool RawClient::ClosedByServer() {
    pollfd p{fd_, POLLIN, 0};
    if (poll(&p, 1, 0) <= 0) {
        return false;
    }
    char byte;
    ssize_t n = recv(fd_, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    return n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR);
}
