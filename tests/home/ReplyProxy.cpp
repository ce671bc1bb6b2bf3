#include "ReplyProxy.h"

ReplyProxy::ReplyProxy(int serverPort) : serverPort_(serverPort) {
    server_.routes().Post(R"(/api/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
        // Appended rather than "/" + ...: GCC 12's -Wrestrict misfires on that form in Release.
        std::string path = "/";
        path += req.matches[1].str();
        std::string body = req.body;
        Rewrite replyRewrite;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (auto it = requestRewrites_.find(path); it != requestRewrites_.end()) {
                body = it->second(std::move(body));
            }
            if (auto it = replyRewrites_.find(path); it != replyRewrites_.end()) {
                replyRewrite = it->second;
            }
        }
        httplib::Client client("127.0.0.1", serverPort_);
        const httplib::Result answer = client.Post(req.path, body, req.get_header_value("Content-Type"));
        if (!answer) {
            res.status = 502;
            return;
        }
        std::string replyBody = replyRewrite ? replyRewrite(answer->body) : answer->body;
        std::unique_lock<std::mutex> lock(mutex_);
        if (holding_[path]) {
            ++held_[path];
            released_.wait(lock, [&] { return !holding_[path]; });
            --held_[path];
        }
        ++delivered_[path];
        res.status = answer->status;
        res.set_content(replyBody, answer->get_header_value("Content-Type"));
    });
}

ReplyProxy::~ReplyProxy() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto& [path, holding] : holding_) {
            holding = false;
        }
    }
    released_.notify_all();
}

void ReplyProxy::Start() {
    server_.Start();
}

std::string ReplyProxy::BaseUrl() const {
    return server_.Url("");
}

void ReplyProxy::Hold(const std::string& apiPath) {
    std::lock_guard<std::mutex> lock(mutex_);
    holding_[apiPath] = true;
}

void ReplyProxy::Release(const std::string& apiPath) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        holding_[apiPath] = false;
    }
    released_.notify_all();
}

int ReplyProxy::Held(const std::string& apiPath) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = held_.find(apiPath);
    return it == held_.end() ? 0 : it->second;
}

int ReplyProxy::Delivered(const std::string& apiPath) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = delivered_.find(apiPath);
    return it == delivered_.end() ? 0 : it->second;
}

void ReplyProxy::RewriteRequest(const std::string& apiPath, Rewrite rewrite) {
    std::lock_guard<std::mutex> lock(mutex_);
    requestRewrites_[apiPath] = std::move(rewrite);
}

void ReplyProxy::RewriteReply(const std::string& apiPath, Rewrite rewrite) {
    std::lock_guard<std::mutex> lock(mutex_);
    replyRewrites_[apiPath] = std::move(rewrite);
}
