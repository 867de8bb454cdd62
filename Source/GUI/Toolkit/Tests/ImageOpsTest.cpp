/*
 * Pins the pixels and sizes that the toolkit's image operations produce: recolouring, greying,
 * tinting, turning, cropping and setting text beside an icon. The inputs are single rows,
 * quadrants or solid fills built in memory, and the results are checked as premultiplied values,
 * at sampled points or by the rectangle around matching pixels. Tests whose results depend on the
 * screen's scale create a UiEnvironment first and keep it until they end. A last test, apart from
 * images, covers reading a key from its raw value.
 */
#include <gtest/gtest.h>

#include <QColor>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <functional>
#include <numbers>

#include "GUI/Toolkit/Fonts.h"
#include "GUI/Toolkit/ImageOps.h"
#include "GUI/Toolkit/Testing/UiEnvironment.h"
#include "Platform/LogCapture.h"

using toolkit::ImageOps;
using toolkit::MaterialKey;
using toolkit::testing::UiEnvironment;

namespace {

// One row of premultiplied pixels.
QImage row(std::initializer_list<QRgb> pixels) {
    // setPixel stores the value as given in this format, so callers must pass colours already
    // multiplied by alpha, with no channel above it.
    QImage image(static_cast<int>(pixels.size()), 1, QImage::Format_ARGB32_Premultiplied);
    int x = 0;
    for (QRgb pixel : pixels) image.setPixel(x++, 0, pixel);
    return image;
}

// Converts first so that the result does not depend on the output's format. The stored value is
// compared, as pixelColor would divide by alpha and lose precision at low alpha.
QRgb premultipliedAt(const QImage& image, int x, int y) {
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied).pixel(x, y);
}

// Four quadrants: red, green above; blue, white below.
QImage quadrants(int width, int height) {
    // A new QImage is uninitialised, so the four fills must cover it all. The right and lower
    // parts take the remainder, which covers odd sizes too.
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    painter.fillRect(0, 0, width / 2, height / 2, Qt::red);
    painter.fillRect(width / 2, 0, width - width / 2, height / 2, Qt::green);
    painter.fillRect(0, height / 2, width / 2, height - height / 2, Qt::blue);
    painter.fillRect(width / 2, height / 2, width - width / 2, height - height / 2, Qt::white);
    return image;
}

// Width and height are pixels: 400 × 300 at ratio 2 is 200 × 150 points.
QImage solid(int width, int height, const QColor& color, double ratio = 1.0) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    image.setDevicePixelRatio(ratio);
    return image;
}

// The columns (x) and rows (y) of pixels near `color`, as a rectangle; empty without any.
QRect extentOf(const QImage& image, const std::function<bool(QColor)>& matches) {
    // Starts as a null rectangle, which a union ignores. The result is in pixels and may enclose
    // pixels that do not match.
    QRect extent;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (matches(image.pixelColor(x, y))) extent |= QRect(x, y, 1, 1);
    return extent;
}

} // namespace

TEST(ImageOps, ColorizedTakesTheColourAtMidGreyAndSpreadsItByLuminance) {
    const QColor target(33, 150, 243);
    const QImage source = row({qRgba(128, 128, 128, 255), qRgba(0, 0, 0, 255), qRgba(255, 255, 255, 255),
                               qRgba(0, 0, 0, 0), qRgba(128, 128, 128, 128)});
    const QImage out = ImageOps::colorized(source, target);
    ASSERT_EQ(out.size(), source.size());

    // Mid-grey: exactly the colour.
    EXPECT_EQ(premultipliedAt(out, 0, 0), qRgba(33, 150, 243, 255));
    // Black: max(0, 2c - 1); white: min(1, 2c).
    auto near = [](QRgb actual, int r, int g, int b) {
        return std::abs(qRed(actual) - r) <= 1 && std::abs(qGreen(actual) - g) <= 1 &&
               std::abs(qBlue(actual) - b) <= 1 && qAlpha(actual) == 255;
    };
    // For the target (33, 150, 243), 2c - 255 gives -189, 45 and 231, and the negative red is cut
    // to 0.
    EXPECT_TRUE(near(premultipliedAt(out, 1, 0), 0, 45, 231));
    // Here 2c gives 66, 300 and 486, and the last two are cut to 255.
    EXPECT_TRUE(near(premultipliedAt(out, 2, 0), 66, 255, 255));
    // Transparent stays transparent: no colour above its alpha, which would add light.
    EXPECT_EQ(premultipliedAt(out, 3, 0), qRgba(0, 0, 0, 0));
    // Translucent: the colour is limited to the pixel's alpha.
    const QRgb translucent = premultipliedAt(out, 4, 0);
    EXPECT_EQ(qAlpha(translucent), 128);
    // The target's blue is 243, but a premultiplied channel may not exceed its alpha of 128.
    EXPECT_EQ(qBlue(translucent), 128);
}

