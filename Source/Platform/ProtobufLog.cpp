#include "Platform/ProtobufLog.h"

#include <google/protobuf/stubs/logging.h>

#include <atomic>
#include <utility>

#include "Platform/Logger.h"

namespace platform {

namespace {

std::atomic<std::size_t> g_lines{0};
std::atomic<bool> g_silenced{false};
thread_local ProtobufLog::ParseScope* t_scope = nullptr;

// The library ends its lines with nothing or a newline; the logger adds its own.
std::string withoutTrailingNewlines(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

// One line under the process-wide cap; the first one over it says so, the others go.
void writeCapped(int level, const std::string& text) {
    const std::size_t written = g_lines.fetch_add(1, std::memory_order_relaxed);
    if (written < ProtobufLog::kMaxLines) {
        VMR_LOG(level, "%s", text.c_str());
    } else if (written == ProtobufLog::kMaxLines) {
        VMR_LOG(kLogWarning, "protobuf: %zu lines of the message library logged; the next ones are dropped",
                ProtobufLog::kMaxLines);
    }
}

void libraryLine(google::protobuf::LogLevel level, const char* /*file*/, int /*line*/,
                 const std::string& message) {
    ProtobufLog::handleLine(level >= google::protobuf::LOGLEVEL_FATAL, message);
}

} // namespace

void ProtobufLog::handleLine(bool fatal, const std::string& text) {
    ParseScope* scope = t_scope;
    if (scope != nullptr && !fatal) {
        if (scope->count_++ == 0) scope->first_ = withoutTrailingNewlines(text);
        return;
    }
    // A fatal line is the last before the library aborts: it is never held back.
    writeCapped(fatal ? kLogError : kLogWarning, "protobuf: " + withoutTrailingNewlines(text));
}

void ProtobufLog::install() {
    if (!g_silenced.load()) google::protobuf::SetLogHandler(&libraryLine);
}

void ProtobufLog::silence() {
    g_silenced.store(true);
    google::protobuf::SetLogHandler(nullptr);
}

void ProtobufLog::resetForTests() {
    g_lines.store(0, std::memory_order_relaxed);
    g_silenced.store(false);
}

ProtobufLog::ParseScope::ParseScope(std::string what) : what_(std::move(what)), outer_(t_scope) {
    t_scope = this;
}

ProtobufLog::ParseScope::~ParseScope() {
    t_scope = outer_;
    if (count_ == 0) return;
    writeCapped(kLogWarning, what_ + ": the message library reported " + std::to_string(count_) +
                                 (count_ == 1 ? " problem" : " problems") +
                                 " while reading it; the first: " + first_);
}

} // namespace platform
