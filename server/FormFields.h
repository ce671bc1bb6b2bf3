/// @file FormFields.h A URL-encoded form body, decoded and checked.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace paver::server {

/// Fields of an application/x-www-form-urlencoded body in the order they came.
class FormFields {
public:
    /// Decodes body. Fails (returns none, with the reason in error) on a broken percent escape,
    /// a value that is not UTF-8, or a name sent twice, since a second value would be ambiguous.
    static std::optional<FormFields> Parse(std::string_view body, std::string& error);

    const std::string* Find(std::string_view name) const;
    const std::vector<std::pair<std::string, std::string>>& All() const { return fields_; }

    /// Strict decimal from 0 to INT32_MAX: 1 to 10 digits, no sign, nothing else.
    static std::optional<std::int32_t> ParseCount(std::string_view text);
    static bool IsUtf8(std::string_view text);

private:
    std::vector<std::pair<std::string, std::string>> fields_;
};

} // namespace paver::server
