/// @file SqliteError.h The exception a failed SQLite call raises.
#pragma once

#include <stdexcept>
#include <string>

namespace paver::server {

class SqliteError : public std::runtime_error {
public:
    SqliteError(int code, const std::string& message)
        : std::runtime_error("sqlite error " + std::to_string(code) + ": " + message), code_(code) {}

    int Code() const { return code_; }

private:
    int code_; ///< SQLite's result code
};

} // namespace paver::server
