#include "Platform/Logger.h"

#include <cstdio>
#include <vector>

namespace platform {

namespace {

const char* const kLevelNames[] = {"DEBUG", "TRACE", "INFO", "DUMP", "WARNING", "ASSERT", "ERROR", "FATAL"};

LogSink* g_sink = nullptr;

std::string formatv(const char* format, va_list args) {
    va_list copy;
    va_copy(copy, args);
    char small[512];
    int n = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    if (n < 0) return {};
    if (static_cast<size_t>(n) < sizeof small) return std::string(small, static_cast<size_t>(n));
    std::string out(static_cast<size_t>(n) + 1, '\0');
    std::vsnprintf(out.data(), out.size(), format, args);
    out.resize(static_cast<size_t>(n));
    return out;
}

} // namespace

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

void Logger::log(int level, const char* file, int line, const char* format, ...) {
    va_list args;
    va_start(args, format);
    logv(level, file, line, format, args);
    va_end(args);
}

void Logger::logv(int level, const char* file, int line, const char* format, va_list args) {
    if (!format) return;
    std::string text = formatv(format, args);
    std::string fileName = shortFileName(file ? file : "");
    if (g_sink) {
        g_sink->write(level, fileName, line, text);
        return;
    }
    if (level >= kThreshold) {
        std::string out = consoleLine(level, fileName, line, text);
        std::fwrite(out.data(), 1, out.size(), stderr);
    }
}

LogSink* Logger::setSink(LogSink* sink) {
    LogSink* previous = g_sink;
    g_sink = sink;
    return previous;
}

} // namespace platform
