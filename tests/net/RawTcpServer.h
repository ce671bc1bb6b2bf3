/// @file RawTcpServer.h A loopback listener that answers with fixed bytes, or not at all.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

/// For replies no HTTP library would send: a server that never answers, or one that sends a
/// status line and headers and then stalls mid-body. Connections stay open until destruction.
class RawTcpServer {
public:
    /// reply: the bytes written to each connection once something has been received.
    explicit RawTcpServer(std::string reply = {});
    ~RawTcpServer();
    RawTcpServer(const RawTcpServer&) = delete;
    RawTcpServer& operator=(const RawTcpServer&) = delete;

    int Port() const { return port_; }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    void Loop();

    std::string reply_;
    int listener_ = -1;
    int port_ = -1;
    std::atomic<bool> stopping_{false};
    std::vector<int> connections_;
    std::thread thread_;
};
