// The profile editor's country list (ICU's regions, named in the device language, sorted
// by the current locale's collation) and the selection pass that follows the typed text.
#include <unicode/uloc.h>

#include <QCollator>
#include <QLocale>
#include <algorithm>

#include "GUI/Account/EditProfileViewController.h"
#include "GUI/AppShell/SharedOperations.h"

namespace account {

std::vector<EditProfileViewController::Country>
EditProfileViewController::loadCountries(const QString& language) {
    const QByteArray displayLocale = (language.isEmpty() ? QStringLiteral("en") : language).toLatin1();
    std::vector<Country> countries;
    for (const char* const* code = uloc_getISOCountries(); code && *code; ++code) {
        // The locale of that region alone ("_FR"), named by its country part.
        const QByteArray identifier = QByteArray("_") + *code;
        UChar name[128];
        UErrorCode status = U_ZERO_ERROR;
        const int32_t length =
            uloc_getDisplayCountry(identifier.constData(), displayLocale.constData(), name, 128, &status);
        const QString codeText = QString::fromLatin1(*code);
        Country country;
        // ICU answers the code itself when it has no name for it.
        if (U_SUCCESS(status) && length > 0)
            country.name = QString::fromUtf16(reinterpret_cast<const char16_t*>(name), length);
        if (country.name.isEmpty() || country.name == codeText)
            country.name = QString::fromLatin1(kCountryNotFound) + codeText;
        country.flag = shell::flagEmoji(codeText).value_or(QString());
        countries.push_back(std::move(country));
    }
    QCollator collator{QLocale()};
    std::stable_sort(countries.begin(), countries.end(), [&collator](const Country& a, const Country& b) {
        return collator.compare(a.name, b.name) < 0;
    });
    return countries;
}

std::vector<int> EditProfileViewController::matchingRows(const QStringList& items, const QString& text) {
    std::vector<int> rows;
    if (text.isEmpty()) return rows;
    const QChar first = text.front();
    for (int row = 0; row < items.size(); ++row) {
        const QString& item = items[row];
        if (!item.isEmpty() && item.front() == first && item.contains(text)) rows.push_back(row);
    }
    return rows;
}

} // namespace account
