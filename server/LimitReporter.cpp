#include "server/LimitReporter.h"

#include <chrono>
#include <cstdio>

namespace paver::server {

LimitReporter::LimitReporter(const HttpLimits& limits) {
    auto text = [this](Limit limit) -> std::string& { return slots_[static_cast<std::size_t>(limit)].text; };
    text(Limit::HeaderSize) =
        "request head over " + std::to_string(limits.headerBytes) + " bytes, answered 431";
    text(Limit::BodySize) = "request body over " + std::to_string(limits.bodyBytes) + " bytes, answered 413";
    text(Limit::Framing) = "malformed request framing, answered 400";
    text(Limit::HeadTimeout) =
        "request head not in within " + std::to_string(limits.headTimeout.count()) + " s, connection closed";
    text(Limit::BodyTimeout) =
        "request body not in within " + std::to_string(limits.bodyTimeout.count()) + " s, connection closed";
    text(Limit::Connections) = std::to_string(limits.maxConnections) +
                               " connections open (--max-connections), new ones closed at once";
    text(Limit::OpenFiles) = "out of file descriptors, accepting paused";
}

void LimitReporter::Hit(Limit limit) {
    using namespace std::chrono;
    Slot& slot = slots_[static_cast<std::size_t>(limit)];
    slot.unreported.fetch_add(1, std::memory_order_relaxed);
    std::int64_t now = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    std::int64_t last = slot.lastLineMs.load(std::memory_order_relaxed);
    // Only the thread that moves the mark forward writes the line.
    if (now - last < 1000 || !slot.lastLineMs.compare_exchange_strong(last, now)) {
        return;
    }
    std::uint64_t times = slot.unreported.exchange(0);
    std::fprintf(stderr, "paver-server: limit hit: %s (%llu %s since the last line)\n", slot.text.c_str(),
                 static_cast<unsigned long long>(times), times == 1 ? "time" : "times");
}

} // namespace paver::server