TEST(ImageOps, ColorizedKeepsTheScaleAndReportsAMissingImage) {
    QImage source = solid(4, 2, QColor(128, 128, 128));
    source.setDevicePixelRatio(2);
    const QImage out = ImageOps::colorized(source, Qt::red);
    EXPECT_EQ(out.devicePixelRatio(), 2.0);
    EXPECT_EQ(out.size(), QSize(4, 2));
    EXPECT_EQ(source.pixelColor(0, 0), QColor(128, 128, 128)); // the source is untouched

    // The capture has to be in place before the call that logs.
    platform::ScopedLogCapture log;
    EXPECT_TRUE(ImageOps::colorized(QImage(), Qt::red).isNull());
    EXPECT_TRUE(log.contains(platform::kLogWarning, "unable to get cgImage"));
}

TEST(ImageOps, NoirIsGreyByLuminanceWithTheAlphaKept) {
    QImage source = row({qRgba(255, 0, 0, 255), qRgba(0, 0, 128, 128), qRgba(0, 255, 0, 255)});
    source.setDevicePixelRatio(3);
    const QImage grey = ImageOps::noir(source);
    ASSERT_FALSE(grey.isNull());
    EXPECT_EQ(grey.devicePixelRatio(), 3.0);
    // The values fit the weights 0.299, 0.587 and 0.114: red gives 255 × 0.299 = 76, green 255 ×
    // 0.587 = 150. The translucent blue gives 128 × 0.114 = 15, already premultiplied, so its
    // alpha of 128 stays as it is.
    EXPECT_EQ(premultipliedAt(grey, 0, 0), qRgba(76, 76, 76, 255));
    EXPECT_EQ(premultipliedAt(grey, 1, 0), qRgba(15, 15, 15, 128));
    EXPECT_EQ(premultipliedAt(grey, 2, 0), qRgba(150, 150, 150, 255));
    EXPECT_TRUE(ImageOps::noir(QImage()).isNull());
}

TEST(ImageOps, TintedFillsWhatIsVisibleAndKeepsTheScale) {
    QImage source = row({qRgba(255, 0, 0, 255), qRgba(0, 0, 0, 0), qRgba(64, 0, 0, 64)});
    source.setDevicePixelRatio(2);
    const QImage tinted = ImageOps::tinted(source, QColor(0, 255, 0));
    EXPECT_EQ(tinted.devicePixelRatio(), 2.0);
    EXPECT_EQ(premultipliedAt(tinted, 0, 0), qRgba(0, 255, 0, 255));
    EXPECT_EQ(premultipliedAt(tinted, 1, 0), qRgba(0, 0, 0, 0));
    // The tint is scaled by the pixel's alpha: 255 × 64 / 255 = 64.
    EXPECT_EQ(premultipliedAt(tinted, 2, 0), qRgba(0, 64, 0, 64));
}

