#pragma once
// What the credits screen shows: the credits table or the licence text. The about menu
// and the editor's settings name it by text through the screen's "type" property.

#include <QString>
#include <optional>

namespace onboarding {

enum class AboutType { Credits, Licenses };

inline constexpr const char* kCreditsTypeName = "credits";
inline constexpr const char* kLicensesTypeName = "licenses";

inline QString aboutTypeName(AboutType type) {
    return QString::fromLatin1(type == AboutType::Licenses ? kLicensesTypeName : kCreditsTypeName);
}

// The type a text names; none for any other text.
inline std::optional<AboutType> aboutTypeNamed(const QString& name) {
    if (name == QLatin1String(kCreditsTypeName)) return AboutType::Credits;
    if (name == QLatin1String(kLicensesTypeName)) return AboutType::Licenses;
    return std::nullopt;
}

} // namespace onboarding
