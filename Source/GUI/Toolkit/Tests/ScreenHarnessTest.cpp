// scripts/screens.sh over the harness: the toolkit's samples, and a fixture program whose
// samples include a broken one, one of a flat colour and one that needs GL.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <cstring>

#include "GUI/Toolkit/Testing/PixelProbe.h"
#include "GUI/Toolkit/Testing/PreviewPng.h"
#include "GUI/Toolkit/Testing/ScreenHarness.h"
#include "Platform/BuildTree.h"

namespace {

// What a run of the script left: its exit code, or -1 after a crash, and all that it printed.
struct ScriptRun {
    int status = -1;
    QString output;
};

// scripts/screens.sh into `folder` with `program` as the harness.
ScriptRun screens(const QString& program, const QString& folder) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Added to the inherited environment, so the script still finds its tools and display.
    environment.insert(QStringLiteral("VELMORA_SCREENS_BIN"), program);
    process.setProcessEnvironment(environment);
    // Error output is merged in, so the tests can look for the harness's messages in one text
    // wherever they were printed.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("bash"),
                  {QString::fromUtf8(VELMORA_SOURCE_DIR) + QStringLiteral("/scripts/screens.sh"), folder});
    process.waitForFinished(300000);
    // After a crash the exit code means nothing, so -1 takes its place and cannot pass for
    // success.
    return ScriptRun{process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                     QString::fromLocal8Bit(process.readAll())};
}

// "<name> <profiles> <gl|plain>" lines of the program's samples.
QList<QStringList> samplesOf(const QString& program) {
    QList<QStringList> samples;
    // Field 0 is the name, field 1 the profiles joined by commas, field 2 the GL mark; the caller
    // checks that there are three before using them.
    for (const QString& line : toolkit::testing::harnessSampleLines(program)) samples.append(line.split(' '));
    return samples;
}

// Any name other than the first two gets the desktop size, so a new profile of another size needs
// a line here.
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
    // The list comes from the program itself, so a new sample is covered without a change to this
    // test.
    const QList<QStringList> samples =
        samplesOf(QString::fromUtf8(platform::BuildTree::file("velmora_screens")));
    ASSERT_FALSE(samples.isEmpty());
    int expected = 0;
    for (const QStringList& sample : samples) {
        ASSERT_EQ(sample.size(), 3);
        for (const QString& profile : sample[1].split(',')) {
            SCOPED_TRACE((sample[0] + "-" + profile).toStdString());
            ++expected;
            const toolkit::testing::PictureSummary picture = toolkit::testing::summarizePicture(
                folder.path() + "/" + sample[0] + "-" + profile + ".png", 8);
            ASSERT_TRUE(picture.error.isEmpty()) << picture.error.toStdString();
            EXPECT_EQ(picture.size, pixelsOf(profile));
            EXPECT_FALSE(picture.uniform);
        }
    }
    // Each expected picture was read above; the equal count also rules out pictures that no sample
    // asked for.
    EXPECT_EQ(QDir(folder.path()).entryList({"*.png"}).size(), expected);
    EXPECT_TRUE(std::any_of(samples.begin(), samples.end(),
                            [](const QStringList& sample) { return sample[0] == "ToolkitGallery"; }));
}

namespace {

// A flat picture of `format` with its last pixel changed by `change` in one channel.
QImage flatWithLastPixel(QImage::Format format, QColor last) {
    // The pixel changed is the very last one, so a summary that stops before the end of the data
    // would call the picture flat. With an RGB32 format alpha plays no part; the alpha cases need
    // ARGB32.
    QImage image(640, 480, format);
    image.fill(QColor(40, 120, 200));
    image.setPixelColor(639, 479, last);
    return image;
}

} // namespace

