#pragma once
// An append-only file of JSON objects, one per line, for the local crash-reporter and
// analytics records. Each line is written with one append so that lines from several
// threads or processes never interleave. Failures are written to stderr only: this file
// sits under the logger and must never log through it.

#include <mutex>
#include <string>
#include <string_view>

namespace platform {

class JsonLinesFile {
public:
    explicit JsonLinesFile(std::string path) : path_(std::move(path)) {}

    // Appends `object` (a JSON object without its newline), creating the file and its
    // folder when missing. An empty path writes nothing.
    void append(std::string_view object);

    const std::string& path() const { return path_; }

    // The current time as "YYYY-MM-DDTHH:MM:SS.mmmZ".
    static std::string timestamp();

private:
    std::string path_;
    std::mutex mutex_;
    bool reportedFailure_ = false;
};

} // namespace platform
