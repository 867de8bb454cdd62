#pragma once
// Collects the logger's messages while it lives, in place of the console sink.
// For tests and tools that must check what was logged.

#include <string>
#include <vector>

#include "Platform/Logger.h"

namespace platform {

struct LogEntry {
    int level;
    std::string file;
    int line;
    std::string text;
};

class ScopedLogCapture : public LogSink {
public:
    ScopedLogCapture() : previous_(Logger::setSink(this)) {}
    ~ScopedLogCapture() override { Logger::setSink(previous_); }
    ScopedLogCapture(const ScopedLogCapture&) = delete;
    ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;

    void write(int level, std::string_view file, int line, std::string_view text) override {
        entries.push_back({level, std::string(file), line, std::string(text)});
    }

    // Entries at `level`, in order.
    std::vector<LogEntry> at(int level) const {
        std::vector<LogEntry> out;
        for (const LogEntry& e : entries)
            if (e.level == level) out.push_back(e);
        return out;
    }
    bool contains(int level, const std::string& text) const {
        for (const LogEntry& e : entries)
            if (e.level == level && e.text == text) return true;
        return false;
    }

    std::vector<LogEntry> entries;

private:
    LogSink* previous_;
};

} // namespace platform