TEST(ImageOps, RotatedTurnsAboutTheCentreOnTheTurnedBounds) {
    const QImage source = quadrants(400, 300);
    const QImage half = ImageOps::rotated(source, std::numbers::pi);
    // The sine of pi is not quite zero in floating point, so rounding the bounds outward could add
    // a pixel; the exact size guards against that.
    ASSERT_EQ(half.size(), QSize(400, 300));
    EXPECT_EQ(half.devicePixelRatio(), 1.0);
    EXPECT_EQ(half.pixelColor(100, 75), QColor(Qt::white)); // upside down
    EXPECT_EQ(half.pixelColor(300, 75), QColor(Qt::blue));
    EXPECT_EQ(half.pixelColor(100, 225), QColor(Qt::green));
    EXPECT_EQ(half.pixelColor(300, 225), QColor(Qt::red));

    // A quarter turn clockwise: the top left goes to the top right.
    const QImage quarter = ImageOps::rotated(source, std::numbers::pi / 2);
    // Width and height swap. The centre of the red quadrant, (100, 75), moves to (300 - 75, 100) =
    // (225, 100).
    ASSERT_EQ(quarter.size(), QSize(300, 400));
    EXPECT_EQ(quarter.pixelColor(225, 100), QColor(Qt::red));
    EXPECT_EQ(quarter.pixelColor(75, 100), QColor(Qt::blue));
    EXPECT_EQ(ImageOps::rotated(source, -std::numbers::pi / 2).pixelColor(75, 300), QColor(Qt::red));

    // The bounds are in points, rounded outward; the canvas is at ratio 1.
    EXPECT_EQ(ImageOps::rotated(solid(100, 100, Qt::red), std::numbers::pi / 4).size(), QSize(142, 142));
    // 400 × 300 pixels at ratio 2 are 200 × 150 points, and a canvas at ratio 1 has that many
    // pixels. In the 45 degree case above, the side is 100 × √2 = 141.4, rounded up to 142.
    EXPECT_EQ(ImageOps::rotated(solid(400, 300, Qt::red, 2.0), std::numbers::pi).size(), QSize(200, 150));
    EXPECT_TRUE(ImageOps::rotated(QImage(), 1.0).isNull());
}

TEST(ImageOpsOnScreen, SolidColourIsTheSizeTimesTheScreensScaleAtRatioOne) {
    UiEnvironment environment(UiEnvironment::phone()); // scale 2
    const QImage swatch = ImageOps::solidColorImage(QColor(10, 20, 30), QSizeF(10, 10));
    // 10 points at scale 2 make 20 pixels, and as the ratio stays 1 the swatch then counts as 20
    // points wide.
    ASSERT_EQ(swatch.size(), QSize(20, 20));
    EXPECT_EQ(swatch.devicePixelRatio(), 1.0);
    EXPECT_EQ(extentOf(swatch, [](QColor c) { return c == QColor(10, 20, 30); }), QRect(0, 0, 20, 20));
    EXPECT_TRUE(ImageOps::solidColorImage(Qt::red, QSizeF(0, 10)).isNull());
}

TEST(ImageOpsOnScreen, CircleCropOfAWideImageIsACapsule) {
    UiEnvironment environment(UiEnvironment::phone()); // scale 2
    const QImage crop = ImageOps::circleCropped(solid(100, 50, Qt::red));
    // The source is 100 × 50 points at ratio 1; the crop keeps those points and takes the screen's
    // scale of 2.
    ASSERT_EQ(crop.size(), QSize(200, 100));
    EXPECT_EQ(crop.devicePixelRatio(), 2.0);
    // Takes points and doubles them to reach the crop's pixels.
    auto alphaAt = [&crop](double x, double y) { return crop.pixelColor(int(x * 2), int(y * 2)).alpha(); };
    EXPECT_EQ(alphaAt(0.5, 0.5), 0);   // a corner
    // The left end's circle is centred on (25, 25); (5, 5) is 28.3 points away, beyond the radius.
    // The round end's sample at (2, 25) is 23 away, inside it.
    EXPECT_EQ(alphaAt(5, 5), 0);       // outside the end's half circle (radius 25)
    EXPECT_EQ(alphaAt(50, 25), 255);   // the centre
    EXPECT_EQ(alphaAt(50, 1), 255);    // the flat top
    EXPECT_EQ(alphaAt(2, 25), 255);    // the round end
    EXPECT_EQ(alphaAt(99.5, 49.5), 0); // the opposite corner
    EXPECT_TRUE(ImageOps::circleCropped(QImage()).isNull());
}

