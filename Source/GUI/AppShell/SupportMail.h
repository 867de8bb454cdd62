#pragma once
// The support mail's body, one builder for every screen that writes to the support team
// (the about screen, the help screen): the user's introduction, the system-information
// heading and the lines that describe the machine, the language, the version and the
// date, in UTC. The heading and the line labels are not localised: the support team reads
// every report alike. The labels below must stay equal to the help screen's own constants.
//
// And the recipient rule both share: the support address is the setting
// VELMORA_SUPPORT_EMAIL, with no default; unset, the mail goes out with no recipient and
// one WARNING names the setting. Stateless; main thread.

#include <QDateTime>
#include <QString>
#include <string>
#include <vector>

#include "GUI/Toolkit/Texts.h"

namespace shell {

inline constexpr const char* kSupportMailSubject = "Crash report";
inline constexpr const char* kDeviceModelPrefix = "Device model: ";
inline constexpr const char* kOsVersionPrefix = "iOS version: ";
inline constexpr const char* kDatePrefix = "Date: ";
inline constexpr const char* kDeviceLanguagePrefix = "Device language: ";
inline constexpr const char* kVersionPrefix = "Velmora version: ";
inline constexpr toolkit::TextKey kSupportMailIntroduction{"SUPPORT_MAIL_INITIAL_BODY"};

// The about screen names the machine by its identifier; the help screen by its name and
// its identifier ("name - identifier").
enum class SupportMailVariant { About, Help };

// What the body says, gathered once (currentSupportMailFacts) so that tests can fix it.
struct SupportMailFacts {
    QString introduction;
    QString modelName;
    QString modelIdentifier;
    QString osVersion;
    QString language;
    QString productName;
    QString versionName;
    QString versionCode;
    QDateTime date;
};

// The facts of this machine and program at `now`: the localised introduction, the
// device's model and OS version (toolkit::DeviceInfo), the first preferred UI language,
// and the product name and version from the core (empty before the core exists).
SupportMailFacts currentSupportMailFacts(const QDateTime& now);

// The date as the body writes it: "yyyy-MM-dd HH:mm:ss +0000", in UTC.
QString supportMailDate(const QDateTime& date);

// The body: the introduction, four line feeds, U+F8FF " System Informations " U+F8FF,
// two line feeds, then the model, OS, language, version and date lines, each ended by a
// line feed but the last.
QString supportMailBody(SupportMailVariant variant, const SupportMailFacts& facts);

// The support address as a recipient list: the setting's value, or none (with a WARNING
// naming the setting) when it is unset.
std::vector<std::string> supportMailRecipients();

} // namespace shell
