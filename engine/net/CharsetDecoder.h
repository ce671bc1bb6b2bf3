/// @file CharsetDecoder.h Turns a reply body into UTF-8 by the character set its content type names.
#pragma once

#include <string>
#include <string_view>

namespace eng {

class CharsetDecoder {
public:
    /// The charset parameter of a Content-Type value, lower case, without quotes; empty if none.
    static std::string CharsetOf(std::string_view contentType);
    /// The body as UTF-8. No charset means UTF-8. Bytes that do not decode become U+FFFD, and a
    /// leading byte-order mark is dropped, so the result is always valid UTF-8 text.
    static std::string ToUtf8(std::string_view body, std::string_view contentType);
    /// Replaces every ill-formed UTF-8 sequence with U+FFFD.
    static std::string SanitizeUtf8(std::string_view text);
};

} // namespace eng