TEST(ImageOpsOnScreen, TextImagePutsTheIconAndTheTextSideBySideCentred) {
    UiEnvironment environment; // the desktop, scale 1
    const QImage icon = solid(20, 60, Qt::red);
    const QFont font = toolkit::Fonts::system(16);
    const QFontMetricsF metrics(font);
    const double textWidth = metrics.horizontalAdvance(QStringLiteral("Tips"));
    const double textHeight = metrics.height();
    auto isRed = [](QColor c) { return c.red() > 200 && c.green() < 60 && c.alpha() > 200; };
    // The text is dark and the icon red, so red below 100 tells them apart; the alpha bound leaves
    // out the faint edges of the letters.
    auto isInk = [](QColor c) { return c.alpha() > 100 && c.red() < 100; };

    const QImage first = ImageOps::textImage(icon, QStringLiteral("Tips"), true);
    EXPECT_EQ(first.devicePixelRatio(), 1.0);
    // 20 for the icon, a gap of 5 and the text's advance, rounded up to whole pixels; the icon's
    // 60 sets the height.
    EXPECT_EQ(first.size(), QSize(int(std::ceil(textWidth + 25)), 60));
    EXPECT_EQ(extentOf(first, isRed), QRect(0, 0, 20, 60));
    const QRect ink = extentOf(first, isInk);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_GE(ink.left(), 25);
    // The text's line is centred on the taller icon.
    const double lineTop = (60 - textHeight) / 2;
    EXPECT_GE(ink.top(), std::floor(lineTop));
    EXPECT_LE(ink.bottom(), std::ceil(lineTop + textHeight));
    // A check that does not rest on the font's metrics: the ink lies in the middle half of the 60
    // rows.
    EXPECT_GT(ink.top(), 15);
    EXPECT_LT(ink.bottom(), 45);

    // After the text, the icon 5 points right of it.
    const QImage after = ImageOps::textImage(icon, QStringLiteral("Tips"), false);
    const QRect red = extentOf(after, isRed);
    // The text's width need not be whole, so the icon's edge may land up to a pixel off.
    EXPECT_NEAR(red.left(), textWidth + 5, 1.0);
    EXPECT_EQ(red.height(), 60);
    EXPECT_LT(extentOf(after, isInk).right(), red.left() - 4);

    // A text taller than the icon sets the height.
    const QImage tall =
        ImageOps::textImage(solid(10, 10, Qt::red), QStringLiteral("Tips"), true, toolkit::Fonts::system(40));
    EXPECT_EQ(tall.height(), int(std::ceil(QFontMetricsF(toolkit::Fonts::system(40)).height())));
    // Centring can put the icon on a fractional row, where its blended edges may miss the red
    // test.
    EXPECT_NEAR(extentOf(tall, isRed).height(), 10, 1);
}

TEST(MaterialKey, ReadsOnlyItsOwnRawValue) {
    EXPECT_EQ(MaterialKey::fromRawValue(QStringLiteral("_default")), MaterialKey::_default);
    EXPECT_EQ(MaterialKey::rawValue(MaterialKey::_default), QStringLiteral("_default"));
    // The match is exact: a missing underscore, another case or a trailing space is enough to be
    // refused.
    for (const char* other : {"default", "_Default", "", "_default "}) {
        SCOPED_TRACE(other);
        EXPECT_FALSE(MaterialKey::fromRawValue(QString::fromLatin1(other)).has_value());
    }
}
