/// @file FakeBackend.h A loopback stand-in for the backend: records every form it is sent and
/// answers each path with a reply the test chooses.
#pragma once

#include "TestHttpServer.h"
#include "tests/support/ClosedPort.h"

#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

class FakeBackend {
public:
    using Form = std::vector<std::pair<std::string, std::string>>;
    struct Reply {
        int status = 200;
        std::string body;
        std::string type = "application/json";
    };

    /// Answers every path under /api with an empty 200 until told otherwise; call Start() after.
    FakeBackend();
    void Answer(const std::string& apiPath, Reply reply);
    void Start();

    /// "http://127.0.0.1:port", the base address the game is pointed at.
    std::string BaseUrl() const;
    /// Every request so far as (path under /api, form fields in the order sent).
    std::vector<std::pair<std::string, Form>> Requests() const;
    int Count(const std::string& apiPath) const;
    /// The form of the last request to this path; empty when there was none.
    Form LastForm(const std::string& apiPath) const;

    static Form DecodeForm(const std::string& body);

private:
    TestHttpServer server_;
    mutable std::mutex mutex_;
    std::map<std::string, Reply> replies_;
    std::vector<std::pair<std::string, Form>> requests_;
};
