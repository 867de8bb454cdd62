/*
 * Settles which address the questions page is read from. The one-argument form reads the
 * language's setting from the environment on each call and hands it to the other form, where an
 * unset variable and a blank one both lead to the shipped page.
 */
#include "GUI/Onboarding/HelpFaqPage.h"

#include <cstdlib>

#include "GUI/Toolkit/Resources.h"
#include "Platform/Logger.h"

namespace onboarding {

namespace {

bool isFrenchLanguage(const QString& languageId) {
    // The match is exact, so "FR" or "fr-CA" gets the English page.
    return languageId == QLatin1String("fr");
}

} // namespace

QUrl helpFaqUrl(const QString& languageId) {
    const char* setting =
        std::getenv(isFrenchLanguage(languageId) ? kFaqUrlFrenchVariable : kFaqUrlEnglishVariable);
    return helpFaqUrl(languageId, setting ? QString::fromUtf8(setting) : QString());
}

QUrl helpFaqUrl(const QString& languageId, const QString& setting) {
    const bool french = isFrenchLanguage(languageId);
    const QString site = setting.trimmed();
    if (!site.isEmpty()) {
        // Strict parsing makes a malformed address invalid instead of repairing it.
        const QUrl address(site, QUrl::StrictMode);
        if (address.isValid() && address.scheme() == QLatin1String("https") && !address.host().isEmpty())
            return address;
        // The address itself is not written: only that the setting was refused.
        VMR_LOG_WARNING("%s is not an https address: the shipped questions page is shown",
                        french ? kFaqUrlFrenchVariable : kFaqUrlEnglishVariable);
    }
    return QUrl::fromLocalFile(
        toolkit::Resources::path(QString::fromLatin1(french ? kFaqFrenchPage : kFaqEnglishPage)));
}

} // namespace onboarding
