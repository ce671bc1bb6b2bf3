/// @file ApiClient.h Form POSTs to a running paver-server, with the reply read as JSON.
#pragma once

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <string>
#include <utility>
#include <vector>

using Fields = std::vector<std::pair<std::string, std::string>>;

struct ApiReply {
    int status = 0;      ///< 0 when no reply came
    std::string raw;     ///< the body as sent
    nlohmann::json json; ///< the body parsed; discarded when it is not JSON
    bool isJson = false;
};

class ApiClient {
public:
    explicit ApiClient(int port);

    /// The fields URL-encoded in order, as the game sends them.
    ApiReply Post(const std::string& path, const Fields& fields);
    ApiReply PostRaw(const std::string& path, const std::string& body,
                     const std::string& contentType = "application/x-www-form-urlencoded");
    ApiReply Get(const std::string& path);

    ApiReply Register(const std::string& mobileId, const std::string& deviceName = "Pixel 8",
                      const std::string& osVersion = "Android 14");
    /// An upload with every progress field; override lets a test change or drop some.
    ApiReply Upload(const std::string& email, const Fields& override = {});
    ApiReply Gameplay(const std::string& mobileId);

    static std::string Encode(const Fields& fields);
    /// The upload's fields in the game's order, with these values.
    static Fields UploadFields(const std::string& email, const Fields& override);

private:
    static ApiReply Read(const httplib::Result& result);

    httplib::Client client_;
};
