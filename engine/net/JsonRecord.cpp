#include "engine/net/JsonRecord.h"

#include <charconv>
#include <cmath>

namespace eng {

namespace {

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

[[noreturn]] void Fail(std::string_view key, const std::string& why) {
    throw JsonReadError("\"" + std::string(key) + "\" " + why);
}

bool IsBlank(std::string_view text) {
    for (char c : text) {
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') {
            return false;
        }
    }
    return true;
}

/// Reads exactly `digits` decimal digits at text[pos].
bool Digits(std::string_view text, size_t& pos, size_t digits, int& out) {
    if (pos + digits > text.size()) {
        return false;
    }
    out = 0;
    for (size_t i = 0; i < digits; ++i) {
        char c = text[pos + i];
        if (c < '0' || c > '9') {
            return false;
        }
        out = out * 10 + (c - '0');
    }
    pos += digits;
    return true;
}

bool Expect(std::string_view text, size_t& pos, char c) {
    if (pos < text.size() && text[pos] == c) {
        ++pos;
        return true;
    }
    return false;
}

} // namespace

bool JsonRecord::WithinDepthLimit(std::string_view text) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxDepth) {
                return false;
            }
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return true;
}

std::optional<JsonRecord> JsonRecord::Parse(std::string_view text) {
    if (IsBlank(text)) {
        return std::nullopt;
    }
    if (!WithinDepthLimit(text)) {
        throw JsonReadError("not JSON: nested deeper than " + std::to_string(kMaxDepth) + " levels");
    }
    auto root = std::make_shared<Json>();
    try {
        *root = Json::parse(text.begin(), text.end());
    } catch (const Json::exception& e) {
        throw JsonReadError(std::string("not JSON: ") + e.what());
    }
    if (root->is_null()) {
        return std::nullopt;
    }
    if (!root->is_object()) {
        throw JsonReadError("JSON is not an object");
    }
    const Json* object = root.get();
    return JsonRecord(std::move(root), object);
}

const JsonRecord::Json* JsonRecord::Find(std::string_view key) const {
    auto exact = object_->find(std::string(key));
    if (exact != object_->end()) {
        return &*exact;
    }
    for (auto it = object_->begin(); it != object_->end(); ++it) {
        if (EqualsIgnoringCase(it.key(), key)) {
            return &*it;
        }
    }
    return nullptr;
}

void JsonRecord::Read(std::string_view key, std::optional<std::string>& out) const {
    const Json* value = Find(key);
    if (!value) {
        return;
    }
    if (value->is_null()) {
        out.reset();
    } else if (value->is_string()) {
        out = value->get<std::string>();
    } else if (value->is_number() || value->is_boolean()) {
        out = value->dump();
    } else {
        Fail(key, "holds " + std::string(value->type_name()) + " where text is expected");
    }
}

void JsonRecord::Read(std::string_view key, bool& out) const {
    const Json* value = Find(key);
    if (!value) {
        return;
    }
    if (value->is_boolean()) {
        out = value->get<bool>();
        return;
    }
    if (value->is_string()) {
        const std::string& text = value->get_ref<const std::string&>();
        if (EqualsIgnoringCase(text, "true")) {
            out = true;
            return;
        }
        if (EqualsIgnoringCase(text, "false")) {
            out = false;
            return;
        }
    }
    Fail(key, "is not true or false: " + value->dump());
}

void JsonRecord::Read(std::string_view key, std::int32_t& out) const {
    const Json* value = Find(key);
    if (!value) {
        return;
    }
    if (value->is_number_integer()) {
        if (value->is_number_unsigned()) {
            auto v = value->get<std::uint64_t>();
            if (v <= static_cast<std::uint64_t>(INT32_MAX)) {
                out = static_cast<std::int32_t>(v);
                return;
            }
        } else {
            auto v = value->get<std::int64_t>();
            if (v >= INT32_MIN && v <= INT32_MAX) {
                out = static_cast<std::int32_t>(v);
                return;
            }
        }
    } else if (value->is_number_float()) {
        double v = value->get<double>();
        if (std::isfinite(v) && v == std::floor(v) && v >= INT32_MIN && v <= INT32_MAX) {
            out = static_cast<std::int32_t>(v);
            return;
        }
    } else if (value->is_string()) {
        const std::string& text = value->get_ref<const std::string&>();
        std::int32_t v = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        if (!text.empty() && ec == std::errc() && end == text.data() + text.size()) {
            out = v;
            return;
        }
    }
    Fail(key, "is not a 32-bit integer: " + value->dump());
}

void JsonRecord::Read(std::string_view key, DateTime& out) const {
    const Json* value = Find(key);
    if (!value) {
        return;
    }
    if (!value->is_string()) {
        Fail(key, "is not a date-time: " + value->dump());
    }
    try {
        out = ParseDateTime(value->get_ref<const std::string&>());
    } catch (const JsonReadError& e) {
        Fail(key, e.what());
    }
}

DateTime JsonRecord::ParseDateTime(std::string_view text) {
    using namespace std::chrono;
    auto bad = [&]() -> JsonReadError {
        return JsonReadError("is not a date-time: \"" + std::string(text) + "\"");
    };
    size_t pos = 0;
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    if (!Digits(text, pos, 4, y) || !Expect(text, pos, '-') || !Digits(text, pos, 2, mo) ||
        !Expect(text, pos, '-') || !Digits(text, pos, 2, d)) {
        throw bad();
    }
    year_month_day date{year(y), month(static_cast<unsigned>(mo)), day(static_cast<unsigned>(d))};
    if (!date.ok()) {
        throw bad();
    }
    microseconds timeOfDay{0};
    minutes offset{0};
    if (pos < text.size()) {
        char sep = text[pos++];
        if (sep != 'T' && sep != 't' && sep != ' ') {
            throw bad();
        }
        if (!Digits(text, pos, 2, h) || !Expect(text, pos, ':') || !Digits(text, pos, 2, mi)) {
            throw bad();
        }
        if (Expect(text, pos, ':')) {
            if (!Digits(text, pos, 2, s)) {
                throw bad();
            }
            if (Expect(text, pos, '.') || Expect(text, pos, ',')) {
                long long fraction = 0;
                int digits = 0;
                while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
                    if (digits < 6) {
                        fraction = fraction * 10 + (text[pos] - '0');
                        ++digits;
                    }
                    ++pos;
                }
                if (digits == 0) {
                    throw bad();
                }
                for (; digits < 6; ++digits) {
                    fraction *= 10;
                }
                timeOfDay += microseconds(fraction);
            }
        }
        if (h > 23 || mi > 59 || s > 59) {
            throw bad();
        }
        timeOfDay += hours(h) + minutes(mi) + seconds(s);
        if (Expect(text, pos, 'Z') || Expect(text, pos, 'z')) {
        } else if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
            int sign = text[pos++] == '-' ? -1 : 1;
            int oh = 0, om = 0;
            if (!Digits(text, pos, 2, oh)) {
                throw bad();
            }
            Expect(text, pos, ':');
            if (!Digits(text, pos, 2, om) || oh > 23 || om > 59) {
                throw bad();
            }
            offset = sign * (hours(oh) + minutes(om));
        }
        if (pos != text.size()) {
            throw bad();
        }
    }
    return DateTime(sys_days(date).time_since_epoch() + timeOfDay - offset);
}

} // namespace eng
