// The screenshot harness carries the shell's samples: the shell's library is linked whole
// into it beside the toolkit's, or its statically registered samples would be dropped.
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include "GUI/Toolkit/Testing/ScreenHarness.h"
#include "Platform/BuildTree.h"

TEST(ShellSamples, TheHarnessListsTheContentProgressScreenAtEveryProfile) {
    const QStringList lines =
        toolkit::testing::harnessSampleLines(QString::fromUtf8(platform::BuildTree::file("velmora_screens")));
    EXPECT_TRUE(lines.contains(QStringLiteral("OnDemandResourcesViewController phone,tablet,desktop plain")))
        << lines.join('\n').toStdString();
    // The main window's sample draws the launch screen over the real core, on GL.
    EXPECT_TRUE(lines.contains(QStringLiteral("Main phone,tablet,desktop gl")))
        << lines.join('\n').toStdString();
}

TEST(ShellSamples, TheHarnessListsTheTabBarAtEveryProfile) {
    const QStringList lines =
        toolkit::testing::harnessSampleLines(QString::fromUtf8(platform::BuildTree::file("velmora_screens")));
    EXPECT_TRUE(lines.contains(QStringLiteral("TabBar phone,tablet,desktop plain")))
        << lines.join('\n').toStdString();
}
