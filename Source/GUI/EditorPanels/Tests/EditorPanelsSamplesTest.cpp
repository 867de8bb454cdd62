// The screenshot harness carries the panels' gallery: the library is linked whole into it,
// or its statically registered sample would be dropped.
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include "GUI/Toolkit/Testing/ScreenHarness.h"
#include "Platform/BuildTree.h"

TEST(EditorPanelsSamples, TheHarnessListsTheButtonsGalleryAtEveryProfile) {
    const QStringList lines =
        toolkit::testing::harnessSampleLines(QString::fromUtf8(platform::BuildTree::file("velmora_screens")));
    EXPECT_TRUE(lines.contains(QStringLiteral("EditorPanels.Buttons phone,tablet,desktop plain")))
        << lines.join('\n').toStdString();
}

TEST(EditorPanelsSamples, TheHarnessListsTheControlsGalleryAtEveryProfile) {
    const QStringList lines =
        toolkit::testing::harnessSampleLines(QString::fromUtf8(platform::BuildTree::file("velmora_screens")));
    EXPECT_TRUE(lines.contains(QStringLiteral("EditorPanels.Controls phone,tablet,desktop plain")))
        << lines.join('\n').toStdString();
}
