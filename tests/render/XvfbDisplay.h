/// @file XvfbDisplay.h A private X server for render tests when no display is set.
#pragma once

#include <string>
#include <sys/types.h>

namespace eng::testkit {

/// With DISPLAY unset, starts `Xvfb` on a free display (it picks one itself) and points DISPLAY at
/// it; otherwise uses the display that is set. Stops the server it started when destroyed.
class XvfbDisplay {
public:
    XvfbDisplay();
    ~XvfbDisplay();
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }
    const std::string& display() const { return display_; }

    /// One server for the whole test process, made on first use.
    static XvfbDisplay& Shared();

private:
    pid_t pid_ = -1;
    bool ok_ = false;
    std::string error_;
    std::string display_;
};

} // namespace eng::testkit
