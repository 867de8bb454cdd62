#include "Platform/CrashReporter.h"

namespace platform {

CrashReporter::CrashReporter(const std::string& folder)
    : file_(folder.empty() ? std::string() : folder + "/" + kFileName) {}

void CrashReporter::log(std::string_view text) {
    file_.append("{\"time\":" + JsonLinesFile::quote(JsonLinesFile::timestamp()) +
                 ",\"kind\":\"log\",\"text\":" + JsonLinesFile::quote(text) + "}");
}

void CrashReporter::recordError(std::string_view domain, int code, std::string_view message) {
    file_.append("{\"time\":" + JsonLinesFile::quote(JsonLinesFile::timestamp()) +
                 ",\"kind\":\"error\",\"domain\":" + JsonLinesFile::quote(domain) + ",\"code\":" +
                 std::to_string(code) + ",\"userInfo\":{\"message\":" + JsonLinesFile::quote(message) + "}}");
}

} // namespace platform
