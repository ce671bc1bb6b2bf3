/// @file TestHttpServer.h A cpp-httplib server on a free loopback port, for replies a test chooses.
#pragma once

#include <httplib.h>

#include <string>
#include <thread>

class TestHttpServer {
public:
    TestHttpServer();
    /// Stops serving and waits for the server thread.
    ~TestHttpServer();
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    /// Add routes here, then Start().
    httplib::Server& routes() { return server_; }
    void Start();

    int Port() const { return port_; }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    httplib::Server server_;
    int port_ = -1;
    std::thread thread_;
};
