#pragma once
// The community client's debug lines. They go out at INFO, never at WARNING or above,
// which would reach the crash reporter with the service's bodies in them.
//
// A body or record is logged through textForLog: JSON has the values of the keys
// "token", "pass", "passcrypte" and "access_token" replaced by kLogMask at any depth (in
// objects within arrays too), and so has a member's identifier at an outside sign-in
// provider ("appleSigninSubject", "facebookId"), under its key and wherever else it shows
// in the record's texts (the login and the placeholder e-mail the service derives from
// it); a text that is not JSON is logged as it is, cut at 1 KiB;
// one that is not UTF-8, or that nests deeper than the
// JSON reader goes (it could not be masked), as "nil". Main thread (the logger's).

#include <string>
#include <string_view>

namespace community {

inline constexpr std::string_view kLogMask = "<masked>";
inline constexpr size_t kLogTextLimit = 1024;

void logLine(std::string_view line);

// `body` as it may be logged (above).
std::string textForLog(std::string_view body);

} // namespace community
