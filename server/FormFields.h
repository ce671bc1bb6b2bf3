/// @file FormFields.h A URL-encoded form body, decoded and checked.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace paver::server {

/// Fields of an application/x-www-form-urlencoded body, decoded, looked up by name.
class FormFields {
public:
    /// Decodes body. Fails (returns none, with the reason in error) on a broken percent escape,
    /// a value that is not UTF-8, or a name sent twice, since a second value would be ambiguous.
    static std::optional<FormFields> Parse(std::string_view body, std::string& error);

    /// The field's value; valid while this form lives.
    std::optional<std::string_view> Find(std::string_view name) const;

    /// Strict decimal from 0 to INT32_MAX: 1 to 10 digits, no sign, nothing else.
    static std::optional<std::int32_t> ParseCount(std::string_view text);
    static bool IsUtf8(std::string_view text);

private:
    /// Where a field's decoded name and value lie in text_.
    struct Field {
        std::uint32_t nameAt = 0;
        std::uint32_t nameSize = 0;
        std::uint32_t valueAt = 0;
        std::uint32_t valueSize = 0;
    };

    std::string_view Name(const Field& f) const { return {text_.data() + f.nameAt, f.nameSize}; }
    std::string_view Value(const Field& f) const { return {text_.data() + f.valueAt, f.valueSize}; }
    /// Where name is in index_, or the empty slot where it would go.
    size_t Slot(std::string_view name) const;

    // A body of thousands of fields costs a few allocations, not one per field.
    std::string text_; ///< every decoded name and value, one after another
    std::vector<Field> fields_;
    /// Open addressing over fields_, so a lookup and the check for a repeated name cost the same
    /// however many fields came: each slot holds a field's position + 1, or 0 when empty.
    std::vector<std::uint32_t> index_;
};

} // namespace paver::server
