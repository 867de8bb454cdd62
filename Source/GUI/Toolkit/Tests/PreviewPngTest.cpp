// The harness's fast PNG writer: what it writes reads back as the same pixels, alpha kept.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "GUI/Toolkit/Testing/PreviewPng.h"

namespace {

// Every pixel different from its neighbours (so no filter or match can hide a wrong byte),
// with the alpha that `alphaAt` gives.
QImage variedPicture(int width, int height, QImage::Format format, int (*alphaAt)(int x, int y)) {
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(
                x, y,
                qRgba((x * 7 + y * 3) & 0xff, (x * y + 11) & 0xff, (x ^ (y * 5)) & 0xff, alphaAt(x, y)));
    return image.convertToFormat(format);
}

int opaqueAlpha(int, int) {
    return 255;
}
int rampAlpha(int x, int y) {
    return (x * 13 + y) & 0xff;
}
// Opaque but for the very last pixel.
int lastPixelTranslucent(int x, int y) {
    return x == 40 && y == 29 ? 254 : 255;
}

} // namespace

TEST(PreviewPng, WritesPicturesThatReadBackPixelForPixel) {
    struct Case {
        const char* name;
        int width;
        int height;
        QImage::Format format;
        int (*alphaAt)(int, int);
        bool readsBackWithAlpha;
    };
    const Case cases[] = {
        {"opaque", 64, 48, QImage::Format_ARGB32, &opaqueAlpha, false},
        {"opaque, odd width", 37, 13, QImage::Format_RGB32, &opaqueAlpha, false},
        {"translucent", 64, 48, QImage::Format_ARGB32, &rampAlpha, true},
        {"translucent at the last pixel alone", 41, 30, QImage::Format_ARGB32, &lastPixelTranslucent, true},
        {"premultiplied", 33, 17, QImage::Format_ARGB32_Premultiplied, &rampAlpha, true},
        {"one pixel", 1, 1, QImage::Format_ARGB32, &rampAlpha, true},
    };
    QTemporaryDir folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage image = variedPicture(c.width, c.height, c.format, c.alphaAt);
        const QString path = folder.filePath(QStringLiteral("picture.png"));
        ASSERT_EQ(toolkit::testing::writePreviewPng(image, path), QString());
        const QImage read(path, "PNG");
        ASSERT_FALSE(read.isNull());
        EXPECT_EQ(read.hasAlphaChannel(), c.readsBackWithAlpha);
        // PNG keeps straight alpha: a premultiplied picture comes back divided out.
        EXPECT_TRUE(read.convertToFormat(QImage::Format_ARGB32) ==
                    image.convertToFormat(QImage::Format_ARGB32));
    }
}

TEST(PreviewPng, ReportsWhatItCannotWriteAndLeavesNoFile) {
    QTemporaryDir folder;
    const QString missing = folder.filePath(QStringLiteral("no such folder/picture.png"));
    const QString why =
        toolkit::testing::writePreviewPng(variedPicture(8, 8, QImage::Format_ARGB32, &opaqueAlpha), missing);
    EXPECT_TRUE(why.startsWith(QStringLiteral("cannot open ") + missing)) << why.toStdString();
    EXPECT_FALSE(QFile::exists(missing));

    const QString path = folder.filePath(QStringLiteral("null.png"));
    EXPECT_EQ(toolkit::testing::writePreviewPng(QImage(), path), QStringLiteral("no picture to write"));
    EXPECT_FALSE(QFile::exists(path));
}
