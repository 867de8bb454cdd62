// The screenshot harness carries the floating panels' gallery (the indoor-area panel in
// both corner styles, the copy panel with a thumbnail, the dashed edges).
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include "GUI/Toolkit/Testing/ScreenHarness.h"
#include "Platform/BuildTree.h"

TEST(FloatingPanelsSamples, TheHarnessListsTheFloatingPanelsAtEveryProfile) {
    const QStringList lines =
        toolkit::testing::harnessSampleLines(QString::fromUtf8(platform::BuildTree::file("velmora_screens")));
    EXPECT_TRUE(lines.contains(QStringLiteral("EditorPanels.Floating phone,tablet,desktop plain")))
        << lines.join('\n').toStdString();
}
