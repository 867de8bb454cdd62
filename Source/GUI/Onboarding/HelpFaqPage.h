#pragma once
// Where the help's questions-and-answers page is read: the maker's support home page in
// French when the interface language is "fr", in English otherwise. The two pages are the
// settings VELMORA_FAQ_URL_FR and VELMORA_FAQ_URL_EN (https addresses, no default). Unset,
// or not an https address (refused with a WARNING that names the setting, not its value),
// the page is our own, shipped as Data/GUI/Help/faq_fr.html or faq_en.html, as a file: URL,
// which the web screen loads as one of our pages. Stateless; main thread.

#include <QString>
#include <QUrl>

namespace onboarding {

inline constexpr const char* kFaqUrlFrenchVariable = "VELMORA_FAQ_URL_FR";
inline constexpr const char* kFaqUrlEnglishVariable = "VELMORA_FAQ_URL_EN";
// The shipped pages, under the data folder.
inline constexpr const char* kFaqFrenchPage = "GUI/Help/faq_fr.html";
inline constexpr const char* kFaqEnglishPage = "GUI/Help/faq_en.html";

// The page for the language `languageId` (the texts' "lang_id"), from the settings.
QUrl helpFaqUrl(const QString& languageId);
// The same with the setting's value given (empty: unset), for tests.
QUrl helpFaqUrl(const QString& languageId, const QString& setting);

} // namespace onboarding
