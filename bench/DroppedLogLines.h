#pragma once
// The log lines of what a benchmark measures, dropped while it lives: printing them would
// time the terminal. The sink it replaces comes back at its end.

#include <string_view>

#include "Platform/Logger.h"

namespace bench {

class DroppedLogLines final : public platform::LogSink {
public:
    DroppedLogLines() : previous_(platform::Logger::setSink(this)) {}
    ~DroppedLogLines() override { platform::Logger::setSink(previous_); }
    DroppedLogLines(const DroppedLogLines&) = delete;
    DroppedLogLines& operator=(const DroppedLogLines&) = delete;
    void write(int, std::string_view, int, std::string_view) override {}

private:
    platform::LogSink* previous_;
};

} // namespace bench
