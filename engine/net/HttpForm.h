/// @file HttpForm.h The fields of a form POST, in the order they were added.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace eng {

class HttpForm {
public:
    /// Adds a field; the value is UTF-8 text. A name may repeat, and order is kept.
    void AddField(std::string name, std::string value);

    const std::vector<std::pair<std::string, std::string>>& Fields() const { return fields_; }
    /// The body as application/x-www-form-urlencoded: bytes outside A-Z a-z 0-9 - . _ * are
    /// percent-encoded, spaces become '+'.
    std::string Encode() const;

private:
    std::vector<std::pair<std::string, std::string>> fields_;
};

} // namespace eng
