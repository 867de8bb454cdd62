// The screenshot harness carries the material detail at every profile and the object
// detail, with its GL preview, on the desktop.
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include "GUI/Toolkit/Testing/ScreenHarness.h"
#include "Platform/BuildTree.h"

TEST(DetailViewsSamples, TheHarnessListsTheMaterialDetailPlainAndTheObjectDetailWithGl) {
    const QStringList lines =
        toolkit::testing::harnessSampleLines(QString::fromUtf8(platform::BuildTree::file("velmora_screens")));
    for (const char* line :
         {"EditorPanels.DetailTextureView phone,tablet,desktop plain", "EditorPanels.DetailView desktop gl"})
        EXPECT_TRUE(lines.contains(QString::fromLatin1(line))) << line << "\n"
                                                               << lines.join('\n').toStdString();
}
