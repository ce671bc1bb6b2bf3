/// @file HttpApiUri.h The backend's base addresses.
#pragma once

#include <string>
#include <string_view>

namespace CorvelClient {

/// Static text fields, set before their first use. Only apiUrl is read, by the game's requests.
class HttpApiUri {
public:
    /// The live server until a real one exists: a reserved example domain that never resolves.
    static constexpr const char* kLiveBaseUrl = "https://api.paver.example";
    static constexpr const char* kStagingBaseUrl = "https://staging.api.paver.example";
    /// The environment setting that replaces the live base address (like the game's --api-url).
    static constexpr const char* kEnvironmentVariable = "PAVER_API_URL";

    static std::string testUrl;
    static std::string stgUrl;
    static std::string liveUrl; ///< the live base address, or PAVER_API_URL when that is set
    static std::string apiUrl;  ///< liveUrl followed by "/api"

    /// PAVER_API_URL (without a trailing slash) when it is set and not empty, else kLiveBaseUrl.
    static std::string InitialBaseUrl();

    /// Points the game at another server, e.g. "http://127.0.0.1:8765" for a local paver-server.
    /// A trailing slash is dropped; apiUrl follows.
    static void SetBaseUrl(std::string_view base);
};

} // namespace CorvelClient
