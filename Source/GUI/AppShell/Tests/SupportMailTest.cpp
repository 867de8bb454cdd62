// The support mail's body as the support team reads it (a golden text per variant, on
// fixed facts), the facts of this machine, and the legal pages' addresses.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTimeZone>
#include <cstdlib>
#include <optional>
#include <string>

#include "GUI/AppShell/LegalPages.h"
#include "GUI/AppShell/SupportMail.h"
#include "GUI/Toolkit/Resources.h"
#include "GUI/Toolkit/Testing/UiTestApp.h"
#include "Platform/LogCapture.h"
#include "Platform/Tests/PlatformTestSupport.h"

namespace shell::testing {
namespace {

// Fixed values make the mail's text the same on every machine and day, so it can be compared to
// the letter.
SupportMailFacts fixedFacts() {
    SupportMailFacts facts;
    facts.introduction = QStringLiteral("Tell us what happened:");
    facts.modelName = QStringLiteral("Lenovo ThinkPad X1");
    facts.modelIdentifier = QStringLiteral("x86_64");
    facts.osVersion = QStringLiteral("12.0.0");
    facts.language = QStringLiteral("fr-FR");
    facts.productName = QStringLiteral("Velmora");
    facts.versionName = QStringLiteral("6.1");
    facts.versionCode = QStringLiteral("610");
    // 11:05:07 in Paris is 09:05:07 UTC.
    facts.date = QDateTime(QDate(2024, 3, 5), QTime(10, 5, 7), QTimeZone(3600));
    return facts;
}

TEST(SupportMailBody, IsTheGoldenTextOfEachVariantWithoutAFinalLineFeed) {
    const QString heading = QChar(0xF8FF) + QStringLiteral(" System Informations ") + QChar(0xF8FF);
    // Both variants share these lines and differ in the device model line above them. The version
    // line joins the product name, the version name and the version code as "v6.1:610". The date
    // is turned into UTC: 10:05:07 at an offset of 3600 seconds reads 09:05:07 +0000. No line feed
    // follows it.
    const QString tail = QStringLiteral("iOS version: 12.0.0\n"
                                        "Device language: fr-FR\n"
                                        "Velmora version: Velmora - v6.1:610\n"
                                        "Date: 2024-03-05 09:05:07 +0000");
    // The About variant gives the model's identifier alone, while the Help variant puts the
    // readable model name before it.
    EXPECT_EQ(supportMailBody(SupportMailVariant::About, fixedFacts()),
              QStringLiteral("Tell us what happened:\n\n\n\n") + heading +
                  QStringLiteral("\n\nDevice model: x86_64\n") + tail);
    EXPECT_EQ(supportMailBody(SupportMailVariant::Help, fixedFacts()),
              QStringLiteral("Tell us what happened:\n\n\n\n") + heading +
                  QStringLiteral("\n\nDevice model: Lenovo ThinkPad X1 - x86_64\n") + tail);
}

class SupportMailFactsTest : public toolkit::testing::UiTestApp {};

TEST_F(SupportMailFactsTest, ComeFromTheDeviceTheTextsAndTheClock) {
    velmora_test::ScopedEnvironment model;
    // The variable stands in for the machine's own model, so the identifier can be checked on any
    // computer.
    model.set("VELMORA_DEVICE_MODEL", "Tablet7,1");
    // The time is handed in, which lets the date be checked to the second.
    const QDateTime now(QDate(2025, 1, 2), QTime(3, 4, 5), QTimeZone::utc());
    const SupportMailFacts facts = currentSupportMailFacts(now);
    EXPECT_EQ(facts.modelIdentifier, QStringLiteral("Tablet7,1"));
    EXPECT_EQ(facts.introduction, toolkit::Texts::get(kSupportMailIntroduction));
    // Two empty strings would also satisfy the comparison above, so the text must be shown to
    // exist.
    EXPECT_FALSE(facts.introduction.isEmpty());
    // The version depends on the machine, so its form is checked instead of its value: two dots
    // make three parts, as in 12.0.0.
    EXPECT_EQ(facts.osVersion.count(QLatin1Char('.')), 2);
    EXPECT_EQ(supportMailDate(facts.date), QStringLiteral("2025-01-02 03:04:05 +0000"));
}

// The inner block ends the first setting before the second case begins. With the variable cleared,
// the result is an empty list and a warning that names the variable to set.
TEST(SupportMailRecipients, AreTheSettingOrNoneWithAWarningNamingIt) {
    {
        velmora_test::ScopedEnvironment support;
        support.set("VELMORA_SUPPORT_EMAIL", "help@velmora.test");
        EXPECT_EQ(supportMailRecipients(), std::vector<std::string>{"help@velmora.test"});
    }
    velmora_test::ScopedEnvironment support;
    support.clear("VELMORA_SUPPORT_EMAIL");
    // The capture has to be open before the call, or the warning would be written without being
    // seen.
    platform::ScopedLogCapture capture;
    EXPECT_TRUE(supportMailRecipients().empty());
    EXPECT_TRUE(capture.contains(platform::kLogWarning,
                                 "VELMORA_SUPPORT_EMAIL is not set: the support mail has no recipient"));
}

TEST(LegalPageUrl, IsTheSitesPageOrTheShippedOneInTheLanguage) {
    const QString shipped = toolkit::Resources::root() + QStringLiteral("/GUI/Legal/");
    // The cases cover three choices. The page and language pick the page's name, and only the
    // exact "fr" picks the French one, so "FR" gets the English page. The site is joined with a
    // single slash whether or not it ends in one, and a path of its own is kept. An empty,
    // malformed or non-https site gives the shipped file instead.
    const struct {
        const char* name;
        LegalPage page;
        const char* language;
        const char* site;
        QString expected;
    } cases[] = {
        {"privacy en", LegalPage::PrivacyPolicy, "en", "https://maker.example",
         "https://maker.example/privacy-policy/"},
        {"privacy fr", LegalPage::PrivacyPolicy, "fr", "https://maker.example/",
         "https://maker.example/politique-de-confidentialite/"},
        {"terms en", LegalPage::LegalTerms, "en", "https://maker.example/base",
         "https://maker.example/base/legal-terms/"},
        {"terms fr", LegalPage::LegalTerms, "fr", "https://maker.example",
         "https://maker.example/mentions-legales/"},
        {"no site", LegalPage::PrivacyPolicy, "en", "",
         QUrl::fromLocalFile(shipped + "privacy-policy.html").toString()},
        {"no site fr", LegalPage::LegalTerms, "fr", "",
         QUrl::fromLocalFile(shipped + "mentions-legales.html").toString()},
        // A site that is not https is not used: the shipped page shows.
        {"plain http", LegalPage::LegalTerms, "en", "http://maker.example",
         QUrl::fromLocalFile(shipped + "legal-terms.html").toString()},
        {"not an address", LegalPage::PrivacyPolicy, "fr", "maker example",
         QUrl::fromLocalFile(shipped + "politique-de-confidentialite.html").toString()},
        {"any other language", LegalPage::PrivacyPolicy, "FR", "https://maker.example",
         "https://maker.example/privacy-policy/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QUrl url = legalPageUrl(c.page, QString::fromLatin1(c.language), QString::fromLatin1(c.site));
        EXPECT_EQ(url.toString(), c.expected);
        // A shipped page must also exist on disk, since a well-formed address to a file that is
        // not there would pass the comparison above.
        if (url.isLocalFile()) {
            EXPECT_TRUE(QFileInfo(url.toLocalFile()).isFile());
        }
    }
}

// Called without a site, the function takes it from the environment. The block ends the first
// setting before the variable is cleared, and the cleared variable leads to the shipped page, as
// an empty site does.
TEST(LegalPageUrl, ReadsTheSiteFromTheSetting) {
    {
        velmora_test::ScopedEnvironment site;
        site.set("VELMORA_WEBSITE_URL", "https://maker.example");
        EXPECT_EQ(legalPageUrl(LegalPage::LegalTerms, QStringLiteral("en")).toString(),
                  QStringLiteral("https://maker.example/legal-terms/"));
    }
    velmora_test::ScopedEnvironment site;
    site.clear("VELMORA_WEBSITE_URL");
    EXPECT_TRUE(legalPageUrl(LegalPage::LegalTerms, QStringLiteral("en")).isLocalFile());
}

} // namespace
} // namespace shell::testing
