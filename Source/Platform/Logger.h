#pragma once
// The one logger of the core. Every message carries a level, the source file and line
// that wrote it, and a printf-style text (user data such as paths and names goes in the
// arguments, never in the format). Messages at or above the threshold (INFO) go to the
// console as one line; WARNING and above also go to the crash reporter, as a log line
// and as a non-fatal error. Both go through the platform facade when one exists; before
// that, the console is stderr and nothing is reported.
//
// The Logger object (one, created by the application with its edition name, "Tervane")
// also keeps the crash lock: a file in the private temporary folder that exists while
// the application is active, so that the next start can tell that a run ended while
// active (killed or crashed).
//
// Any thread may log: messages are written one at a time under a lock. The sink, the
// threshold and the crash lock are set up from the main thread.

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

// Where formatted messages go in place of the console and crash reporter; tests install
// a capturing sink (ScopedLogCapture) to check levels and texts.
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

    // Becomes the current logger, writes the crash lock, then logs "LOGGER created".
    explicit Logger(std::string name);
    // Logs "LOGGER released", removes the crash lock; getInstance() is null afterwards.
    ~Logger();
    Logger(const Logger&) = delete;
    Logger& operator=(const Logger&) = delete;

    // The current logger, or null before the application created it and after it ended.
    static Logger* getInstance();

    int getThreshold() const { return kThreshold; }
    const std::string& getName() const { return name_; }

    // Looks for the lock of an earlier run (its date, then that day's log moved to
    // ".crash"), then writes today's date into the lock. Called at construction and each
    // time the application becomes active again.
    void createCrashLock();
    // Deletes the lock; called when the application resigns the active state.
    void removeCrashLock();
    // <temporary path>/Velmora3D_<name>/.crash_lock, and the logs folder beside it; ""
    // when there is no facade or no temporary folder.
    std::string crashLockPath() const;
    std::string logsFolder() const;

    // Formats and writes one message. A null format writes nothing.
    static void log(int level, const char* file, int line, const char* format, ...)
        __attribute__((format(printf, 4, 5)));
    static void logv(int level, const char* file, int line, const char* format, va_list args)
        __attribute__((format(printf, 4, 0)));

    // Installs a sink in place of the console and crash reporter; returns the previous
    // sink (null = the normal output).
    static LogSink* setSink(LogSink* sink);

    static const char* levelName(int level);
    // The file name as it appears in a line: after the last '/', then '\' turned into '/'.
    static std::string shortFileName(std::string_view file);
    // The console line of a message: "LEVEL - file:line: text\n", or the text alone for DUMP.
    static std::string consoleLine(int level, std::string_view fileName, int line, std::string_view text);

private:
    std::string lockFolder() const;

    std::string name_;
};

} // namespace platform

#define VMR_LOG(level, ...) ::platform::Logger::log((level), __FILE__, __LINE__, __VA_ARGS__)
#define VMR_LOG_DEBUG(...) VMR_LOG(::platform::kLogDebug, __VA_ARGS__)
#define VMR_LOG_INFO(...) VMR_LOG(::platform::kLogInfo, __VA_ARGS__)
#define VMR_LOG_WARNING(...) VMR_LOG(::platform::kLogWarning, __VA_ARGS__)
#define VMR_LOG_ERROR(...) VMR_LOG(::platform::kLogError, __VA_ARGS__)
