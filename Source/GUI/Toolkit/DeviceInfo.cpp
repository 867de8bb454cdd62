/*
 * Finds out what machine this is from environment variables, uname, firmware files and os-release,
 * and turns the raw texts into a readable name and a three-number version. A name is looked up in
 * a fixed table of identifiers first; what is not found there falls back to the simulated device,
 * the firmware's texts or the identifier itself. The version tries os-release, then the kernel's
 * release. The overloads that take paths and identifiers do the work, and those without arguments
 * supply this machine's values.
 */
#include "GUI/Toolkit/DeviceInfo.h"

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QStringList>
#include <sys/utsname.h>

#include "GUI/Toolkit/DeviceProfile.h"

namespace toolkit {

namespace {

// One row of the table: several hardware variants share one name.
struct Model {
    const char* name;
    // Room for four; the unnamed places are null by aggregate initialisation, and knownModel()
    // skips them. A device with five identifiers needs a larger array.
    const char* identifiers[4]; // the rest null
};

// The known devices: a name and the identifiers the system reports for it.
const Model kModels[] = {
    {"iPhone", {"iPhone1,1"}},
    {"iPhone 3G", {"iPhone1,2"}},
    {"iPhone 3GS", {"iPhone2,1"}},
    {"iPhone 4", {"iPhone3,1", "iPhone3,2", "iPhone3,3"}},
    {"iPhone 4s", {"iPhone4,1"}},
    {"iPhone 5", {"iPhone5,1", "iPhone5,2"}},
    {"iPhone 5c", {"iPhone5,3", "iPhone5,4"}},
    {"iPhone 5s", {"iPhone6,1", "iPhone6,2"}},
    {"iPhone 6", {"iPhone7,2"}},
    {"iPhone 6 Plus", {"iPhone7,1"}},
    {"iPhone 6s", {"iPhone8,1"}},
    {"iPhone 6s Plus", {"iPhone8,2"}},
    {"iPhone 7", {"iPhone9,1", "iPhone9,3"}},
    {"iPhone 7 Plus", {"iPhone9,2", "iPhone9,4"}},
    {"iPhone 8", {"iPhone10,1", "iPhone10,4"}},
    {"iPhone 8 Plus", {"iPhone10,2", "iPhone10,5"}},
    {"iPhone X", {"iPhone10,3", "iPhone10,6"}},
    {"iPhone XS", {"iPhone11,2"}},
    {"iPhone XS Max", {"iPhone11,4", "iPhone11,6"}},
    {"iPhone XR", {"iPhone11,8"}},
    {"iPhone 11", {"iPhone12,1"}},
    {"iPhone 11 Pro", {"iPhone12,3"}},
    {"iPhone 11 Pro Max", {"iPhone12,5"}},
    {"iPhone 12 mini", {"iPhone13,1"}},
    {"iPhone 12", {"iPhone13,2"}},
    {"iPhone 12 Pro", {"iPhone13,3"}},
    {"iPhone 12 Pro Max", {"iPhone13,4"}},
    {"iPhone 13 mini", {"iPhone14,4"}},
    {"iPhone 13", {"iPhone14,5"}},
    {"iPhone 13 Pro", {"iPhone14,2"}},
    {"iPhone 13 Pro Max", {"iPhone14,3"}},
    {"iPhone 14", {"iPhone14,7"}},
    {"iPhone 14 Plus", {"iPhone14,8"}},
    {"iPhone 14 Pro", {"iPhone15,2"}},
    {"iPhone 14 Pro Max", {"iPhone15,3"}},
    {"iPhone 15", {"iPhone15,4"}},
    {"iPhone 15 Plus", {"iPhone15,5"}},
    {"iPhone 15 Pro", {"iPhone16,1"}},
    {"iPhone 15 Pro Max", {"iPhone16,2"}},
    {"iPhone SE", {"iPhone8,4"}},
    {"iPhone SE (2nd generation)", {"iPhone12,8"}},
    {"iPhone SE (3rd generation)", {"iPhone14,6"}},
    {"iPad 1", {"iPad1,1"}},
    {"iPad 2", {"iPad2,1", "iPad2,2", "iPad2,3", "iPad2,4"}},
    {"iPad (3rd generation)", {"iPad3,1", "iPad3,2", "iPad3,3"}},
    {"iPad (4th generation)", {"iPad3,4", "iPad3,5", "iPad3,6"}},
    {"iPad (5th generation)", {"iPad6,11", "iPad6,12"}},
    {"iPad (6th generation)", {"iPad7,5", "iPad7,6"}},
    {"iPad (7th generation)", {"iPad7,11", "iPad7,12"}},
    {"iPad (8th generation)", {"iPad11,6", "iPad11,7"}},
    {"iPad (9th generation)", {"iPad12,1", "iPad12,2"}},
    {"iPad (10th generation)", {"iPad13,18", "iPad13,19"}},
    {"iPad Air", {"iPad4,1", "iPad4,2", "iPad4,3"}},
    {"iPad Air 2", {"iPad5,3", "iPad5,4"}},
    {"iPad Air (3rd generation)", {"iPad11,3", "iPad11,4"}},
    {"iPad Air (4th generation)", {"iPad13,1", "iPad13,2"}},
    {"iPad Air (5th generation)", {"iPad13,16", "iPad13,17"}},
    {"iPad mini", {"iPad2,5", "iPad2,6", "iPad2,7"}},
    {"iPad mini 2", {"iPad4,4", "iPad4,5", "iPad4,6"}},
    {"iPad mini 3", {"iPad4,7", "iPad4,8", "iPad4,9"}},
    {"iPad mini 4", {"iPad5,1", "iPad5,2"}},
    {"iPad mini (5th generation)", {"iPad11,1", "iPad11,2"}},
    {"iPad mini (6th generation)", {"iPad14,1", "iPad14,2"}},
    {"iPad Pro (9.7-inch)", {"iPad6,3", "iPad6,4"}},
    {"iPad Pro (10.5-inch)", {"iPad7,3", "iPad7,4"}},
    {"iPad Pro (11-inch) (1st generation)", {"iPad8,1", "iPad8,2", "iPad8,3", "iPad8,4"}},
    {"iPad Pro (11-inch) (2nd generation)", {"iPad8,9", "iPad8,10"}},
    {"iPad Pro (11-inch) (3rd generation)", {"iPad13,4", "iPad13,5", "iPad13,6", "iPad13,7"}},
    {"iPad Pro (11-inch) (4th generation)", {"iPad14,3", "iPad14,4"}},
    {"iPad Pro (12.9-inch) (1st generation)", {"iPad6,7", "iPad6,8"}},
    {"iPad Pro (12.9-inch) (2nd generation)", {"iPad7,1", "iPad7,2"}},
    {"iPad Pro (12.9-inch) (3rd generation)", {"iPad8,5", "iPad8,6", "iPad8,7", "iPad8,8"}},
    {"iPad Pro (12.9-inch) (4th generation)", {"iPad8,11", "iPad8,12"}},
    {"iPad Pro (12.9-inch) (5th generation)", {"iPad13,8", "iPad13,9", "iPad13,10", "iPad13,11"}},
    {"iPad Pro (12.9-inch) (6th generation)", {"iPad14,5", "iPad14,6"}},
    {"iPod Touch", {"iPod1,1"}},
    {"iPod Touch 2G", {"iPod2,1"}},
    {"iPod Touch 3G", {"iPod3,1"}},
    {"iPod Touch 4G", {"iPod4,1"}},
    {"iPod touch (5th generation)", {"iPod5,1"}},
    {"iPod touch (6th generation)", {"iPod7,1"}},
    {"iPod touch (7th generation)", {"iPod9,1"}},
    {"Apple TV", {"AppleTV5,3"}},
    {"Apple TV 4K", {"AppleTV6,2"}},
};

const char* const kSimulatorIdentifiers[] = {"i386", "x86_64", "arm64"};

// Turns the table inside out, from identifier to name, once at the first call. An unknown
// identifier gives an empty string, which the callers take as "not in the table": "iPhone10,6"
// gives "iPhone X", "x86_64" gives nothing.
QString knownModel(const QString& identifier) {
    static const QHash<QString, QString> names = [] {
        QHash<QString, QString> byIdentifier;
        // insert() replaces an earlier entry, so if two rows shared an identifier the later row
        // would win.
        for (const Model& model : kModels)
            for (const char* identifier : model.identifiers)
                if (identifier) byIdentifier.insert(QLatin1String(identifier), QLatin1String(model.name));
        return byIdentifier;
    }();
    return names.value(identifier);
}

// Compares whole identifiers, case included.
bool isSimulator(const QString& identifier) {
    for (const char* simulator : kSimulatorIdentifiers)
        if (identifier == QLatin1String(simulator)) return true;
    return false;
}

// A small text file of the system (a firmware field, os-release); empty when unreadable.
QByteArray readSmallFile(const QString& path) {
    // Bounds the read, so an unexpectedly large file cannot fill memory; anything past 64 KiB is
    // dropped.
    constexpr qint64 kMaxBytes = 64 * 1024;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.read(kMaxBytes);
}

// The first one, two or three numbers of a version text, as "major.minor.patch".
QString threeNumbers(const QString& text) {
    // Anchored at the start, with the second and third numbers optional: "6.1.0-18-amd64" captures
    // 6, 1 and 0, while a text that starts with a letter does not match and gives an empty result.
    static const QRegularExpression leading(QStringLiteral("^(\\d+)(?:\\.(\\d+))?(?:\\.(\\d+))?"));
    const QRegularExpressionMatch match = leading.match(text);
    if (!match.hasMatch()) return {};
    QStringList numbers;
    for (int group = 1; group <= 3; ++group) {
        bool ok = false;
        // A group that took no part is an empty text, which fails to convert and counts as 0.
        // Going through a number also drops leading zeros: "22.04" becomes "22.4.0".
        const qulonglong number = match.captured(group).toULongLong(&ok);
        if (!ok && !match.captured(group).isEmpty()) return {}; // too long to be a number
        numbers << QString::number(ok ? number : 0);
    }
    return numbers.join(QLatin1Char('.'));
}

// Gives the value of the first VERSION_ID line without its quotes, or an empty text when there is
// no such line. threeNumbers() then makes the version of it.
QString versionId(const QByteArray& osRelease) {
    for (const QByteArray& rawLine : osRelease.split('\n')) {
        const QByteArray line = rawLine.trimmed();
        // The name must open the line, so a commented-out entry is passed over.
        if (!line.startsWith("VERSION_ID=")) continue;
        // sizeof counts the literal's closing zero, hence the minus one: 12 - 1 skips the 11
        // characters up to and including the equals sign.
        QByteArray value = line.mid(int(sizeof "VERSION_ID=") - 1).trimmed();
        // Strips one pair of matching quotes, single or double. The size check keeps a lone quote
        // from being taken for both ends of a pair.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front())
            value = value.mid(1, value.size() - 2);
        return QString::fromUtf8(value);
    }
    return {};
}

} // namespace

// Follows the device profile, not the model identifier, so a profile simulated or set later
// changes the answer.
DeviceEnum::Device DeviceEnum::current() {
    return DeviceProfile::current().idiom() == DeviceProfile::Idiom::Pad ? iPad : iPhone;
}

QString DeviceInfo::deviceModelIdentifier() {
    // Read anew on each call; an empty variable counts as unset.
    const QString simulated = qEnvironmentVariable(kModelVariable);
    if (!simulated.isEmpty()) return simulated;
    // Zeroed first because the whole machine field is scanned below, including the bytes after the
    // terminator.
    struct utsname names {};
    if (::uname(&names) != 0) return {};
    return identifierFromMachineField(names.machine, sizeof names.machine);
}

// Skips zero bytes instead of stopping at the first, so characters after a zero would still be
// appended. The field therefore needs to be zero-filled behind its text.
QString DeviceInfo::identifierFromMachineField(const char* bytes, std::size_t size) {
    QString identifier;
    for (std::size_t i = 0; i < size; ++i)
        if (bytes[i] != 0) identifier.append(QLatin1Char(bytes[i]));
    return identifier;
}

// Needs no firmware files: the table, then the simulator rule, then the identifier as it is. With
// SIMULATOR_MODEL_IDENTIFIER set to "iPhone14,5", "x86_64" gives "Simulator iPhone 13".
QString DeviceInfo::modelName(const QString& identifier) {
    if (const QString known = knownModel(identifier); !known.isEmpty()) return known;
    if (!isSimulator(identifier)) return identifier;
    // The simulated device is named by the table alone: a simulator identifier in the
    // variable names itself, rather than asking the variable again without end.
    const QString simulated = qEnvironmentVariableIsSet(kSimulatorVariable)
                                  ? qEnvironmentVariable(kSimulatorVariable)
                                  : QStringLiteral("iOS");
    // A simulated identifier missing from the table is shown as it stands, so the default "iOS"
    // gives "Simulator iOS".
    const QString known = knownModel(simulated);
    return QStringLiteral("Simulator ") + (known.isEmpty() ? simulated : known);
}

QString DeviceInfo::modelName() {
    // Kept for the life of the process, so a change of the environment variable after the first
    // call does not show here.
    static const QString name = modelName(deviceModelIdentifier(), QLatin1String(kFirmwareFolder));
    return name;
}

// Unlike the overload with the identifier alone, this one has no simulator rule: "x86_64" on a PC
// goes on to the firmware's files.
QString DeviceInfo::modelName(const QString& identifier, const QString& firmwareFolder) {
    if (const QString known = knownModel(identifier); !known.isEmpty()) return known;
    QStringList parts;
    for (const char* field : {"sys_vendor", "product_name"}) {
        // Takes the first line and collapses its white space, so the newline at the end of the
        // file does not get into the name.
        const QString value =
            QString::fromUtf8(readSmallFile(firmwareFolder + QLatin1Char('/') + QLatin1String(field)))
                .section(QLatin1Char('\n'), 0, 0)
                .simplified();
        // A missing or blank field is left out, so one field alone gives a name without a stray
        // space.
        if (!value.isEmpty()) parts << value;
    }
    return parts.isEmpty() ? identifier : parts.join(QLatin1Char(' '));
}

QString DeviceInfo::osVersionString() {
    struct utsname names {};
    // A failed uname leaves the kernel text empty, which ends as "0.0.0" if os-release gives no
    // version either.
    const QString kernel = ::uname(&names) == 0 ? QString::fromLatin1(names.release) : QString();
    return osVersionString(QLatin1String(kOsReleasePath), kernel);
}

QString DeviceInfo::osVersionString(const QString& osReleasePath, const QString& kernelRelease) {
    // An unreadable file, a missing VERSION_ID and a value that does not start with a number all
    // come out empty here, and all lead on to the kernel's release.
    if (const QString fromRelease = threeNumbers(versionId(readSmallFile(osReleasePath)));
        !fromRelease.isEmpty())
        return fromRelease;
    const QString fromKernel = threeNumbers(kernelRelease);
    return fromKernel.isEmpty() ? QStringLiteral("0.0.0") : fromKernel;
}

} // namespace toolkit
