// The screenshot harness carries the panels' gallery: the library is linked whole into it,
// or its statically registered sample would be dropped.
#include <gtest/gtest.h>

#include <QProcess>
#include <QString>

#include "Platform/BuildTree.h"

TEST(EditorPanelsSamples, TheHarnessListsTheButtonsGalleryAtEveryProfile) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    process.start(QString::fromUtf8(platform::BuildTree::file("velmora_screens")),
                  {QStringLiteral("--list")});
    ASSERT_TRUE(process.waitForFinished(60000));
    const QStringList lines =
        QString::fromLocal8Bit(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    EXPECT_TRUE(lines.contains(QStringLiteral("EditorPanels.Buttons phone,tablet,desktop plain")))
        << lines.join('\n').toStdString();
}
