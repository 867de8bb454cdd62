/*
 * Formats the message of a failed check first, because the log call has a format and arguments of
 * its own.
 */
#include "Platform/Assert.h"

#include <cstdarg>
#include <string>

#include "Utilities/StringHelper.h"

namespace platform {

void assertionFailed(const char* file, int line, const char* condition, const char* format, ...) {
    va_list args;
    va_start(args, format);
    // A null format leaves the message empty; the condition is still logged.
    const std::string message = format ? utilities::StringHelper::formatv(format, args) : std::string();
    va_end(args);
    Logger::log(kLogAssert, file, line, "%s (assertion failed: %s)", message.c_str(), condition);
}

} // namespace platform
