#pragma once
// Where the legal pages (privacy policy, legal terms) are read: the one rule shared by
// the about screen and the sign-in form.
//
// The maker's site is the setting VELMORA_WEBSITE_URL (an https address, no default).
// Set, a page is that address followed by the page's path, French or English by the
// interface language. Unset (or not https: refused with a WARNING), the page is the copy
// shipped with the program, Data/GUI/Legal/<the path's name>.html, as a file: URL, which
// the web page loads as one of our own pages. Stateless; main thread.

#include <QString>
#include <QUrl>

namespace shell {

enum class LegalPage { PrivacyPolicy, LegalTerms };

inline constexpr const char* kWebsiteUrlVariable = "VELMORA_WEBSITE_URL";
// The folder of the shipped pages, under the data folder.
inline constexpr const char* kLegalPagesFolder = "GUI/Legal";

// The page's path on the maker's site: "/politique-de-confidentialite/" or
// "/privacy-policy/", "/mentions-legales/" or "/legal-terms/"; French for the language
// "fr", English for any other.
QString legalPagePath(LegalPage page, const QString& languageId);
// The address of the page in the language `languageId` (the texts' "lang_id").
QUrl legalPageUrl(LegalPage page, const QString& languageId);
// The same with the site given (empty: none), for tests.
QUrl legalPageUrl(LegalPage page, const QString& languageId, const QString& website);

} // namespace shell
