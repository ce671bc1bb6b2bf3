/// @file LimitReporter.h Tells the operator when clients run into a limit, without flooding the log.
#pragma once

#include "server/HttpLimits.h"

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace paver::server {

/// One log line per limit at most once a second, with how often it was hit since the last line.
/// Hits that come too soon after a line are told a second after it by a thread of its own, so a
/// burst followed by silence is counted in full.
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
    /// Tells the hits not yet told.
    ~LimitReporter();
    LimitReporter(const LimitReporter&) = delete;
    LimitReporter& operator=(const LimitReporter&) = delete;

    /// From any thread.
    void Hit(Limit limit);

private:
    using Clock = std::chrono::steady_clock;
    static constexpr std::size_t kLimits = 7;
    static constexpr std::chrono::seconds kInterval{1};
    struct Slot {
        std::string text;
        std::uint64_t untold = 0;
        Clock::time_point lastLine{}; ///< the epoch until the first line
    };

    /// The slot's line; its hits count as told from now.
    static std::string Line(Slot& slot, Clock::time_point now);
    void TellLate();

    std::mutex mutex_;
    std::condition_variable wake_; ///< a hit has been held back, or the reporter ends
    bool ending_ = false;
    std::array<Slot, kLimits> slots_;
    std::thread teller_; ///< last: it starts once everything above is ready
};

} // namespace paver::server
