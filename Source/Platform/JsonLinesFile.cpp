/*
 * Appends lines to a file and formats UTC timestamps. Each append opens, writes and closes the
 * file under mutex_, so no descriptor is held between calls, and reportedFailure_ limits each
 * object to one message on stderr.
 */
#include "Platform/JsonLinesFile.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace platform {

void JsonLinesFile::append(std::string_view object) {
    if (path_.empty()) return;
    // The newline joins the text in one buffer so that a single write carries both.
    std::string line(object);
    line += '\n';
    std::lock_guard<std::mutex> lock(mutex_);
    std::error_code ec;
    // The error is ignored here, because a folder that is really missing makes the open below
    // fail.
    std::filesystem::create_directories(std::filesystem::path(path_).parent_path(), ec);
    int fd = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    ssize_t written = -1;
    if (fd >= 0) {
        do {
            written = ::write(fd, line.data(), line.size());
        } while (written < 0 && errno == EINTR);
        ::close(fd);
    }
    // A short write counts as a failure and the rest is not sent.
    if (written != static_cast<ssize_t>(line.size()) && !reportedFailure_) {
        reportedFailure_ = true;
        std::fprintf(stderr, "cannot append to %s: %s\n", path_.c_str(), std::strerror(errno));
    }
}

std::string JsonLinesFile::timestamp() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    // Uses the same clock reading as the seconds, so both parts belong to one instant; 1234567 ms
    // gives 567.
    const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[40];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    char out[48];
    std::snprintf(out, sizeof out, "%s.%03dZ", text, static_cast<int>(millis));
    return out;
}

} // namespace platform
