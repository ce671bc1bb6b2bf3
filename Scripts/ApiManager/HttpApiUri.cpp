/*
 * Builds the base addresses during static initialisation, the live one from the environment if
 * given there, and lets SetBaseUrl replace it at run time.
 */
#include "Scripts/ApiManager/HttpApiUri.h"

#include <cstdlib>

namespace CorvelClient {

namespace {

std::string WithoutTrailingSlash(std::string_view base) {
    // Drops every slash at the end, so "host//" becomes "host" and appending "/api" gives
    // "host/api".
    while (!base.empty() && base.back() == '/') {
        base.remove_suffix(1);
    }
    return std::string(base);
}

} // namespace

// Defined in this order in one file, so apiUrl is built after liveUrl.
std::string HttpApiUri::testUrl;
std::string HttpApiUri::stgUrl = HttpApiUri::kStagingBaseUrl;
std::string HttpApiUri::liveUrl = HttpApiUri::InitialBaseUrl();
std::string HttpApiUri::apiUrl = HttpApiUri::liveUrl + "/api";

std::string HttpApiUri::InitialBaseUrl() {
    const char* fromEnvironment = std::getenv(kEnvironmentVariable);
    if (fromEnvironment && *fromEnvironment) {
        return WithoutTrailingSlash(fromEnvironment);
    }
    return kLiveBaseUrl;
}

void HttpApiUri::SetBaseUrl(std::string_view base) {
    liveUrl = WithoutTrailingSlash(base);
    // apiUrl is a separate string, so it must be rebuilt here.
    apiUrl = liveUrl + "/api";
}

} // namespace CorvelClient