// The test above reads the pictures through summarizePicture: it must see what decoding
// them as QImages sees, near misses of the tolerance included, and refuse what it cannot read.
TEST(ScreenHarness, SummarizesAPictureAsItsDecodedImageWould) {
    QTemporaryDir folder;
    QImage gray(300, 200, QImage::Format_Grayscale8);
    // Row y is filled with the grey y, from 0 to 199: each row is flat in itself, so only a
    // comparison across rows finds the difference.
    for (int y = 0; y < gray.height(); ++y) std::memset(gray.scanLine(y), y, gray.width());
    // The table holds two colours but the pixels use one, so the answer must come from the pixels
    // and not from the table.
    QImage palette(300, 200, QImage::Format_Indexed8);
    palette.setColorTable({qRgb(10, 20, 30), qRgb(200, 20, 30)});
    palette.fill(0);
    struct Case {
        const char* name;
        QImage image;
        bool preview; // written by the harness's writer, else by QImage's
        bool uniform;
    };
    // The tolerance of 8 is inclusive: blue 208 against 200 still counts as flat, 209 does not.
    // Alpha is held to the same limit, with 247 being 8 below 255 and 246 being 9 below.
    const Case cases[] = {
        {"flat", flatWithLastPixel(QImage::Format_RGB32, QColor(40, 120, 200)), true, true},
        {"last pixel 8 off", flatWithLastPixel(QImage::Format_RGB32, QColor(40, 120, 208)), true, true},
        {"last pixel 9 off", flatWithLastPixel(QImage::Format_RGB32, QColor(40, 120, 209)), true, false},
        {"last alpha 9 off", flatWithLastPixel(QImage::Format_ARGB32, QColor(40, 120, 200, 246)), true,
         false},
        {"last alpha 8 off", flatWithLastPixel(QImage::Format_ARGB32, QColor(40, 120, 200, 247)), false,
         true},
        {"gray rows", gray, false, false},
        {"one palette colour", palette, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder.filePath(QString::fromLatin1(c.name) + ".png");
        // Both writers are used because they may encode the same pixels differently, and the
        // summary has to read either.
        if (c.preview)
            ASSERT_TRUE(toolkit::testing::writePreviewPng(c.image, path).isEmpty());
        else
            ASSERT_TRUE(c.image.save(path, "PNG"));
        const toolkit::testing::PictureSummary summary = toolkit::testing::summarizePicture(path, 8);
        EXPECT_TRUE(summary.error.isEmpty()) << summary.error.toStdString();
        EXPECT_EQ(summary.size, c.image.size());
        EXPECT_EQ(summary.uniform, c.uniform);
        // The picture is decoded from the written file, so both answers are about the same bytes.
        EXPECT_EQ(summary.uniform, toolkit::testing::isUniform(QImage(path), 8));
    }

    // A file cut short, one that is not a PNG, and none at all.
    QFile whole(folder.filePath("gray rows.png"));
    // The picture the loop above wrote for its "gray rows" case, so that case must keep its name.
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    QFile cut(folder.filePath("cut.png"));
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    // A PNG ends in a closing chunk of 12 bytes, so losing 20 also takes the last 8 bytes of the
    // chunk before it.
    cut.write(bytes.left(bytes.size() - 20));
    // Closed before the summary reads it, so that the bytes are in the file and not in a buffer.
    cut.close();
    QFile text(folder.filePath("text.png"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a picture");
    text.close();
    // The last name was never written, which makes it the missing file.
    for (const char* name : {"cut.png", "text.png", "none.png"}) {
        SCOPED_TRACE(name);
        const toolkit::testing::PictureSummary summary =
            toolkit::testing::summarizePicture(folder.filePath(QString::fromLatin1(name)), 8);
        EXPECT_FALSE(summary.error.isEmpty());
        EXPECT_TRUE(summary.error.contains(QString::fromLatin1(name))) << summary.error.toStdString();
        // With an error the other fields keep neutral values, so an unreadable file cannot pass
        // for a flat picture or one of some size.
        EXPECT_FALSE(summary.uniform);
        EXPECT_FALSE(summary.size.isValid());
    }
}

TEST(ScreenHarness, ABrokenSampleFailsTheRunWithItsNameAndTheOthersAreWritten) {
    QTemporaryDir folder;
    const ScriptRun run =
        screens(QString::fromUtf8(platform::BuildTree::file("velmora_screens_fixture")), folder.path());
    // One bad sample is enough to fail the whole run, yet the checks below need the run to go on
    // past it.
    EXPECT_NE(run.status, 0);
    EXPECT_TRUE(run.output.contains("sample BrokenSample (phone) threw: its fake data is missing"))
        << run.output.toStdString();
    EXPECT_TRUE(run.output.contains("sample BlankSample (desktop) gives a picture of one flat colour"))
        << run.output.toStdString();
    EXPECT_FALSE(run.output.contains("sample PlainSample"));
    EXPECT_FALSE(QImage(folder.path() + "/PlainSample-tablet.png").isNull());
    // QImage gives a null image for a file it cannot load, so this stands for "no picture was
    // written".
    EXPECT_TRUE(QImage(folder.path() + "/BrokenSample-phone.png").isNull());
    // The GL sample ran under the virtual X server: its GL view shows the green it clears to.
    const QImage gl(folder.path() + "/GlSample-desktop.png");
    ASSERT_FALSE(gl.isNull()) << run.output.toStdString();
    // The fixture clears to 0.2, 0.6 and 0.3, which times 255 are 51, 153 and 76.5. The point is
    // at half the width and three quarters down the 1280 × 800 picture, well below the label that
    // shares the column.
    EXPECT_TRUE(toolkit::testing::colorNear(toolkit::testing::colorAt(gl, QPointF(640, 600)),
                                            QColor(51, 153, 77), 3));
}
