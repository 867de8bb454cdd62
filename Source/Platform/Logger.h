#pragma once
// The one logger of the core. Every message carries a level, the source file and
// line that wrote it, and a printf-style text. Messages at or above the threshold
// (INFO) go to the console sink; WARNING and above also go to the crash reporter.
// Main thread; the logger takes no lock.

#include <cstdarg>
#include <string>
#include <string_view>

namespace platform {

enum LogLevel : int {
    kLogDebug = 0,
    kLogTrace = 1,
    kLogInfo = 2,
    kLogDump = 3,
    kLogWarning = 4,
    kLogAssert = 5,
    kLogError = 6,
    kLogFatal = 7,
};

// Where formatted messages go. The default sink writes the console line to stderr;
// tests install a capturing sink to check levels and texts.
class LogSink {
public:
    virtual ~LogSink() = default;
    // `fileName` is already reduced to its last component; `text` is the formatted
    // message without the line prefix.
    virtual void write(int level, std::string_view fileName, int line, std::string_view text) = 0;
};

class Logger {
public:
    static constexpr int kThreshold = kLogInfo;

    // Formats and writes one message. A null format writes nothing.
    static void log(int level, const char* file, int line, const char* format, ...)
        __attribute__((format(printf, 4, 5)));
    static void logv(int level, const char* file, int line, const char* format, va_list args);

    // Installs a sink in place of the console one; returns the previous sink (null = console).
    static LogSink* setSink(LogSink* sink);

    static const char* levelName(int level);
    // The file name as it appears in a line: after the last '/', then '\' turned into '/'.
    static std::string shortFileName(std::string_view file);
    // The console line of a message: "LEVEL - file:line: text\n", or the text alone for DUMP.
    static std::string consoleLine(int level, std::string_view fileName, int line, std::string_view text);
};

} // namespace platform

#define VMR_LOG(level, ...) ::platform::Logger::log((level), __FILE__, __LINE__, __VA_ARGS__)
#define VMR_LOG_DEBUG(...) VMR_LOG(::platform::kLogDebug, __VA_ARGS__)
#define VMR_LOG_INFO(...) VMR_LOG(::platform::kLogInfo, __VA_ARGS__)
#define VMR_LOG_WARNING(...) VMR_LOG(::platform::kLogWarning, __VA_ARGS__)
#define VMR_LOG_ERROR(...) VMR_LOG(::platform::kLogError, __VA_ARGS__)
