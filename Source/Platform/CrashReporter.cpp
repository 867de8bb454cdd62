#include "Platform/CrashReporter.h"

#include "Platform/JsonString.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace platform {

namespace {

std::string logRecord(std::string_view text) {
    return "{\"time\":" + JsonString::quote(JsonLinesFile::timestamp()) +
           ",\"kind\":\"log\",\"text\":" + JsonString::quote(text) + "}";
}

} // namespace

CrashReporter::CrashReporter(const std::string& folder, std::uint64_t maxBytes)
    : file_(folder.empty() ? std::string() : folder + "/" + kFileName),
      previousPath_(folder.empty() ? std::string() : folder + "/" + kPreviousFileName), maxBytes_(maxBytes) {}

void CrashReporter::log(std::string_view text) {
    append(logRecord(text));
}

void CrashReporter::recordError(std::string_view domain, int code, std::string_view message) {
    append("{\"time\":" + JsonString::quote(JsonLinesFile::timestamp()) + ",\"kind\":\"error\",\"domain\":" +
           JsonString::quote(domain) + ",\"code\":" + std::to_string(code) +
           ",\"userInfo\":{\"message\":" + JsonString::quote(message) + "}}");
}

void CrashReporter::append(const std::string& record) {
    if (file_.path().empty()) return;
    const std::uint64_t bytes = record.size() + 1; // and its newline
    const std::lock_guard<std::mutex> lock(mutex_);
    if (!sizeKnown_) {
        size_ = sizeOnDisk();
        sizeKnown_ = true;
    }
    if (size_ + bytes > maxBytes_) {
        size_ = sizeOnDisk();
        // The first record of a file always goes in, however large: a file that held
        // nothing but the rotation line would keep rotating.
        // A file that cannot be moved aside takes no more records: the cap holds.
        if (size_ != 0 && size_ + bytes > maxBytes_ && !rotate()) return;
    }
    file_.append(record);
    size_ += bytes;
}

bool CrashReporter::rotate() {
    std::error_code error;
    std::filesystem::rename(file_.path(), previousPath_, error);
    if (error) {
        // Said once, and not through the logger, which this file sits under.
        if (!reportedRotationFailure_)
            std::fprintf(stderr, "cannot move %s aside, later records are dropped: %s\n",
                         file_.path().c_str(), error.message().c_str());
        reportedRotationFailure_ = true;
        return false;
    }
    const std::string note = logRecord("crash reporter: this file reached " + std::to_string(maxBytes_) +
                                       " bytes; the records before this one are in " + kPreviousFileName);
    file_.append(note);
    size_ = note.size() + 1;
    return true;
}

std::uint64_t CrashReporter::sizeOnDisk() const {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file_.path(), error);
    return error ? 0 : static_cast<std::uint64_t>(size);
}

} // namespace platform
