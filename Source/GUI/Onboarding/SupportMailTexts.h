#pragma once
// The fixed texts of the support mail: its subject, and the words that begin three lines
// of the system-information block of its body, each followed by its value. They are not
// localised: the support team reads every report alike, whatever the user's language.
// The about screen's support mail (in the app shell, which cannot include this folder)
// keeps the same four texts as its own constants; the two must stay equal.
//
// The operating-system line keeps the wording every support mail has always used; on
// Linux the version that follows it is the Linux one.

namespace onboarding {

inline constexpr const char* supportMailSubject = "Crash report";
inline constexpr const char* deviceModelPrefix = "Device model: ";
inline constexpr const char* osVersionPrefix = "iOS version: ";
inline constexpr const char* datePrefix = "Date: ";

} // namespace onboarding
