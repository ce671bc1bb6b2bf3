/// @file LimitReporter.h Tells the operator when clients run into a limit, without flooding the log.
#pragma once

#include "server/HttpLimits.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <string>

namespace paver::server {

/// One log line per limit at most once a second, with how often it was hit since the last line.
class LimitReporter {
public:
    enum class Limit {
        HeaderSize,
        BodySize,
        Framing,
        HeadTimeout,
        BodyTimeout,
        Connections,
        OpenFiles,
    };

    explicit LimitReporter(const HttpLimits& limits);

    void Hit(Limit limit);

private:
    static constexpr std::size_t kLimits = 7;
    struct Slot {
        std::string text;
        std::atomic<std::uint64_t> unreported{0};
        std::atomic<std::int64_t> lastLineMs{INT64_MIN / 2};
    };
    std::array<Slot, kLimits> slots_;
};

} // namespace paver::server
