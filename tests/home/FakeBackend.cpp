/*
 * Answers POST requests under /api from a table of replies set by the test, and logs each one as a
 * path with its decoded form. The route handler and the test's calls share that table and the log
 * under one mutex, so a reply can be swapped while the server runs. Queries work on a copy of the
 * log.
 */
#include "FakeBackend.h"

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

std::string Unescape(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '+') {
            out += ' ';
        } else if (s[i] == '%' && i + 2 < s.size() && HexValue(s[i + 1]) >= 0 && HexValue(s[i + 2]) >= 0) {
            // "%2B" becomes 2 * 16 + 11 = 43, a plus sign. An escape that is cut short or not
            // hexadecimal falls through and is kept literally.
            out += static_cast<char>(HexValue(s[i + 1]) * 16 + HexValue(s[i + 2]));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

} // namespace

FakeBackend::FakeBackend() {
    server_.routes().Post(R"(/api/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
        // Appended rather than "/" + ...: GCC 12's -Wrestrict misfires on that form in Release.
        std::string path = "/";
        // The capture leaves out the prefix: /api/user/create/guest is logged and looked up as
        // /user/create/guest, the form Answer() expects.
        path += req.matches[1].str();
        Reply reply;
        {
            // Held just long enough to log the request and copy its reply; the response is then
            // filled from the copy.
            std::lock_guard<std::mutex> lock(mutex_);
            requests_.emplace_back(path, DecodeForm(req.body));
            if (auto it = replies_.find(path); it != replies_.end()) {
                reply = it->second;
            }
        }
        res.status = reply.status;
        res.set_content(reply.body, reply.type);
    });
}

void FakeBackend::Answer(const std::string& apiPath, Reply reply) {
    std::lock_guard<std::mutex> lock(mutex_);
    replies_[apiPath] = std::move(reply);
}

void FakeBackend::Start() {
    server_.Start();
}

std::string FakeBackend::BaseUrl() const {
    return server_.Url("");
}

std::vector<std::pair<std::string, FakeBackend::Form>> FakeBackend::Requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

int FakeBackend::Count(const std::string& apiPath) const {
    int n = 0;
    for (const auto& [path, form] : Requests()) {
        n += path == apiPath ? 1 : 0;
    }
    return n;
}

FakeBackend::Form FakeBackend::LastForm(const std::string& apiPath) const {
    Form last;
    for (const auto& [path, form] : Requests()) {
        if (path == apiPath) {
            last = form;
        }
    }
    return last;
}

FakeBackend::Form FakeBackend::DecodeForm(const std::string& body) {
    Form form;
    std::size_t start = 0;
    while (start < body.size()) {
        std::size_t end = body.find('&', start);
        if (end == std::string::npos) {
            end = body.size();
        }
        const std::string pair = body.substr(start, end - start);
        const std::size_t eq = pair.find('=');
        // Split before unescaping, so an encoded & or = stays inside its field. "a=1&b" gives (a,
        // 1) and (b, empty).
        form.emplace_back(Unescape(pair.substr(0, eq)),
                          eq == std::string::npos ? "" : Unescape(pair.substr(eq + 1)));
        start = end + 1;
    }
    return form;
}
