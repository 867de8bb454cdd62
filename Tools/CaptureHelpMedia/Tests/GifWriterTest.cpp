// The GIF writer, read back through the application's own GIF loader: frames, delays and
// colours survive the trip; many colours come back close; the file loops; bad input is
// refused with its reason.
#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <cstdlib>

#include "GUI/AppShell/AnimatedImage.h"
#include "GifWriter.h"

using helpmedia::GifFrame;
using helpmedia::GifWriter;

namespace {

QImage filled(QSize size, QColor colour) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// A white frame with a red square of 8 × 8 at (x, 4).
QImage squareAt(int x) {
    QImage image = filled(QSize(40, 16), Qt::white);
    QPainter(&image).fillRect(x, 4, 8, 8, Qt::red);
    return image;
}

int channelError(QColor a, QColor b) {
    return std::max(
        {std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
}

} // namespace

TEST(GifWriter, FramesAndDelaysComeBackThroughTheApplicationsLoader) {
    // The middle frame changes nothing and so lengthens the first; the square moves in the
    // last, which the file holds as the changed rectangle alone.
    const std::vector<GifFrame> frames{{squareAt(2), 100}, {squareAt(2), 100}, {squareAt(20), 200}};
    QString whyNot;
    const QByteArray bytes = GifWriter::encode(frames, GifWriter::kMaxColours, &whyNot);
    ASSERT_FALSE(bytes.isEmpty()) << whyNot.toStdString();
    EXPECT_TRUE(bytes.startsWith("GIF89a"));
    EXPECT_TRUE(bytes.contains("NETSCAPE2.0")) << "the animation loops";

    const std::optional<shell::AnimatedImage> animation = shell::AnimatedImage::gifFromData(bytes);
    ASSERT_TRUE(animation);
    EXPECT_DOUBLE_EQ(animation->duration, 0.4);
    // Entries of 0.2 s (the delays' divisor): the first frame's two, then the last frame's.
    ASSERT_EQ(animation->images.size(), 2);
    const QImage first = animation->images[0].convertToFormat(QImage::Format_RGB32);
    const QImage last = animation->images[1].convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(first.size(), QSize(40, 16));
    ASSERT_EQ(last.size(), QSize(40, 16));
    for (int x = 0; x < 40; ++x) {
        SCOPED_TRACE(x);
        EXPECT_EQ(first.pixelColor(x, 8), (x >= 2 && x < 10) ? QColor(Qt::red) : QColor(Qt::white));
        EXPECT_EQ(last.pixelColor(x, 8), (x >= 20 && x < 28) ? QColor(Qt::red) : QColor(Qt::white))
            << "the unchanged pixels show the frame before, the changed ones the new frame";
    }
}

TEST(GifWriter, ManyColoursComeBackCloseWithAPaletteOfTheirOwn) {
    // A gradient over three channels: 64 × 64 different colours, far more than a palette.
    QImage image(64, 64, QImage::Format_RGB32);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) image.setPixelColor(x, y, QColor(x * 4, y * 4, 255 - (x + y) * 2));
    for (int colours : {255, 64}) {
        SCOPED_TRACE(colours);
        const std::optional<shell::AnimatedImage> animation =
            shell::AnimatedImage::gifFromData(GifWriter::encode({{image, 100}}, colours));
        ASSERT_TRUE(animation);
        const QImage back = animation->images[0].convertToFormat(QImage::Format_RGB32);
        int worst = 0;
        QList<QRgb> seen;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                worst = std::max(worst, channelError(back.pixelColor(x, y), image.pixelColor(x, y)));
                if (!seen.contains(back.pixel(x, y))) seen.push_back(back.pixel(x, y));
            }
        EXPECT_LE(seen.size(), colours);
        EXPECT_GT(seen.size(), colours / 2) << "the palette is spent on the image's colours";
        EXPECT_LE(worst, colours == 255 ? 24 : 48);
    }
}

TEST(GifWriter, RefusesWhatItCannotWriteAndSaysWhy) {
    struct Case {
        const char* name;
        std::vector<GifFrame> frames;
        int colours;
        const char* reason;
    };
    const Case cases[] = {
        {"no frames", {}, 255, "no frames"},
        {"two sizes",
         {{filled(QSize(4, 4), Qt::red), 100}, {filled(QSize(5, 4), Qt::red), 100}},
         255,
         "the frames are not all of one size"},
        {"a null frame", {{QImage(), 100}}, 255, "a frame has no pixels"},
        {"too many colours", {{filled(QSize(4, 4), Qt::red), 100}}, 256, "256 colours: a GIF takes 2 to 255"},
        {"one colour", {{filled(QSize(4, 4), Qt::red), 100}}, 1, "1 colours: a GIF takes 2 to 255"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString whyNot;
        EXPECT_TRUE(GifWriter::encode(c.frames, c.colours, &whyNot).isEmpty());
        EXPECT_EQ(whyNot, QString::fromUtf8(c.reason));
    }
    // The near miss: two colours of one frame are enough.
    EXPECT_FALSE(GifWriter::encode({{filled(QSize(4, 4), Qt::red), 100}}, 2).isEmpty());
}

TEST(GifWriter, WritesTheFileInPlaceAndLeavesNoTemporary) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("moving.gif"));
    QString whyNot;
    ASSERT_TRUE(
        GifWriter::write(path, {{squareAt(0), 100}, {squareAt(10), 100}}, GifWriter::kMaxColours, &whyNot))
        << whyNot.toStdString();
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("moving.gif")});
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), GifWriter::encode({{squareAt(0), 100}, {squareAt(10), 100}}));

    // A folder that cannot be made: refused, with the path.
    EXPECT_FALSE(GifWriter::write(path + QStringLiteral("/inside.gif"), {{squareAt(0), 100}},
                                  GifWriter::kMaxColours, &whyNot));
    EXPECT_TRUE(whyNot.contains(QStringLiteral("inside.gif")));
}
