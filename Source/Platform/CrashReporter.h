#pragma once
// The local crash reporter: log lines and non-fatal errors recorded as JSON lines in one
// file under the data folder, so that a bug report can carry them. Nothing leaves the
// machine. Owned by the platform facade; any thread (appends are locked).
//
// Records:
//   {"time":"…","kind":"log","text":"…"}
//   {"time":"…","kind":"error","domain":"…","code":12,"userInfo":{"message":"…"}}
//
// The file is capped: every WARNING and ERROR of the process lands here twice, so a flood
// of them (a damaged file mended element by element) would otherwise grow it without end.
// A record that would take the file past its cap first moves it to kPreviousFileName
// (replacing the one there), and the new file starts with one "log" record saying so.
// The two files together stay under twice the cap, plus one record; when the file cannot
// be moved aside, records past the cap are dropped.

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

#include "Platform/JsonLinesFile.h"

namespace platform {

class CrashReporter {
public:
    static constexpr const char* kFileName = "crash_reporter.jsonl";
    static constexpr const char* kPreviousFileName = "crash_reporter.previous.jsonl";
    // Some ten thousand records a file: far more than a session that goes well writes, and
    // enough before a crash to tell what led to it.
    static constexpr std::uint64_t kDefaultMaxBytes = std::uint64_t(4) * 1024 * 1024;

    // Records go to `folder`/crash_reporter.jsonl; an empty folder records nothing.
    explicit CrashReporter(const std::string& folder, std::uint64_t maxBytes = kDefaultMaxBytes);

    void log(std::string_view text);
    void recordError(std::string_view domain, int code, std::string_view message);

    const std::string& path() const { return file_.path(); }
    const std::string& previousPath() const { return previousPath_; }

private:
    // Appends the record, moving the file aside first when the record would take it past
    // the cap.
    void append(const std::string& record);
    // Renames the file to the previous one and starts the new file with the line that says
    // so; false when the file could not be renamed.
    bool rotate();
    // The file's size on disk; 0 when it is missing.
    std::uint64_t sizeOnDisk() const;

    JsonLinesFile file_;
    std::string previousPath_;
    std::uint64_t maxBytes_;
    std::mutex mutex_;
    // What this process believes the file holds; read from the disk at the first record
    // and again before a rotation, since another process may append to or rotate the same
    // file.
    std::uint64_t size_ = 0;
    bool sizeKnown_ = false;
    bool reportedRotationFailure_ = false;
};

} // namespace platform
