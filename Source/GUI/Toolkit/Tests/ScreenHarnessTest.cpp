// scripts/screens.sh over the harness: the toolkit's samples, and a fixture program whose
// samples include a broken one, one of a flat colour and one that needs GL.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include "GUI/Toolkit/Testing/PixelProbe.h"
#include "GUI/Toolkit/Testing/ScreenHarness.h"
#include "Platform/BuildTree.h"

namespace {

struct ScriptRun {
    int status = -1;
    QString output;
};

// scripts/screens.sh into `folder` with `program` as the harness.
ScriptRun screens(const QString& program, const QString& folder) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("VELMORA_SCREENS_BIN"), program);
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("bash"),
                  {QString::fromUtf8(VELMORA_SOURCE_DIR) + QStringLiteral("/scripts/screens.sh"), folder});
    process.waitForFinished(300000);
    return ScriptRun{process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                     QString::fromLocal8Bit(process.readAll())};
}

// "<name> <profiles> <gl|plain>" lines of the program's samples.
QList<QStringList> samplesOf(const QString& program) {
    QList<QStringList> samples;
    for (const QString& line : toolkit::testing::harnessSampleLines(program)) samples.append(line.split(' '));
    return samples;
}

QSize pixelsOf(const QString& profile) {
    if (profile == "phone") return QSize(750, 1334);
    if (profile == "tablet") return QSize(2048, 1536);
    return QSize(1280, 800);
}

} // namespace

TEST(ScreenHarness, WritesOneVariedPictureOfEverySampleAtEachProfile) {
    QTemporaryDir folder;
    const ScriptRun run =
        screens(QString::fromUtf8(platform::BuildTree::file("velmora_screens")), folder.path());
    ASSERT_EQ(run.status, 0) << run.output.toStdString();
    const QList<QStringList> samples =
        samplesOf(QString::fromUtf8(platform::BuildTree::file("velmora_screens")));
    ASSERT_FALSE(samples.isEmpty());
    int expected = 0;
    for (const QStringList& sample : samples) {
        ASSERT_EQ(sample.size(), 3);
        for (const QString& profile : sample[1].split(',')) {
            SCOPED_TRACE((sample[0] + "-" + profile).toStdString());
            ++expected;
            const QImage image(folder.path() + "/" + sample[0] + "-" + profile + ".png");
            ASSERT_FALSE(image.isNull());
            EXPECT_EQ(image.size(), pixelsOf(profile));
            EXPECT_FALSE(toolkit::testing::isUniform(image, 8));
        }
    }
    EXPECT_EQ(QDir(folder.path()).entryList({"*.png"}).size(), expected);
    EXPECT_TRUE(std::any_of(samples.begin(), samples.end(),
                            [](const QStringList& sample) { return sample[0] == "ToolkitGallery"; }));
}

TEST(ScreenHarness, ABrokenSampleFailsTheRunWithItsNameAndTheOthersAreWritten) {
    QTemporaryDir folder;
    const ScriptRun run =
        screens(QString::fromUtf8(platform::BuildTree::file("velmora_screens_fixture")), folder.path());
    EXPECT_NE(run.status, 0);
    EXPECT_TRUE(run.output.contains("sample BrokenSample (phone) threw: its fake data is missing"))
        << run.output.toStdString();
    EXPECT_TRUE(run.output.contains("sample BlankSample (desktop) gives a picture of one flat colour"))
        << run.output.toStdString();
    EXPECT_FALSE(run.output.contains("sample PlainSample"));
    EXPECT_FALSE(QImage(folder.path() + "/PlainSample-tablet.png").isNull());
    EXPECT_TRUE(QImage(folder.path() + "/BrokenSample-phone.png").isNull());
    // The GL sample ran under the virtual X server: its GL view shows the green it clears to.
    const QImage gl(folder.path() + "/GlSample-desktop.png");
    ASSERT_FALSE(gl.isNull()) << run.output.toStdString();
    EXPECT_TRUE(toolkit::testing::colorNear(toolkit::testing::colorAt(gl, QPointF(640, 600)),
                                            QColor(51, 153, 77), 3));
}
