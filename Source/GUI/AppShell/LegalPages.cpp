/*
 * Turns a legal page and a language id into the address to show: the page under the configured
 * website when that setting passes the checks, else the HTML file shipped with the app. The path
 * from legalPagePath serves both, as the end of the web address and as the source of the file
 * name.
 */
#include "GUI/AppShell/LegalPages.h"

#include <cstdlib>

#include "GUI/Toolkit/Resources.h"
#include "Platform/Logger.h"

namespace shell {

namespace legal_pages_detail {

// Removes every slash, not just the outer ones: "/privacy-policy/" becomes "privacy-policy".
QString pageName(const QString& path) {
    QString name = path;
    name.remove(QLatin1Char('/'));
    return name;
}

} // namespace legal_pages_detail

using namespace legal_pages_detail;

QString legalPagePath(LegalPage page, const QString& languageId) {
    // Only the exact id "fr" gives French; an empty id or a longer one such as "fr-CA" gives
    // English.
    const bool french = languageId == QLatin1String("fr");
    switch (page) {
    case LegalPage::PrivacyPolicy:
        return french ? QStringLiteral("/politique-de-confidentialite/") : QStringLiteral("/privacy-policy/");
    case LegalPage::LegalTerms:
        return french ? QStringLiteral("/mentions-legales/") : QStringLiteral("/legal-terms/");
    }
    return {};
}

QUrl legalPageUrl(LegalPage page, const QString& languageId) {
    const char* website = std::getenv(kWebsiteUrlVariable);
    return legalPageUrl(page, languageId, website ? QString::fromUtf8(website) : QString());
}

QUrl legalPageUrl(LegalPage page, const QString& languageId, const QString& website) {
    const QString path = legalPagePath(page, languageId);
    // Trailing slashes are dropped below because the path brings its own leading one. A blank
    // setting goes to the shipped page without a warning.
    QString site = website.trimmed();
    if (!site.isEmpty()) {
        while (site.endsWith(QLatin1Char('/'))) site.chop(1);
        const QUrl address(site + path, QUrl::StrictMode);
        if (address.isValid() && address.scheme() == QLatin1String("https") && !address.host().isEmpty())
            return address;
        // The address itself is not written: only that the setting was refused.
        VMR_LOG_WARNING("%s is not an https address: the shipped legal pages are shown", kWebsiteUrlVariable);
    }
    const QString relative =
        QString::fromLatin1(kLegalPagesFolder) + QLatin1Char('/') + pageName(path) + QStringLiteral(".html");
    return QUrl::fromLocalFile(toolkit::Resources::path(relative));
}

} // namespace shell
