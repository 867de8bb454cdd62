// The screenshot harness carries the photo view over the test camera and the texture
// import bar.
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include "GUI/Toolkit/Testing/ScreenHarness.h"
#include "Platform/BuildTree.h"

TEST(PhotoImportSamples, TheHarnessListsThePhotoViewAndTheImportBarAtEveryProfile) {
    const QStringList lines =
        toolkit::testing::harnessSampleLines(QString::fromUtf8(platform::BuildTree::file("velmora_screens")));
    for (const char* sample : {"EditorPanels.TakePhoto", "EditorPanels.ImportTexture"})
        EXPECT_TRUE(
            lines.contains(QStringLiteral("%1 phone,tablet,desktop plain").arg(QLatin1String(sample))))
            << lines.join('\n').toStdString();
}
