/*
 * Checks how DeviceInfo turns a hardware identifier into a device name and how it finds the
 * identifier and the system version. An identifier is looked up in a table; a simulator's is
 * resolved through an environment variable, and one outside the table falls back to firmware files
 * and then to itself. Most inputs are passed in or written to temporary folders, so the results do
 * not depend on the machine. The calls without arguments do read the real machine, and are checked
 * only for their form, for stability or against uname.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <sys/utsname.h>

#include "GUI/Toolkit/DeviceInfo.h"
#include "Platform/Tests/PlatformTestSupport.h"

using toolkit::DeviceInfo;

namespace {

// Replaces the whole content of the file, since WriteOnly truncates. The file closes when the
// function returns, so the code under test sees the complete content. A failed ASSERT_TRUE leaves
// only this helper and not the calling test, and it is the reason the return type must be void.
void write(const QString& path, const QByteArray& content) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

} // namespace

// The table as the support texts must name the devices: every identifier once.
TEST(DeviceInfo, NamesEveryKnownDeviceByItsIdentifier) {
    struct Row {
        const char* name;
        const char* identifiers; // ", " between them
    };
    const Row rows[] = {
        {"iPhone", "iPhone1,1"},
        {"iPhone 3G", "iPhone1,2"},
        {"iPhone 3GS", "iPhone2,1"},
        {"iPhone 4", "iPhone3,1, iPhone3,2, iPhone3,3"},
        {"iPhone 4s", "iPhone4,1"},
        {"iPhone 5", "iPhone5,1, iPhone5,2"},
        {"iPhone 5c", "iPhone5,3, iPhone5,4"},
        {"iPhone 5s", "iPhone6,1, iPhone6,2"},
        {"iPhone 6", "iPhone7,2"},
        {"iPhone 6 Plus", "iPhone7,1"},
        {"iPhone 6s", "iPhone8,1"},
        {"iPhone 6s Plus", "iPhone8,2"},
        {"iPhone 7", "iPhone9,1, iPhone9,3"},
        {"iPhone 7 Plus", "iPhone9,2, iPhone9,4"},
        {"iPhone 8", "iPhone10,1, iPhone10,4"},
        {"iPhone 8 Plus", "iPhone10,2, iPhone10,5"},
        {"iPhone X", "iPhone10,3, iPhone10,6"},
        {"iPhone XS", "iPhone11,2"},
        {"iPhone XS Max", "iPhone11,4, iPhone11,6"},
        {"iPhone XR", "iPhone11,8"},
        {"iPhone 11", "iPhone12,1"},
        {"iPhone 11 Pro", "iPhone12,3"},
        {"iPhone 11 Pro Max", "iPhone12,5"},
        {"iPhone 12 mini", "iPhone13,1"},
        {"iPhone 12", "iPhone13,2"},
        {"iPhone 12 Pro", "iPhone13,3"},
        {"iPhone 12 Pro Max", "iPhone13,4"},
        {"iPhone 13 mini", "iPhone14,4"},
        {"iPhone 13", "iPhone14,5"},
        {"iPhone 13 Pro", "iPhone14,2"},
        {"iPhone 13 Pro Max", "iPhone14,3"},
        {"iPhone 14", "iPhone14,7"},
        {"iPhone 14 Plus", "iPhone14,8"},
        {"iPhone 14 Pro", "iPhone15,2"},
        {"iPhone 14 Pro Max", "iPhone15,3"},
        {"iPhone 15", "iPhone15,4"},
        {"iPhone 15 Plus", "iPhone15,5"},
        {"iPhone 15 Pro", "iPhone16,1"},
        {"iPhone 15 Pro Max", "iPhone16,2"},
        {"iPhone SE", "iPhone8,4"},
        {"iPhone SE (2nd generation)", "iPhone12,8"},
        {"iPhone SE (3rd generation)", "iPhone14,6"},
        {"iPad 1", "iPad1,1"},
        {"iPad 2", "iPad2,1, iPad2,2, iPad2,3, iPad2,4"},
        {"iPad (3rd generation)", "iPad3,1, iPad3,2, iPad3,3"},
        {"iPad (4th generation)", "iPad3,4, iPad3,5, iPad3,6"},
        {"iPad (5th generation)", "iPad6,11, iPad6,12"},
        {"iPad (6th generation)", "iPad7,5, iPad7,6"},
        {"iPad (7th generation)", "iPad7,11, iPad7,12"},
        {"iPad (8th generation)", "iPad11,6, iPad11,7"},
        {"iPad (9th generation)", "iPad12,1, iPad12,2"},
        {"iPad (10th generation)", "iPad13,18, iPad13,19"},
        {"iPad Air", "iPad4,1, iPad4,2, iPad4,3"},
        {"iPad Air 2", "iPad5,3, iPad5,4"},
        {"iPad Air (3rd generation)", "iPad11,3, iPad11,4"},
        {"iPad Air (4th generation)", "iPad13,1, iPad13,2"},
        {"iPad Air (5th generation)", "iPad13,16, iPad13,17"},
        {"iPad mini", "iPad2,5, iPad2,6, iPad2,7"},
        {"iPad mini 2", "iPad4,4, iPad4,5, iPad4,6"},
        {"iPad mini 3", "iPad4,7, iPad4,8, iPad4,9"},
        {"iPad mini 4", "iPad5,1, iPad5,2"},
        {"iPad mini (5th generation)", "iPad11,1, iPad11,2"},
        {"iPad mini (6th generation)", "iPad14,1, iPad14,2"},
        {"iPad Pro (9.7-inch)", "iPad6,3, iPad6,4"},
        {"iPad Pro (10.5-inch)", "iPad7,3, iPad7,4"},
        {"iPad Pro (11-inch) (1st generation)", "iPad8,1, iPad8,2, iPad8,3, iPad8,4"},
        {"iPad Pro (11-inch) (2nd generation)", "iPad8,9, iPad8,10"},
        {"iPad Pro (11-inch) (3rd generation)", "iPad13,4, iPad13,5, iPad13,6, iPad13,7"},
        {"iPad Pro (11-inch) (4th generation)", "iPad14,3, iPad14,4"},
        {"iPad Pro (12.9-inch) (1st generation)", "iPad6,7, iPad6,8"},
        {"iPad Pro (12.9-inch) (2nd generation)", "iPad7,1, iPad7,2"},
        {"iPad Pro (12.9-inch) (3rd generation)", "iPad8,5, iPad8,6, iPad8,7, iPad8,8"},
        {"iPad Pro (12.9-inch) (4th generation)", "iPad8,11, iPad8,12"},
        {"iPad Pro (12.9-inch) (5th generation)", "iPad13,8, iPad13,9, iPad13,10, iPad13,11"},
        {"iPad Pro (12.9-inch) (6th generation)", "iPad14,5, iPad14,6"},
        {"iPod Touch", "iPod1,1"},
        {"iPod Touch 2G", "iPod2,1"},
        {"iPod Touch 3G", "iPod3,1"},
        {"iPod Touch 4G", "iPod4,1"},
        {"iPod touch (5th generation)", "iPod5,1"},
        {"iPod touch (6th generation)", "iPod7,1"},
        {"iPod touch (7th generation)", "iPod9,1"},
        {"Apple TV", "AppleTV5,3"},
        {"Apple TV 4K", "AppleTV6,2"},
    };
    QStringList seen;
    for (const Row& row : rows) {
        // The separator is a comma followed by a space, while the comma inside an identifier has
        // no space after it. "iPhone5,1, iPhone5,2" therefore splits into "iPhone5,1" and
        // "iPhone5,2".
        for (const QString& identifier : QString::fromLatin1(row.identifiers).split(QStringLiteral(", "))) {
            SCOPED_TRACE(identifier.toStdString());
            EXPECT_EQ(DeviceInfo::modelName(identifier), QString::fromLatin1(row.name));
            seen << identifier;
        }
    }
    // The two totals catch a row or an identifier dropped by accident, which the loop alone would
    // not notice. Both must be updated when a device is added.
    EXPECT_EQ(std::size(rows), 84u);
    EXPECT_EQ(seen.size(), 143); // with the three simulator identifiers, 146
    // removeDuplicates() returns how many entries it removed, so 0 proves that no identifier
    // stands in two rows.
    EXPECT_EQ(seen.removeDuplicates(), 0);

    // Exact comparison: anything else is named by itself.
    for (const char* unknown : {"iPhone99,1", "iphone14,2", "iPhone14,2 ", "iPhone14", ""}) {
        // These are near misses of real entries: an unlisted number, a different letter case, a
        // trailing space and a missing second number. A lookup that ignored case, trimmed or
        // matched prefixes would fail here.
        SCOPED_TRACE(unknown);
        EXPECT_EQ(DeviceInfo::modelName(QString::fromLatin1(unknown)), QString::fromLatin1(unknown));
    }
}

TEST(DeviceInfo, ASimulatorIsNamedAfterTheDeviceItSimulates) {
    velmora_test::ScopedEnvironment env;
    // The variable may be set in the environment the tests run in, and would then add a device
    // name to the plain "Simulator iOS" expected below.
    env.clear(DeviceInfo::kSimulatorVariable);
    for (const char* simulator : {"i386", "x86_64", "arm64"}) {
        SCOPED_TRACE(simulator);
        EXPECT_EQ(DeviceInfo::modelName(QString::fromLatin1(simulator)), QStringLiteral("Simulator iOS"));
    }
    struct Case {
        const char* simulated;
        const char* expected;
    };
    // The value of the variable goes through the table and gets the prefix "Simulator ".
    // "iPhone14,2" gives "Simulator iPhone 13 Pro", while "iPhone99,1", which the table lacks, is
    // kept as it is after the prefix.
    const Case cases[] = {
        {"iPhone14,2", "Simulator iPhone 13 Pro"},
        {"iPad13,18", "Simulator iPad (10th generation)"},
        {"iPhone99,1", "Simulator iPhone99,1"},
        // A simulator identifier in the variable names itself (not the variable again,
        // without end).
        {"arm64", "Simulator arm64"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.simulated);
        env.set(DeviceInfo::kSimulatorVariable, c.simulated);
        // The identifier asked for stays "arm64" throughout, so the differences between the
        // results come from the variable alone.
        EXPECT_EQ(DeviceInfo::modelName(QStringLiteral("arm64")), QString::fromLatin1(c.expected));
    }
}

TEST(DeviceInfo, TheIdentifierIsTheSimulatedModelElseTheMachineName) {
    // The length is passed because the field may contain zero bytes, at which a plain C string
    // would end. Here it is 6 characters and 3 explicit zeros, 9 in all; in the next case it is 5
    // characters and 3 zeros, 8 in all.
    EXPECT_EQ(DeviceInfo::identifierFromMachineField("x86_64\0\0\0", 9), QStringLiteral("x86_64"));
    // Zero bytes are skipped wherever they are.
    EXPECT_EQ(DeviceInfo::identifierFromMachineField("\0ar\0m64\0", 8), QStringLiteral("arm64"));

    velmora_test::ScopedEnvironment env;
    // While this variable is set, its value is returned in place of the machine name. Clearing it
    // below brings back the machine field of uname.
    env.set(DeviceInfo::kModelVariable, "iPad13,18");
    EXPECT_EQ(DeviceInfo::deviceModelIdentifier(), QStringLiteral("iPad13,18"));
    env.clear(DeviceInfo::kModelVariable);
    struct utsname names {};
    ASSERT_EQ(::uname(&names), 0);
    EXPECT_EQ(DeviceInfo::deviceModelIdentifier(), QString::fromLatin1(names.machine));
}

TEST(DeviceInfo, AMachineOutsideTheTableIsNamedByItsFirmware) {
    QTemporaryDir firmware;
    ASSERT_TRUE(firmware.isValid());
    // The steps build on each other: the folder is empty at first, then gets a product name, then
    // a vendor. Each expected name relies on the files written so far, so the order matters.
    const QString folder = firmware.path();
    // Unreadable firmware: the identifier.
    EXPECT_EQ(DeviceInfo::modelName(QStringLiteral("x86_64"), folder), QStringLiteral("x86_64"));
    // The files end in a line break, as the firmware files of Linux do, and the expected names
    // show that it must be trimmed.
    write(folder + "/product_name", "ThinkPad X1 Carbon Gen 9\n");
    EXPECT_EQ(DeviceInfo::modelName(QStringLiteral("x86_64"), folder),
              QStringLiteral("ThinkPad X1 Carbon Gen 9"));
    // With both files present the vendor comes first, joined to the product name by one space.
    write(folder + "/sys_vendor", "LENOVO\n");
    EXPECT_EQ(DeviceInfo::modelName(QStringLiteral("x86_64"), folder),
              QStringLiteral("LENOVO ThinkPad X1 Carbon Gen 9"));
    // A known device (a simulated one) keeps its name.
    EXPECT_EQ(DeviceInfo::modelName(QStringLiteral("iPhone14,2"), folder), QStringLiteral("iPhone 13 Pro"));

    // Made once: the same text at every call.
    EXPECT_EQ(DeviceInfo::modelName(), DeviceInfo::modelName());
    // Two empty texts would also pass the comparison above, so this makes sure that there is a
    // name at all.
    EXPECT_FALSE(DeviceInfo::modelName().isEmpty());
}

TEST(DeviceInfo, OsVersionIsThreeNumbersOfTheReleaseElseOfTheKernel) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString osRelease = dir.filePath("os-release");
    struct Case {
        const char* file; // null: no file
        const char* kernel;
        const char* expected;
    };
    const Case cases[] = {
        {"NAME=\"Debian GNU/Linux\"\nVERSION_ID=\"12\"\n", "6.1.0-18-amd64", "12.0.0"},
        {"VERSION_ID=12.4\n", "6.1.0", "12.4.0"},
        {"VERSION_ID='22.04'\n", "6.1.0", "22.4.0"},
        {"VERSION_ID=\"17.2.1.9\"\n", "6.1.0", "17.2.1"},
        {nullptr, "6.1.0-18-amd64", "6.1.0"},
        {"NAME=Arch Linux\n", "6.7.4-arch1-1", "6.7.4"},
        {"VERSION_ID=rolling\n", "5.15", "5.15.0"},
        {"VERSION_ID=99999999999999999999999\n", "6.1.0", "6.1.0"},
        {nullptr, "unknown", "0.0.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file ? c.file : "(no file)");
        // Without this, the file of the previous case would still answer in the cases that must
        // have none.
        QFile::remove(osRelease);
        if (c.file) write(osRelease, c.file);
        EXPECT_EQ(DeviceInfo::osVersionString(osRelease, QString::fromLatin1(c.kernel)),
                  QString::fromLatin1(c.expected));
    }
    // The real version differs between machines, so only its form is checked. The anchors rule out
    // a suffix such as "-18-amd64".
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+$"))
                    .match(DeviceInfo::osVersionString())
                    .hasMatch());
}
