/*
 * Gathers the facts of the machine and program, then formats them into the text of a support mail.
 * Gathering and formatting are separate: supportMailBody reads only its arguments, so equal facts
 * give equal bodies. The recipient comes from the device services and is independent of the body.
 */
#include "GUI/AppShell/SupportMail.h"

#include <QLocale>
#include <QStringList>
#include <QTimeZone>

#include "GUI/AppShell/AppGlobals.h"
#include "GUI/Bindings/Application.h"
#include "GUI/Bindings/PlatformSpecifications.h"
#include "GUI/Toolkit/DeviceInfo.h"
#include "Platform/Linux/DeviceServices.h"
#include "Platform/Logger.h"

namespace shell {

namespace support_mail_detail {

// The logo character the support team's filters look for, around the heading.
const QChar kLogo(0xF8FF);

} // namespace support_mail_detail

using namespace support_mail_detail;

SupportMailFacts currentSupportMailFacts(const QDateTime& now) {
    SupportMailFacts facts;
    facts.introduction = toolkit::Texts::get(kSupportMailIntroduction);
    facts.modelIdentifier = toolkit::DeviceInfo::deviceModelIdentifier();
    facts.modelName = toolkit::DeviceInfo::modelName();
    facts.osVersion = toolkit::DeviceInfo::osVersionString();
    const QStringList languages = QLocale::system().uiLanguages();
    // Falls back to the system locale's name when the system lists no UI language, so that the
    // line is not left blank.
    facts.language = languages.isEmpty() ? QLocale::system().name() : languages.first();
    // Before the core exists the three fields stay empty, and the body's line reads "Velmora
    // version:  - v:".
    if (bindings::Application* app = AppGlobals::shared().app()) {
        facts.productName = QString::fromStdString(app->getProductName());
        facts.versionName = QString::fromStdString(app->getPlatformSpecifications().getVersionName());
        facts.versionCode = QString::fromStdString(app->getPlatformSpecifications().getVersionCode());
    }
    facts.date = now;
    return facts;
}

QString supportMailDate(const QDateTime& date) {
    // Converted first, since the suffix is fixed text: noon at two hours ahead of UTC is written
    // as 10:00:00 +0000.
    return date.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral(" +0000");
}

QString supportMailBody(SupportMailVariant variant, const SupportMailFacts& facts) {
    // The variant changes this line alone; the rest of the body is the same for both screens.
    const QString model = variant == SupportMailVariant::Help
                              ? facts.modelName + QStringLiteral(" - ") + facts.modelIdentifier
                              : facts.modelIdentifier;
    QString body = facts.introduction;
    // Four line feeds leave three blank lines under the introduction, where the user can write.
    body += QStringLiteral("\n\n\n\n");
    body += kLogo + QStringLiteral(" System Informations ") + kLogo;
    body += QStringLiteral("\n\n");
    body += QLatin1String(kDeviceModelPrefix) + model + QLatin1Char('\n');
    body += QLatin1String(kOsVersionPrefix) + facts.osVersion + QLatin1Char('\n');
    body += QLatin1String(kDeviceLanguagePrefix) + facts.language + QLatin1Char('\n');
    body += QLatin1String(kVersionPrefix) + facts.productName + QStringLiteral(" - v") + facts.versionName +
            QLatin1Char(':') + facts.versionCode + QLatin1Char('\n');
    // The date comes last and has no line feed after it; a line added below must first end this
    // one.
    body += QLatin1String(kDatePrefix) + supportMailDate(facts.date);
    return body;
}

std::vector<std::string> supportMailRecipients() {
    const std::string address = platform::DeviceServices::supportAddress();
    if (address.empty()) {
        // Logged at each call while the address is unset. The message names the setting, so
        // whoever runs the program can tell what to fill in.
        VMR_LOG_WARNING("%s is not set: the support mail has no recipient",
                        platform::DeviceServices::kSupportEmailVariable);
        return {};
    }
    return {address};
}

} // namespace shell
