// The screenshot harness carries the quantities screen's three lists.
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include "GUI/Toolkit/Testing/ScreenHarness.h"
#include "Platform/BuildTree.h"

TEST(QuantitiesSamples, TheHarnessListsTheThreeListsAtEveryProfile) {
    const QStringList lines =
        toolkit::testing::harnessSampleLines(QString::fromUtf8(platform::BuildTree::file("velmora_screens")));
    // The name fills %1, so "QuantitiesRooms" expects "EditorPanels.QuantitiesRooms
    // phone,tablet,desktop plain". The list is searched for a whole equal line, so a sample with
    // one profile fewer fails.
    for (const char* name : {"QuantitiesMaterials", "QuantitiesRooms", "QuantitiesRoomDetail"})
        EXPECT_TRUE(lines.contains(
            QStringLiteral("EditorPanels.%1 phone,tablet,desktop plain").arg(QLatin1String(name))))
            << name << "\n"
            << lines.join('\n').toStdString();
}
