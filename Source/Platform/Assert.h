#pragma once
// Checks of programming errors that stay in every build. VMR_ASSERT(cond, fallback, format,
// ...) tests `cond`; when it is false it logs one line at the ASSERT level with the file,
// the line, the formatted message and the condition's text, then makes the enclosing
// function return `fallback`. VMR_ASSERT_VOID(cond, format, ...) is the form for
// functions that return nothing. The fallback leaves the program in a sound state (the
// request refused, nothing changed), so a broken caller shows in the log instead of
// corrupting data; tests read the line through ScopedLogCapture.
//
// Unlike assert(), neither macro depends on NDEBUG: the check runs in release builds too.
// Keep conditions cheap and free of side effects; the message's arguments are evaluated
// only when the check fails.
//
// Logs through the Logger, so any thread may fail a check.

#include "Platform/Logger.h"

namespace platform {

// Writes the ASSERT line: "<message> (assertion failed: <condition>)".
void assertionFailed(const char* file, int line, const char* condition, const char* format, ...)
    __attribute__((format(printf, 4, 5)));

} // namespace platform

#define VMR_ASSERT(cond, fallback, ...)                                                                      \
    do {                                                                                                     \
        if (!(cond)) [[unlikely]] {                                                                          \
            ::platform::assertionFailed(__FILE__, __LINE__, #cond, __VA_ARGS__);                             \
            return fallback;                                                                                 \
        }                                                                                                    \
    } while (false)

#define VMR_ASSERT_VOID(cond, ...)                                                                           \
    do {                                                                                                     \
        if (!(cond)) [[unlikely]] {                                                                          \
            ::platform::assertionFailed(__FILE__, __LINE__, #cond, __VA_ARGS__);                             \
            return;                                                                                          \
        }                                                                                                    \
    } while (false)
