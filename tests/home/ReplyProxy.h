/// @file ReplyProxy.h A loopback proxy in front of the real server that can hold a path's replies
/// back and rewrite what passes, to play a slow or hostile network.
#pragma once

#include "TestHttpServer.h"

#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>

class ReplyProxy {
public:
    using Rewrite = std::function<std::string(std::string)>;

    /// Forwards every POST under /api to the server on this loopback port; call Start() after.
    explicit ReplyProxy(int serverPort);
    /// Lets every held reply go, so that no handler outlives the proxy.
    ~ReplyProxy();
    ReplyProxy(const ReplyProxy&) = delete;
    ReplyProxy& operator=(const ReplyProxy&) = delete;

    void Start();
    /// "http://127.0.0.1:port", the base address the game is pointed at.
    std::string BaseUrl() const;

    /// From now on replies to this path, once the server has answered, wait until Release().
    void Hold(const std::string& apiPath);
    void Release(const std::string& apiPath);
    /// Replies to this path that the server gave and the proxy still holds.
    int Held(const std::string& apiPath) const;
    /// Replies to this path handed back to the game so far.
    int Delivered(const std::string& apiPath) const;

    /// Changes the form body sent to the server, or the reply body handed back, for this path.
    void RewriteRequest(const std::string& apiPath, Rewrite rewrite);
    void RewriteReply(const std::string& apiPath, Rewrite rewrite);

private:
    int serverPort_;
    mutable std::mutex mutex_;
    std::condition_variable released_;
    std::map<std::string, bool> holding_;
    std::map<std::string, int> held_;
    std::map<std::string, int> delivered_;
    std::map<std::string, Rewrite> requestRewrites_;
    std::map<std::string, Rewrite> replyRewrites_;
    TestHttpServer server_; ///< last: its handlers stop before the state they use goes
};
