/// @file RawClient.h A bare TCP connection to the server, for requests no proper client would send.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

struct RawReply {
    int status = 0;
    std::string head;
    std::string body;
};

class RawClient {
public:
    /// Connects to 127.0.0.1:port; check Connected().
    explicit RawClient(int port);
    ~RawClient();
    RawClient(RawClient&& other) noexcept;
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    bool Connected() const { return fd_ >= 0; }
    /// Sends all of bytes; false when the server has stopped taking them.
    bool Send(std::string_view bytes);
    /// One response (head and Content-Length body) within timeout, or none. A reply to HEAD is
    /// headOnly: its Content-Length announces a body that does not follow.
    std::optional<RawReply> ReadReply(std::chrono::milliseconds timeout, bool headOnly = false);
    /// Everything the server sends until it closes; none when it is still open after timeout.
    std::optional<std::string> ReadUntilClosed(std::chrono::milliseconds timeout);
    /// True when the server has closed its side, without waiting.
    bool ClosedByServer();

private:
    /// Appends what arrives before deadline; false once the server has closed.
    bool Fill(std::chrono::steady_clock::time_point deadline);
    /// A whole response from what has been read, if there is one.
    std::optional<RawReply> TakeReply(bool headOnly);

    int fd_ = -1;
    std::string pending_; ///< read but not yet handed out
};
