/// @file HttpRequest.h A request as the handler sees it, read whole and within the limits.
#pragma once

#include <string>

namespace paver::server {

struct HttpRequest {
    std::string method;
    std::string path; ///< the target without its query
    std::string contentType;
    std::string body;
};

} // namespace paver::server
