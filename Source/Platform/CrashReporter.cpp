#include "Platform/CrashReporter.h"

#include "Platform/JsonString.h"

namespace platform {

CrashReporter::CrashReporter(const std::string& folder)
    : file_(folder.empty() ? std::string() : folder + "/" + kFileName) {}

void CrashReporter::log(std::string_view text) {
    file_.append("{\"time\":" + JsonString::quote(JsonLinesFile::timestamp()) +
                 ",\"kind\":\"log\",\"text\":" + JsonString::quote(text) + "}");
}

void CrashReporter::recordError(std::string_view domain, int code, std::string_view message) {
    file_.append("{\"time\":" + JsonString::quote(JsonLinesFile::timestamp()) +
                 ",\"kind\":\"error\",\"domain\":" + JsonString::quote(domain) + ",\"code\":" +
                 std::to_string(code) + ",\"userInfo\":{\"message\":" + JsonString::quote(message) + "}}");
}

} // namespace platform
