/*
 * Decodes a URL-encoded body into one text buffer and finds its fields through a hash index. Parse
 * cuts the body at each '&', has Decode append the name and then the value to the buffer, checks
 * both as UTF-8 and records where they lie. Slot serves both sides: Parse uses it to place a name
 * and notice a repeat, Find to look one up. Any failure discards the whole form.
 */
#include "server/FormFields.h"

#include <algorithm>
#include <charconv>
#include <functional>

namespace paver::server {

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

/// Appends in, decoded, to out.
bool Decode(std::string_view in, std::string& out) {
    // On failure the part decoded so far stays in out, so the caller has to discard it.
    for (size_t i = 0; i < in.size(); ++i) {
        char c = in[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%') {
            // Both digits must exist: "%41" has its last at i + 2 = 2, below the size 3, while
            // "%4" has size 2 and fails.
            if (i + 2 >= in.size()) {
                return false;
            }
            int hi = HexValue(in[i + 1]);
            int lo = HexValue(in[i + 2]);
            if (hi < 0 || lo < 0) {
                return false;
            }
            // "%2B" gives 2 * 16 + 11 = 43, a plus sign. It stays one, because decoded output is
            // not scanned again for '+'.
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else {
            out += c;
        }
    }
    return true;
}

} // namespace

// The lead byte tells how many continuation bytes follow and gives the top bits; each continuation
// adds six more. C3 A9 starts with 3 and becomes 3 * 64 + 41 = 233, U+00E9. Empty text is valid.
bool FormFields::IsUtf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x80) {
            ++i;
            continue;
        }
        int extra = 0;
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
            return false;
        }
        // A sequence cut off by the end of the text fails here, before the loop could read past
        // it.
        if (i + static_cast<size_t>(extra) >= text.size()) {
            return false;
        }
        for (int k = 1; k <= extra; ++k) {
            auto cont = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((cont & 0xC0) != 0x80) {
                return false;
            }
            cp = (cp << 6) | (cont & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
        static constexpr std::uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        // kMin is indexed by the number of continuation bytes. C0 AF decodes to 0x2F, which is
        // below 0x80 and so should have been a single byte.
        if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            return false;
        }
        i += static_cast<size_t>(extra) + 1;
    }
    return true;
}

// Ten digits always fit in 64 bits, so the conversion cannot overflow and the range is settled by
// one comparison: 2147483647 passes, 2147483648 does not. Leading zeros are accepted, "007" being
// 7.
std::optional<std::int32_t> FormFields::ParseCount(std::string_view text) {
    if (text.empty() || text.size() > 10) {
        return std::nullopt;
    }
    // from_chars would accept a leading minus sign, so the digits are checked first.
    for (char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
    }
    std::int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value > INT32_MAX) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

std::optional<FormFields> FormFields::Parse(std::string_view body, std::string& error) {
    // Offsets and sizes in Field are 32 bits wide.
    if (body.size() > UINT32_MAX) {
        error = "Form too large";
        return std::nullopt;
    }
    FormFields form;
    // Decoding never lengthens a text, so every name and value fits in one allocation.
    form.text_.reserve(body.size());
    size_t most = static_cast<size_t>(std::count(body.begin(), body.end(), '&')) + 1;
    form.fields_.reserve(most);
    // At most half full, so that a probe ends soon.
    size_t slots = 2;
    // Doubling keeps the size a power of two, which the mask in Slot relies on. Three fields need
    // at least 6 slots and get 8.
    while (slots < 2 * most) {
        slots *= 2;
    }
    form.index_.assign(slots, 0);
    size_t start = 0;
    // start may equal the size, after a trailing '&' or for an empty body; that last pair is empty
    // and skipped.
    while (start <= body.size()) {
        size_t end = body.find('&', start);
        if (end == std::string_view::npos) {
            end = body.size();
        }
        std::string_view pair = body.substr(start, end - start);
        start = end + 1;
        if (pair.empty()) {
            continue;
        }
        // Only the first '=' separates, so "a=b=c" has the value "b=c". A pair without one is a
        // name with an empty value.
        size_t eq = pair.find('=');
        Field field;
        // Offsets stay right when the form is moved; views might not, since a short string keeps
        // its characters inside the object.
        field.nameAt = static_cast<std::uint32_t>(form.text_.size());
        bool decoded = Decode(pair.substr(0, eq), form.text_);
        field.valueAt = static_cast<std::uint32_t>(form.text_.size());
        decoded = decoded && (eq == std::string_view::npos || Decode(pair.substr(eq + 1), form.text_));
        if (!decoded) {
            error = "Malformed form encoding";
            return std::nullopt;
        }
        field.nameSize = field.valueAt - field.nameAt;
        field.valueSize = static_cast<std::uint32_t>(form.text_.size()) - field.valueAt;
        std::string_view name = form.Name(field);
        if (!IsUtf8(name) || !IsUtf8(form.Value(field))) {
            error = "Form text is not UTF-8";
            return std::nullopt;
        }
        size_t slot = form.Slot(name);
        // Slot stops at an empty slot or at the same name, so a filled one means a repeat.
        if (form.index_[slot] != 0) {
            error = "Field sent twice: " + std::string(name);
            return std::nullopt;
        }
        // Pushed first, so that size() is already the position + 1 which the index stores.
        form.fields_.push_back(field);
        form.index_[slot] = static_cast<std::uint32_t>(form.fields_.size());
    }
    return form;
}

// index_ must not be empty, or the mask is meaningless. The search ends because at least half the
// slots are free; with 8 slots it goes from 7 on to 0.
size_t FormFields::Slot(std::string_view name) const {
    size_t mask = index_.size() - 1;
    for (size_t at = std::hash<std::string_view>{}(name)&mask;; at = (at + 1) & mask) {
        std::uint32_t entry = index_[at];
        if (entry == 0 || Name(fields_[entry - 1]) == name) {
            return at;
        }
    }
}

std::optional<std::string_view> FormFields::Find(std::string_view name) const {
    // A form not made by Parse has no slots for Slot to search.
    if (index_.empty()) {
        return std::nullopt;
    }
    std::uint32_t entry = index_[Slot(name)];
    if (entry == 0) {
        return std::nullopt;
    }
    return Value(fields_[entry - 1]);
}

} // namespace paver::server
