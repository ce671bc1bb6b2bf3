/// @file JsonRecord.h Reads a JSON object into a plain record, property by property.
#pragma once

#include "engine/net/JsonReadError.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

/// A point in time, UTC. The default value (the Unix epoch) is the "zero" date-time that an absent
/// key leaves.
using DateTime = std::chrono::sys_time<std::chrono::microseconds>;

/// One JSON object being read into a record. Keys are matched exactly first, otherwise ignoring
/// ASCII letter case (the first such key in document order); keys no record asks for are ignored.
/// An absent key leaves the property as it was. A value that cannot be converted throws JsonReadError.
class JsonRecord {
public:
    using Json = nlohmann::ordered_json;

    /// The deepest nesting of arrays and objects that a body may have. Records are a few levels
    /// deep; the limit keeps every walk over a hostile body's tree short.
    static constexpr int kMaxDepth = 64;

    /// Parses a body. Empty text (or white space, or JSON null) is no record; text that is not JSON,
    /// JSON nested deeper than kMaxDepth, or JSON that is not an object, throws JsonReadError.
    static std::optional<JsonRecord> Parse(std::string_view text);
    /// False when text opens more than kMaxDepth arrays and objects inside one another. A scan of
    /// the text alone, made before any parse builds a tree; the text need not be valid JSON.
    static bool WithinDepthLimit(std::string_view text);

    /// A whole body read into a record by R::Read(const JsonRecord&, R&); no record for an empty
    /// body. Throws as Parse does.
    template <class R> static std::optional<R> ParseAs(std::string_view text) {
        std::optional<JsonRecord> json = Parse(text);
        if (!json) {
            return std::nullopt;
        }
        R record{};
        R::Read(*json, record);
        return record;
    }

    /// The value under key, or nullptr when absent.
    const Json* Find(std::string_view key) const;

    /// Text: a JSON string as is; a number or boolean as its JSON text; null leaves none.
    void Read(std::string_view key, std::optional<std::string>& out) const;
    /// true or false, or the strings "true" / "false" in any letter case.
    void Read(std::string_view key, bool& out) const;
    /// A whole number in the 32-bit range, or a string holding one in decimal.
    void Read(std::string_view key, std::int32_t& out) const;
    /// An ISO 8601 string: a date, or a date and time with optional fraction and zone (UTC if none).
    void Read(std::string_view key, DateTime& out) const;
    /// A nested record: an object read by R::Read(const JsonRecord&, R&); null or absent leaves none.
    template <class R> void Read(std::string_view key, std::optional<R>& out) const {
        const Json* value = Find(key);
        if (!value || value->is_null()) {
            return;
        }
        if (!value->is_object()) {
            throw JsonReadError("\"" + std::string(key) + "\" is not an object");
        }
        R record{};
        R::Read(JsonRecord(root_, value), record);
        out = std::move(record);
    }

    /// Throws JsonReadError when text is no ISO 8601 date-time.
    static DateTime ParseDateTime(std::string_view text);

private:
    JsonRecord(std::shared_ptr<const Json> root, const Json* object)
        : root_(std::move(root)), object_(object) {}

    std::shared_ptr<const Json> root_; ///< keeps the parsed document alive for nested records
    const Json* object_;
};

} // namespace eng
