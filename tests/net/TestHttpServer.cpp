#include "TestHttpServer.h"

TestHttpServer::TestHttpServer() {
    port_ = server_.bind_to_any_port("127.0.0.1");
}

TestHttpServer::~TestHttpServer() {
    server_.stop();
    if (thread_.joinable()) {
        thread_.join();
    }
}

void TestHttpServer::Start() {
    // Already bound, so a request made before the thread runs waits in the listen queue.
    thread_ = std::thread([this] { server_.listen_after_bind(); });
}
