// The check of the help's media on a small folder of its own: every kind of fault is
// named, each beside a near miss that passes; and the names it checks are those of the
// help's tables and of the tutorial's steps.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include "GifWriter.h"
#include "HelpMediaCheck.h"

using helpmedia::checkHelpMedia;
using helpmedia::MediaLimits;

namespace {

// The fixture gives each test a temporary folder of its own and helpers that put stills, GIFs or
// raw bytes in it. GoogleTest builds a new fixture object per test, so no file passes from one
// test to the next; inside a test the files stay, and writing a name again replaces the file.
class HelpMediaCheck : public ::testing::Test {
protected:
    // QTemporaryDir reports a failed creation through isValid() alone; the fatal assertion here
    // keeps the test body from running without a folder.
    void SetUp() override { ASSERT_TRUE(folder_.isValid()); }

    void writeStill(const QString& name, QSize size, bool noisy = false) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        if (noisy) {
            // The fixed seed draws the same noise on every run, so the file's size is repeatable.
            QRandomGenerator random(7);
            for (int y = 0; y < size.height(); ++y)
                for (int x = 0; x < size.width(); ++x) image.setPixel(x, y, random.generate() | 0xFF000000u);
        }
        // A fatal assertion in a helper leaves only the helper: the calling test is marked failed
        // but goes on.
        ASSERT_TRUE(image.save(helpmedia::stillPath(folder_.path(), name), "PNG"));
    }
    void writeGif(const QString& name, int frames, int delayMs) {
        std::vector<helpmedia::GifFrame> list;
        for (int i = 0; i < frames; ++i) {
            QImage image(20, 10, QImage::Format_RGB32);
            // Neighbouring frames differ in colour, since the writer folds an unchanged frame into
            // the one before it.
            image.fill(i % 2 ? Qt::red : Qt::blue);
            list.push_back({image, delayMs});
        }
        ASSERT_TRUE(helpmedia::GifWriter::write(helpmedia::gifPath(folder_.path(), name), list));
    }
    // Puts arbitrary content under an expected name, for files that exist but do not decode. The
    // file is closed when `out` goes out of scope, so the bytes are on disk before the check runs.
    void writeBytes(const QString& file, const QByteArray& bytes) {
        QFile out(QDir(folder_.path()).filePath(file));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
    qint64 sizeOf(const QString& file) const { return QFileInfo(QDir(folder_.path()).filePath(file)).size(); }

    QTemporaryDir folder_;
    // The order counts: the expected fault lists name the stills in this order and then the GIF.
    const QStringList stills_{QStringLiteral("help_a"), QStringLiteral("help_b")};
    const QStringList gifs_{QStringLiteral("tuto_a")};
};

TEST_F(HelpMediaCheck, FilesWithinTheirLimitsPass) {
    writeStill(QStringLiteral("help_a"), QSize(640, 480));
    writeStill(QStringLiteral("help_b"), QSize(640, 480));
    // 80 frames of 0.1 s: eight seconds exactly.
    writeGif(QStringLiteral("tuto_a"), 80, 100);
    EXPECT_EQ(checkHelpMedia(folder_.path(), stills_, gifs_), QStringList());
}

// Two rounds in one folder, because a file can show one fault at a time: wrong size, missing and
// unreadable first, then undecodable and too long.
TEST_F(HelpMediaCheck, EachFaultIsNamed) {
    writeStill(QStringLiteral("help_a"), QSize(640, 481));
    writeBytes(QStringLiteral("tuto_a.gif"), "GIF89a but nothing after");
    EXPECT_EQ(checkHelpMedia(folder_.path(), stills_, gifs_),
              (QStringList{QStringLiteral("help_a.png: 640 × 481, not 640 × 480"),
                           QStringLiteral("help_b.png: missing"),
                           QStringLiteral("tuto_a.gif: the GIF loader cannot read it")}));

    // The right height now clears the first fault, so two faults remain out of three files.
    writeStill(QStringLiteral("help_a"), QSize(640, 480));
    writeBytes(QStringLiteral("help_b.png"), "not a picture");
    // 81 frames of 100 ms run 8.1 s, one frame over the limit.
    writeGif(QStringLiteral("tuto_a"), 81, 100);
    const QStringList faults = checkHelpMedia(folder_.path(), stills_, gifs_);
    ASSERT_EQ(faults.size(), 2);
    // Only the start is compared, which leaves the rest of the message free.
    EXPECT_TRUE(faults[0].startsWith(QStringLiteral("help_b.png: does not decode")))
        << faults[0].toStdString();
    EXPECT_EQ(faults[1], QStringLiteral("tuto_a.gif: runs 8.1 s, over 8 s"));
}

TEST_F(HelpMediaCheck, AFileOverItsSizeAndAllTheFilesOverTheirsAreNamed) {
    writeStill(QStringLiteral("help_a"), QSize(640, 480), true); // noise does not compress
    writeStill(QStringLiteral("help_b"), QSize(640, 480));
    writeGif(QStringLiteral("tuto_a"), 10, 100);
    const qint64 a = sizeOf(QStringLiteral("help_a.png"));
    const qint64 b = sizeOf(QStringLiteral("help_b.png"));
    const qint64 gif = sizeOf(QStringLiteral("tuto_a.gif"));
    // Guards the premise: were the noisy picture within the default limit, the next expectation
    // would fail for a reason hard to read.
    ASSERT_GT(a, MediaLimits{}.stillBytes);
    EXPECT_EQ(checkHelpMedia(folder_.path(), stills_, gifs_),
              QStringList{QStringLiteral("help_a.png: %1 bytes, over 150000").arg(a)});

    // Each limit at the file's size passes; a byte less does not.
    MediaLimits limits;
    // The limits come from the measured sizes, so the test does not depend on how well the
    // encoders compress.
    limits.stillBytes = a;
    limits.gifBytes = gif;
    limits.allBytes = a + b + gif;
    EXPECT_EQ(checkHelpMedia(folder_.path(), stills_, gifs_, limits), QStringList());
    limits.gifBytes = gif - 1;
    EXPECT_EQ(checkHelpMedia(folder_.path(), stills_, gifs_, limits),
              QStringList{QStringLiteral("tuto_a.gif: %1 bytes, over %2").arg(gif).arg(gif - 1)});
    // Back at the exact size, so that the total is the only limit exceeded, by one byte.
    limits.gifBytes = gif;
    limits.allBytes = a + b + gif - 1;
    EXPECT_EQ(checkHelpMedia(folder_.path(), stills_, gifs_, limits),
              QStringList{
                  QStringLiteral("all the files: %1 bytes, over %2").arg(a + b + gif).arg(a + b + gif - 1)});
}

TEST(HelpMediaNames, AreThoseOfTheHelpsTablesAndTheTutorialsSteps) {
    const QStringList pictures = helpmedia::helpPictureNames();
    // The count catches an added or lost name; the samples below catch a wrongly built one.
    EXPECT_EQ(pictures.size(), 53);
    for (const char* name : {"help_tips_projectsmenu1_image", "help_tip4_image", "help_tips_roofs7_image",
                             "help_tips_assigntexture_image", "help_tutorial1_image", "help_tutorial19_image",
                             "help_tutorial9_part2_image"})
        EXPECT_TRUE(pictures.contains(QLatin1String(name))) << name;
    // Whole lists are compared, so the order of the steps is checked as well as their names.
    EXPECT_EQ(helpmedia::tutorialGifNames(),
              (QStringList{"tuto_01_room", "tuto_02_dimensions", "tuto_03_door", "tuto_04_selection",
                           "tuto_05_scale", "tuto_06_texture", "tuto_07_floor", "tuto_08_roof",
                           "tuto_09_scale_roof", "tuto_10_loft"}));
}

} // namespace
