#include "engine/net/CharsetDecoder.h"

#include <cerrno>
#include <cstdint>
#include <iconv.h>
#include <vector>

namespace eng {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) {
        s.remove_prefix(1);
    }
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) {
        s.remove_suffix(1);
    }
    return s;
}

bool IsUtf8Name(const std::string& charset) {
    return charset.empty() || charset == "utf-8" || charset == "utf8" || charset == "us-ascii" ||
           charset == "ascii";
}

/// Length of the well-formed UTF-8 sequence at text[i], or 0 if there is none.
size_t SequenceLength(std::string_view text, size_t i) {
    auto b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) {
        return 1;
    }
    size_t extra = 0;
    std::uint32_t cp = 0;
    if ((b & 0xE0) == 0xC0) {
        extra = 1;
        cp = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
        extra = 2;
        cp = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
        extra = 3;
        cp = b & 0x07;
    } else {
        return 0;
    }
    if (i + extra >= text.size()) {
        return 0;
    }
    for (size_t k = 1; k <= extra; ++k) {
        auto c = static_cast<unsigned char>(text[i + k]);
        if ((c & 0xC0) != 0x80) {
            return 0;
        }
        cp = (cp << 6) | (c & 0x3F);
    }
    static constexpr std::uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        return 0;
    }
    return extra + 1;
}

/// Converts with iconv; false if the charset is unknown to it.
bool Convert(std::string_view body, const std::string& charset, std::string& out) {
    iconv_t cd = iconv_open("UTF-8", charset.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        return false;
    }
    out.clear();
    std::vector<char> buffer(4096);
    char* in = const_cast<char*>(body.data());
    size_t inLeft = body.size();
    while (inLeft > 0) {
        char* outPtr = buffer.data();
        size_t outLeft = buffer.size();
        size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        out.append(buffer.data(), buffer.size() - outLeft);
        if (rc == static_cast<size_t>(-1)) {
            if (errno == E2BIG) {
                continue;
            }
            // EILSEQ or a sequence cut off at the end: mark it and go on after that byte.
            out += kReplacement;
            ++in;
            --inLeft;
        }
    }
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    iconv_close(cd);
    return true;
}

} // namespace

std::string CharsetDecoder::CharsetOf(std::string_view contentType) {
    size_t pos = 0;
    while ((pos = contentType.find(';', pos)) != std::string_view::npos) {
        ++pos;
        size_t end = contentType.find(';', pos);
        std::string_view param =
            Trim(contentType.substr(pos, end == std::string_view::npos ? end : end - pos));
        size_t eq = param.find('=');
        if (eq == std::string_view::npos) {
            continue;
        }
        std::string name;
        for (char c : Trim(param.substr(0, eq))) {
            name += Lower(c);
        }
        if (name != "charset") {
            continue;
        }
        std::string_view value = Trim(param.substr(eq + 1));
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
            value = value.substr(1, value.size() - 2);
        }
        std::string charset;
        for (char c : value) {
            charset += Lower(c);
        }
        return charset;
    }
    return {};
}

std::string CharsetDecoder::SanitizeUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        size_t n = SequenceLength(text, i);
        if (n == 0) {
            out += kReplacement;
            ++i;
        } else {
            out.append(text.substr(i, n));
            i += n;
        }
    }
    return out;
}

std::string CharsetDecoder::ToUtf8(std::string_view body, std::string_view contentType) {
    std::string charset = CharsetOf(contentType);
    std::string text;
    if (IsUtf8Name(charset) || !Convert(body, charset, text)) {
        // An unknown charset is read as UTF-8 rather than failing the whole reply.
        text = SanitizeUtf8(body);
    } else {
        // iconv's output is UTF-8 already; sanitising costs little and guards odd converters.
        text = SanitizeUtf8(text);
    }
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) {
        text.erase(0, 3);
    }
    return text;
}

} // namespace eng
