// The screenshot harness carries the shell screens' samples: their library is linked whole
// into it, or its statically registered samples would be dropped.
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include "GUI/Toolkit/Testing/ScreenHarness.h"
#include "Platform/BuildTree.h"

TEST(ShellScreensSamples, TheHarnessListsTheDeveloperMenuAndBothMenuBarsAtEveryProfile) {
    const QStringList lines =
        toolkit::testing::harnessSampleLines(QString::fromUtf8(platform::BuildTree::file("velmora_screens")));
    for (const char* sample : {"DeveloperMenu", "MenuBar", "iPadMenuBar"})
        EXPECT_TRUE(
            lines.contains(QStringLiteral("%1 phone,tablet,desktop plain").arg(QLatin1String(sample))))
            << sample << "\n"
            << lines.join('\n').toStdString();
}
