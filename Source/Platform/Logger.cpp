#include "Platform/Logger.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <unistd.h>

#include "Platform/AtomicFileWriter.h"
#include "Platform/PlatformSpecifications.h"
#include "Platform/ProtobufLog.h"
#include "Utilities/StringHelper.h"

namespace platform {

namespace {

const char* const kLevelNames[] = {"DEBUG", "TRACE", "INFO", "DUMP", "WARNING", "ASSERT", "ERROR", "FATAL"};

LogSink* g_sink = nullptr;
Logger* g_logger = nullptr;
// Set while a message is being written, so that a message logged by the output itself
// (a facade service reporting a failure) goes to stderr instead of looping.
thread_local bool t_writing = false;

std::string today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}

// The lock's content names a day that becomes part of a file name: only a plain date
// is taken, so a tampered lock cannot steer the rename elsewhere.
bool isDate(const std::string& text) {
    return utilities::StringHelper::matches("[0-9]{4}-[0-9]{2}-[0-9]{2}", text);
}

std::string readWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::ostringstream content;
    content << in.rdbuf();
    return in.bad() ? std::string() : content.str();
}

void writeStderr(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stderr);
}

void writeMessage(int level, const std::string& fileName, int line, const std::string& text) {
    PlatformSpecifications* facade = PlatformSpecifications::getInstance();
    if (level >= Logger::kThreshold) {
        const std::string out = Logger::consoleLine(level, fileName, line, text);
        if (facade)
            facade->log(level, out);
        else
            writeStderr(out);
    }
    if (level >= kLogWarning && level <= kLogFatal && facade) {
        const char* name = Logger::levelName(level);
        facade->crashLog("%s:%s:%d: %s", name, fileName.c_str(), line, text.c_str());
        facade->recordError(std::string(name) + ": " + fileName, line, "%s", text.c_str());
    }
}

} // namespace

// ---- The logger object and the crash lock ----

// Whether this process wrote the lock and has not removed it since: active again without
// having resigned, the lock found is its own, not an earlier run's. One logger at a time.
static bool g_holdsCrashLock = false;

Logger::Logger(std::string name) : name_(std::move(name)) {
    g_logger = this;
    // The message library's own complaints come through here too, summed up and capped.
    ProtobufLog::install();
    createCrashLock();
    // "LOGGER created" and "LOGGER released" in capitals: kept as written, tests and logs rely on it.
    VMR_LOG_INFO("LOGGER created");
}

Logger::~Logger() {
    VMR_LOG_INFO("LOGGER released");
    removeCrashLock();
    if (g_logger == this) g_logger = nullptr;
}

Logger* Logger::getInstance() {
    return g_logger;
}

std::string Logger::lockFolder() const {
    PlatformSpecifications* facade = PlatformSpecifications::getInstance();
    if (!facade) return {};
    const std::string temporary = facade->getTempPath();
    return temporary.empty() ? std::string() : temporary + "/Velmora3D_" + name_;
}

std::string Logger::crashLockPath() const {
    const std::string folder = lockFolder();
    return folder.empty() ? std::string() : folder + "/.crash_lock";
}

std::string Logger::logsFolder() const {
    const std::string folder = lockFolder();
    return folder.empty() ? std::string() : folder + "/logs";
}

void Logger::createCrashLock() {
    const std::string folder = lockFolder();
    if (folder.empty()) return; // no private folder: no crash detection for this run
    const std::string lock = folder + "/.crash_lock";
    // A lock this logger wrote itself (active again without having resigned) is no crash.
    const std::string earlierDay = g_holdsCrashLock ? std::string() : readWholeFile(lock);
    if (!earlierDay.empty() && isDate(earlierDay)) {
        const std::string log = folder + "/logs/" + earlierDay + ".txt";
        std::error_code ec;
        if (std::filesystem::is_regular_file(log, ec))
            std::filesystem::rename(log, folder + "/logs/" + earlierDay + ".crash", ec);
    }
    AtomicFileWriter::write(lock, today(), 0600);
    g_holdsCrashLock = true;
}

void Logger::removeCrashLock() {
    const std::string lock = crashLockPath();
    if (!lock.empty()) ::unlink(lock.c_str());
    g_holdsCrashLock = false;
}

// ---- Messages ----

const char* Logger::levelName(int level) {
    if (level < 0 || level > kLogFatal) return "";
    return kLevelNames[level];
}

std::string Logger::shortFileName(std::string_view file) {
    size_t slash = file.rfind('/');
    std::string name(slash == std::string_view::npos ? file : file.substr(slash + 1));
    for (char& c : name)
        if (c == '\\') c = '/';
    return name;
}

std::string Logger::consoleLine(int level, std::string_view fileName, int line, std::string_view text) {
    std::string out;
    if (level != kLogDump) {
        out.reserve(fileName.size() + text.size() + 24);
        out += levelName(level);
        out += " - ";
        out += fileName;
        out += ':';
        out += std::to_string(line);
        out += ": ";
    }
    out += text;
    if (text.empty() || text.back() != '\n') out += '\n';
    return out;
}

namespace {
std::recursive_mutex g_logMutex;
} // namespace

void Logger::log(int level, const char* file, int line, const char* format, ...) {
    va_list args;
    va_start(args, format);
    logv(level, file, line, format, args);
    va_end(args);
}

void Logger::logv(int level, const char* file, int line, const char* format, va_list args) {
    if (!format) return;
    const std::string text = utilities::StringHelper::formatv(format, args);
    const std::string fileName = shortFileName(file ? file : "");
    // Worker threads (cloud I/O, file copies) may log a failure too: one message at a
    // time reaches the sink, the console and the crash reporter. Recursive, because a
    // message logged while writing one comes back here on the same thread.
    std::lock_guard<std::recursive_mutex> lock(g_logMutex);
    if (g_sink) {
        g_sink->write(level, fileName, line, text);
        return;
    }
    if (t_writing) {
        if (level >= kThreshold) writeStderr(consoleLine(level, fileName, line, text));
        return;
    }
    t_writing = true;
    writeMessage(level, fileName, line, text);
    t_writing = false;
}

LogSink* Logger::setSink(LogSink* sink) {
    std::lock_guard<std::recursive_mutex> lock(g_logMutex);
    LogSink* previous = g_sink;
    g_sink = sink;
    return previous;
}

} // namespace platform
