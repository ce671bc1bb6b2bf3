/*
 * Sends each message to stderr and to the registered captures under one process-wide mutex, which
 * also guards the echo settings. A LogCapture registers its own address on construction and
 * removes it on destruction; Write appends to it in between. The mutex is not recursive, so code
 * holding it must not call another method that locks, such as Log::Write or Lines.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>

namespace eng {

namespace {
// A function-local static is built on first use, so a capture created during static initialisation
// still finds the list.
std::vector<LogCapture*>& Captures() {
    static std::vector<LogCapture*> captures;
    return captures;
}
LogLevel g_echoLevel = LogLevel::Info;
bool g_echo = true;
} // namespace

std::mutex& Log::Mutex() {
    static std::mutex m;
    return m;
}

const char* Log::LevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "?";
}

void Log::Write(LogLevel level, std::string_view text) {
    std::lock_guard lock(Mutex());
    if (g_echo && level >= g_echoLevel) {
        // The precision bounds the print, as a string_view need not end in a null.
        std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()), text.data());
    }
    for (LogCapture* c : Captures()) {
        c->lines_.push_back({level, std::string(text)});
    }
}

void Log::SetEchoLevel(LogLevel level) {
    std::lock_guard lock(Mutex());
    g_echoLevel = level;
}

void Log::SetEcho(bool on) {
    std::lock_guard lock(Mutex());
    g_echo = on;
}

LogCapture::LogCapture() {
    std::lock_guard lock(Log::Mutex());
    Captures().push_back(this);
}

LogCapture::~LogCapture() {
    std::lock_guard lock(Log::Mutex());
    auto& v = Captures();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

std::vector<LogLine> LogCapture::Lines() const {
    std::lock_guard lock(Log::Mutex());
    // Returns a copy, so the caller can read it unlocked while other threads log.
    return lines_;
}

bool LogCapture::Has(std::string_view text) const {
    std::lock_guard lock(Log::Mutex());
    return std::any_of(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.text == text; });
}

bool LogCapture::Has(LogLevel level, std::string_view text) const {
    std::lock_guard lock(Log::Mutex());
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const LogLine& l) { return l.level == level && l.text == text; });
}

int LogCapture::Count(std::string_view fragment) const {
    std::lock_guard lock(Log::Mutex());
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) {
        return l.text.find(fragment) != std::string::npos;
    }));
}

void LogCapture::Clear() {
    std::lock_guard lock(Log::Mutex());
    lines_.clear();
}

} // namespace eng
