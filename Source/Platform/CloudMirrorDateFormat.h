#pragma once
// The dates that the projects menu shows with a cloud conflict: a short date and a
// short time as the user's locale writes them ("11/14/23, 10:13 PM", "14/11/2023
// 22:13"), through ICU. One formatter per mirror; the main thread.

#include <chrono>
#include <memory>
#include <string>

namespace platform {

class CloudMirrorDateFormat {
public:
    // `locale` is an ICU or POSIX locale name ("fr_FR"); empty: the user's, from the
    // environment. `timeZone` is an IANA name ("Europe/Paris"); empty: the system's.
    explicit CloudMirrorDateFormat(const std::string& locale = {}, const std::string& timeZone = {});
    ~CloudMirrorDateFormat();
    CloudMirrorDateFormat(const CloudMirrorDateFormat&) = delete;
    CloudMirrorDateFormat& operator=(const CloudMirrorDateFormat&) = delete;

    // The date in the short styles, in UTF-8; "" when ICU could not make a formatter.
    std::string format(std::chrono::system_clock::time_point date) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace platform
