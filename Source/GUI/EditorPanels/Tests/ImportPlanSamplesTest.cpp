// The screenshot harness carries the plan-import screen over a drawn plan.
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include "GUI/Toolkit/Testing/ScreenHarness.h"
#include "Platform/BuildTree.h"

TEST(ImportPlanSamples, TheHarnessListsTheImportScreenAtEveryProfile) {
    const QStringList lines =
        toolkit::testing::harnessSampleLines(QString::fromUtf8(platform::BuildTree::file("velmora_screens")));
    EXPECT_TRUE(lines.contains(QStringLiteral("EditorPanels.ImportPlan phone,tablet,desktop plain")))
        << lines.join('\n').toStdString();
}
