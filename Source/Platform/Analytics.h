#pragma once
// The local analytics sink: usage events recorded as JSON lines under the data folder.
// Nothing leaves the machine. Owned by the platform facade; any thread (appends are
// locked).
//
// Parameter values are type-erased; a std::string (or a C string), an int or a float is
// kept, any other type is dropped from the event and from its trace text.
//   {"time":"…","event":"open","timed":false,"parameters":{"count":"3","size":2}}

#include <any>
#include <map>
#include <string>
#include <string_view>

#include "Platform/JsonLinesFile.h"

namespace platform {

using AnalyticsParameters = std::map<std::string, std::any>;

class Analytics {
public:
    static constexpr const char* kFileName = "analytics.jsonl";

    // Events go to `folder`/analytics.jsonl; an empty folder records nothing.
    explicit Analytics(const std::string& folder);

    // Records the event; an empty name records nothing.
    void logEvent(std::string_view name, const AnalyticsParameters& parameters, bool timed);

    // The crash-reporter trace of an event: the name, then ` key="value"` for every kept
    // parameter in key order.
    static std::string traceText(std::string_view name, const AnalyticsParameters& parameters);

    const std::string& path() const { return file_.path(); }

private:
    JsonLinesFile file_;
};

} // namespace platform
