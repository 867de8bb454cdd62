#pragma once
// The device language and measurement system from POSIX locale names
// ("language[_territory][.codeset][@modifier]", such as "fr_FR.UTF-8"). Pure functions;
// any thread.

#include <string>
#include <string_view>

namespace platform {

class LinuxLocale {
public:
    // The first non-empty of LC_ALL, the category's variable (such as "LC_MESSAGES") and
    // LANG, or "".
    static std::string fromEnvironment(const char* category);

    // The localisation table's column code of a locale: the language ("fr_FR.UTF-8"
    // gives "fr", "pt_BR" gives "pt"), with Chinese split by script ("zh_TW", "zh_HK",
    // "zh_MO" give "zh-Hant"; other Chinese "zh-Hans"). "" for "C", "POSIX", an empty
    // name or one that names no language.
    static std::string languageCode(std::string_view locale);

    // False for the territories that measure in feet and inches (US, Liberia, Myanmar).
    static bool usesMetricSystem(std::string_view locale);
};

} // namespace platform
