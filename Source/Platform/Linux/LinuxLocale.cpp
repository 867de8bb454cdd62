/*
 * Picks the user's locale name from the environment and derives the language code and the
 * measurement system from it. Both derivations go through one parser that cuts the name into
 * language and territory, so neither is affected by codeset or modifier. No state is kept; a name
 * is parsed afresh on each call.
 */
#include "Platform/Linux/LinuxLocale.h"

#include <cstdlib>

#include "Utilities/StringHelper.h"

namespace platform {

namespace {

struct LocaleParts {
    std::string language;  // lower case
    std::string territory; // upper case as written
};

// Splits "ll_CC.codeset@modifier"; '-' is accepted in place of '_'.
LocaleParts parse(std::string_view locale) {
    // "de-AT.UTF-8@euro" shrinks to "de-AT", then splits into "de" and "AT". Without '@' or '.'
    // find() gives npos and substr() keeps the whole text.
    locale = locale.substr(0, locale.find('@'));
    locale = locale.substr(0, locale.find('.'));
    const size_t separator = locale.find_first_of("_-");
    LocaleParts parts;
    parts.language = utilities::StringHelper::toLower(locale.substr(0, separator));
    if (separator != std::string_view::npos) parts.territory = std::string(locale.substr(separator + 1));
    return parts;
}

// Expects the lower-cased code from parse(): "c" is too short and "posix" too long to pass.
bool isLanguage(const std::string& code) {
    if (code.size() < 2 || code.size() > 3) return false;
    for (char c : code)
        if (c < 'a' || c > 'z') return false;
    return true;
}

} // namespace

std::string LinuxLocale::fromEnvironment(const char* category) {
    for (const char* name : {"LC_ALL", category, "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) return value;
    }
    return {};
}

std::string LinuxLocale::languageCode(std::string_view locale) {
    const LocaleParts parts = parse(locale);
    if (!isLanguage(parts.language)) return {}; // also "C" and "POSIX"
    if (parts.language == "zh") {
        const std::string t = parts.territory;
        return t == "TW" || t == "HK" || t == "MO" || t == "Hant" ? "zh-Hant" : "zh-Hans";
    }
    return parts.language;
}

bool LinuxLocale::usesMetricSystem(std::string_view locale) {
    const std::string territory = parse(locale).territory;
    return territory != "US" && territory != "LR" && territory != "MM";
}

} // namespace platform
