/*
 * Counts hits per limit in slots guarded by one mutex and writes them to stderr. A hit whose slot
 * has been quiet for the interval prints its line on the calling thread; others stay in the slot's
 * count until the teller thread finds them due. Both paths take the count and stamp the time under
 * the lock, so no hit is told twice, and print after letting go of it.
 */
#include "server/LimitReporter.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace paver::server {

LimitReporter::LimitReporter(const HttpLimits& limits) {
    // The enum value is the index into slots_, so kLimits must grow with Limit.
    auto text = [this](Limit limit) -> std::string& { return slots_[static_cast<std::size_t>(limit)].text; };
    text(Limit::HeaderSize) =
        "request head over " + std::to_string(limits.headerBytes) + " bytes, answered 431";
    text(Limit::BodySize) = "request body over " + std::to_string(limits.bodyBytes) + " bytes, answered 413";
    text(Limit::Framing) = "malformed request framing, answered 400";
    text(Limit::HeadTimeout) =
        "request head not in within " + std::to_string(limits.headTimeout.count()) + " s, connection closed";
    text(Limit::BodyTimeout) =
        "request body not in within " + std::to_string(limits.bodyTimeout.count()) + " s, connection closed";
    text(Limit::Connections) =
        std::to_string(limits.maxConnections) + " connections open (--max-connections), accepting paused";
    text(Limit::OpenFiles) = "out of file descriptors, accepting paused";
    teller_ = std::thread([this] { TellLate(); });
}

LimitReporter::~LimitReporter() {
    {
        std::lock_guard lock(mutex_);
        ending_ = true;
    }
    wake_.notify_one();
    teller_.join();
}

// The caller holds the mutex, since count and time change together.
std::string LimitReporter::Line(Slot& slot, Clock::time_point now) {
    std::uint64_t times = slot.untold;
    slot.untold = 0;
    slot.lastLine = now;
    return "paver-server: limit hit: " + slot.text + " (" + std::to_string(times) +
           (times == 1 ? " time" : " times") + " since the last line)\n";
}

void LimitReporter::Hit(Limit limit) {
    std::string line;
    {
        std::lock_guard lock(mutex_);
        Slot& slot = slots_[static_cast<std::size_t>(limit)];
        ++slot.untold;
        Clock::time_point now = Clock::now();
        // With hits at 0.0, 0.2 and 0.5 s, the first prints "1 time", the second wakes the teller
        // and the third only counts; the teller prints "2 times" at about 1.0 s.
        if (slot.lastLine == Clock::time_point{} || now - slot.lastLine >= kInterval) {
            line = Line(slot, now);
        } else if (slot.untold == 1) {
            wake_.notify_one(); // a line is due a second after the last one
        }
    }
    if (!line.empty()) {
        std::fputs(line.c_str(), stderr);
    }
}

void LimitReporter::TellLate() {
    std::unique_lock lock(mutex_);
    for (;;) {
        Clock::time_point now = Clock::now();
        Clock::time_point next = Clock::time_point::max();
        std::vector<std::string> lines;
        for (Slot& slot : slots_) {
            if (slot.untold == 0) {
                continue;
            }
            // At the end, held-back hits are told without waiting out the interval.
            if (ending_ || now - slot.lastLine >= kInterval) {
                lines.push_back(Line(slot, now));
            } else {
                next = std::min(next, slot.lastLine + kInterval);
            }
        }
        if (!lines.empty()) {
            lock.unlock();
            for (const std::string& line : lines) {
                std::fputs(line.c_str(), stderr);
            }
            lock.lock();
            // Hits may have come in while the lock was off, so scan again before waiting or
            // ending.
            continue;
        }
        if (ending_) {
            return;
        }
        if (next == Clock::time_point::max()) {
            wake_.wait(lock);
        } else {
            wake_.wait_until(lock, next);
        }
    }
}

} // namespace paver::server
