#pragma once
// The local crash reporter: log lines and non-fatal errors recorded as JSON lines in one
// file under the data folder, so that a bug report can carry them. Nothing leaves the
// machine. Owned by the platform facade; any thread (appends are locked).
//
// Records:
//   {"time":"…","kind":"log","text":"…"}
//   {"time":"…","kind":"error","domain":"…","code":12,"userInfo":{"message":"…"}}

#include <string>
#include <string_view>

#include "Platform/JsonLinesFile.h"

namespace platform {

class CrashReporter {
public:
    static constexpr const char* kFileName = "crash_reporter.jsonl";

    // Records go to `folder`/crash_reporter.jsonl; an empty folder records nothing.
    explicit CrashReporter(const std::string& folder);

    void log(std::string_view text);
    void recordError(std::string_view domain, int code, std::string_view message);

    const std::string& path() const { return file_.path(); }

private:
    JsonLinesFile file_;
};

} // namespace platform
