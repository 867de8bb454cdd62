#pragma once
// The credits screen's rows: the section headers, then per section the role titles and,
// at the same index, the names in that role (one to three lines, separated by line
// feeds). Section 0 is the Velmora project's roles; section 1 the open-source libraries
// and fonts that the program links or ships, each line "name — licence" with the name
// as Data/GUI/licenses.txt heads its entry. Plain texts, not translated. Built once, at
// first read; main thread.

#include <QString>
#include <QStringList>

namespace onboarding {

// Separates a library's name from its licence on a line of section 1.
inline constexpr const char* kCreditLicenceSeparator = " — ";

const QStringList& creditsSectionTitles();
const QStringList& publisherCreditTitles();
const QStringList& publisherCreditNames();
const QStringList& studioCreditTitles();
const QStringList& studioCreditNames();

} // namespace onboarding
