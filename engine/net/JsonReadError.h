/// @file JsonReadError.h The failure of reading a body into a JSON record.
#pragma once

#include <stdexcept>
#include <string>

namespace eng {

/// Raised for a body that is not JSON, or a value that does not fit its property's type.
class JsonReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace eng
