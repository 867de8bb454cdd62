// The settings card's samples are in the screenshot harness at every profile.
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include "GUI/Toolkit/Testing/ScreenHarness.h"
#include "Platform/BuildTree.h"

TEST(SettingsSamples, TheHarnessListsTheCardInBothModes) {
    const QStringList lines =
        toolkit::testing::harnessSampleLines(QString::fromUtf8(platform::BuildTree::file("velmora_screens")));
    for (const char* name : {"EditorPanels.Settings2D", "EditorPanels.Settings3D"})
        EXPECT_TRUE(lines.contains(QString::fromLatin1(name) + QStringLiteral(" phone,tablet,desktop plain")))
            << lines.join('\n').toStdString();
}
