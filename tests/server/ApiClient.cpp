/*
 * Sends requests to a server on this machine and turns each answer into an ApiReply. The named
 * calls build their form fields and go through Post, which encodes them, then PostRaw; Get skips
 * the encoding. Both ways end in Read, so a failed connection and a body that is not JSON come
 * back as values, not exceptions.
 */
#include "ApiClient.h"

namespace {

// Works on bytes, so a UTF-8 character becomes several escapes. A space becomes %20, not a plus
// sign. The unsigned type keeps bytes above 127 from giving a negative index into kHex.
std::string PercentEncode(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

} // namespace

ApiClient::ApiClient(int port) : client_("127.0.0.1", port) {
    client_.set_connection_timeout(5);
    client_.set_read_timeout(10);
    client_.set_keep_alive(true);
    client_.set_tcp_nodelay(true);
}

std::string ApiClient::Encode(const Fields& fields) {
    std::string body;
    for (const auto& [name, value] : fields) {
        // The body is empty only before the first field, since each field adds at least "=". For
        // example, a=1 and b="x y" give "a=1&b=x%20y".
        if (!body.empty()) {
            body += '&';
        }
        body += PercentEncode(name) + "=" + PercentEncode(value);
    }
    return body;
}

ApiReply ApiClient::Read(const httplib::Result& result) {
    ApiReply reply;
    if (!result) {
        return reply;
    }
    reply.status = result->status;
    reply.raw = result->body;
    // The false turns parse exceptions off: bad input gives a discarded value, which isJson then
    // reports.
    reply.json = nlohmann::json::parse(reply.raw, nullptr, false);
    reply.isJson = !reply.json.is_discarded();
    return reply;
}

ApiReply ApiClient::Post(const std::string& path, const Fields& fields) {
    return PostRaw(path, Encode(fields));
}

ApiReply ApiClient::PostRaw(const std::string& path, const std::string& body,
                            const std::string& contentType) {
    return Read(client_.Post(path.c_str(), body, contentType.c_str()));
}

ApiReply ApiClient::Get(const std::string& path) {
    return Read(client_.Get(path.c_str()));
}

ApiReply ApiClient::Register(const std::string& mobileId, const std::string& deviceName,
                             const std::string& osVersion) {
    return Post("/api/user/create/guest", {{"mobile_id", mobileId},
                                           {"device_name", deviceName},
                                           {"os_version", osVersion},
                                           {"os_system", "android"}});
}

Fields ApiClient::UploadFields(const std::string& email, const Fields& override) {
    Fields fields{{"emailId", email},       {"scores", "0"},          {"levels", "1"},
                  {"coins", "0"},           {"lives", "0"},           {"shuffle_tokens", "0"},
                  {"slowdown_tokens", "0"}, {"unlimited_lives", "0"}, {"car_data", "0"},
                  {"world_data", "0"}};
    // An override replaces the value in place and keeps the order: {"coins", "5"} changes only
    // that "0". A name that is not in the list adds nothing.
    for (const auto& [name, value] : override) {
        for (auto& field : fields) {
            if (field.first == name) {
                field.second = value;
            }
        }
    }
    return fields;
}

ApiReply ApiClient::Upload(const std::string& email, const Fields& override) {
    return Post("/api/save/user/data", UploadFields(email, override));
}

ApiReply ApiClient::Gameplay(const std::string& mobileId) {
    return Post("/api/new/gameplay", {{"emailId", mobileId}});
}
