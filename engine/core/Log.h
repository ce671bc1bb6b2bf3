/// @file Log.h Levelled logging with a capture that tests can read.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;   ///< severity
    std::string text; ///< the message exactly as logged
};

/// Process-wide log. Lines go to stderr (unless muted) and to every installed capture.
class Log {
public:
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text);

    /// Lines below this level are not echoed to stderr (captures still see everything).
    static void SetEchoLevel(LogLevel level);
    static void SetEcho(bool on);

    static const char* LevelName(LogLevel level);

private:
    friend class LogCapture;
    static std::mutex& Mutex();
};

/// Collects every line logged while it lives; used by tests to assert on log output.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> Lines() const;
    /// True if a line with exactly this text (and level, if given) was logged.
    bool Has(std::string_view text) const;
    bool Has(LogLevel level, std::string_view text) const;
    /// Number of lines whose text contains the fragment.
    int Count(std::string_view fragment) const;
    bool Contains(std::string_view fragment) const { return Count(fragment) > 0; }
    void Clear();

private:
    friend class Log;
    std::vector<LogLine> lines_;
};

} // namespace eng
