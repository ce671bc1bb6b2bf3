/// @file HttpResponse.h A reply: a status and a JSON body, with any extra headers.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace paver::server {

struct HttpResponse {
    int status = 200;
    std::string body; ///< JSON text
    std::vector<std::pair<std::string, std::string>> headers;
};

} // namespace paver::server
