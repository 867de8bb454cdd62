// The screenshot harness carries the catalogue browser's header, cells and container.
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include "GUI/Toolkit/Testing/ScreenHarness.h"
#include "Platform/BuildTree.h"

TEST(CatalogueBrowserSamples, TheHarnessListsTheBrowserSamplesAtEveryProfile) {
    const QStringList lines =
        toolkit::testing::harnessSampleLines(QString::fromUtf8(platform::BuildTree::file("velmora_screens")));
    // Each sample must match a whole line of the harness's list, so the three profiles, their
    // order and the closing "plain" all count. On failure the full list is printed beside the name
    // that was not found.
    for (const char* name :
         {"EditorPanels.BrowserHeader", "EditorPanels.CatalogueCells", "EditorPanels.BrowserViewController"})
        EXPECT_TRUE(
            lines.contains(QStringLiteral("%1 phone,tablet,desktop plain").arg(QString::fromLatin1(name))))
            << name << "\n"
            << lines.join('\n').toStdString();
}
