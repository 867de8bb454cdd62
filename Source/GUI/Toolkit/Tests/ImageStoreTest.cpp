/*
 * Checks how image names turn into pictures and how pixels come through tinting, conversion and
 * GIF decoding. A fixture writes small SVG and PNG files into a temporary folder, some under the
 * same name in several places, so the path or colour that comes back tells which file won. The
 * store is built over that folder before the files exist and finds them when a test asks. The
 * conversion and GIF tests need no store and call ImageOps directly on pixels or files made on the
 * spot.
 */
#include <gtest/gtest.h>

#include <QColor>
#include <QFile>
#include <QImage>
#include <filesystem>
#include <vector>

#include "GUI/Toolkit/ImageOps.h"
#include "GUI/Toolkit/ImageStore.h"
#include "GUI/Toolkit/Tests/GifFixture.h"
#include "Platform/Image.h"
#include "Platform/LogCapture.h"
#include "Platform/Tests/TempFolder.h"

using toolkit::ImageOps;
using toolkit::ImageStore;

namespace {

const char* kSquareSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10" viewBox="0 0 10 10">
<rect width="10" height="10" fill="#ff0000"/></svg>)";

// Creates the parent folders first, since opening a QFile for writing does not make them. The
// ASSERT returns from this helper alone, so a failed write marks the test as failed but lets the
// caller run on.
void writeFile(const std::string& path, const QByteArray& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

void writePng(const std::string& path, const QColor& color, int side = 4) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(color);
    ASSERT_TRUE(image.save(QString::fromStdString(path), "PNG"));
}

// Resources with both skin folders of the default resolver.
class ImageStoreResources : public ::testing::Test {
protected:
    // The colours and places are chosen per rule: "both" is an SVG in Common against a PNG in the
    // skin, "shared" is green in the skin and blue in Common, and "plain" is half transparent and
    // found in Common alone. secret.svg lies beside GUI/, so "../../secret" joined to GUI/Common
    // would really reach it.
    void SetUp() override {
        writeFile(skin("Common/Symbols/bell.svg"), kSquareSvg);
        writeFile(skin("Common/both.svg"), kSquareSvg);
        writePng(skin("TervaneDefault/both.png"), Qt::green);
        writePng(skin("TervaneDefault/shared.png"), Qt::green);
        writePng(skin("Common/shared.png"), Qt::blue);
        writePng(skin("Common/plain.png"), QColor(255, 0, 0, 128), 8);
        writeFile(folder / "secret.svg", kSquareSvg);
    }
    std::string skin(const std::string& relative) const { return folder / ("GUI/" + relative); }

    // Must stay declared before the store, whose initializer reads folder.path(); members are
    // built in the order of their declaration.
    velmora_test::TempFolder folder;
    ImageStore store{ImageStore::defaultResolver(QString::fromStdString(folder.path()))};
};

} // namespace

TEST_F(ImageStoreResources, NamesResolveSvgFirstThenTheSkinsInOrder) {
    struct Case {
        const char* name;
        const char* file; // relative to GUI/, "" when none
    };
    const Case cases[] = {
        {"both", "Common/both.svg"},             // an SVG anywhere before a PNG
        {"shared", "TervaneDefault/shared.png"}, // the skin before the common folder
        {"plain", "Common/plain.png"},
        {"../../secret", ""}, // names never leave the skin folders
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A name with no file is expected as an empty path, which is also what a refused name must
        // give.
        const QString expected = *c.file ? QString::fromStdString(skin(c.file)) : QString();
        EXPECT_EQ(store.pathOf(c.name), expected);
    }
}

TEST_F(ImageStoreResources, UnknownNameIsFalseAndLoggedOnce) {
    // Three questions about the same missing name, through hasImage and image alike, may leave one
    // warning in total. The last check counts entries of every level, so the two names that are
    // found must log nothing.
    platform::ScopedLogCapture log;
    EXPECT_FALSE(store.hasImage("nothing"));
    EXPECT_FALSE(store.hasImage("nothing"));
    EXPECT_TRUE(store.image("nothing").isNull());
    EXPECT_EQ(log.at(platform::kLogWarning).size(), 1u);
    EXPECT_TRUE(store.hasImage("plain"));
    EXPECT_TRUE(store.hasSymbol("bell"));
    EXPECT_EQ(log.entries.size(), 1u);
}

TEST_F(ImageStoreResources, SvgIsDrawnAtPointsTimesTheRatio) {
    // The size is in points and the ratio multiplies it: 24 x 2.0 gives 48 pixels a side. The
    // image carries the ratio with it, while pixelColor counts in pixels, so (24, 24) is the
    // middle of the drawing.
    const QImage symbol = store.symbol("bell", 24, 2.0);
    ASSERT_FALSE(symbol.isNull());
    EXPECT_EQ(symbol.size(), QSize(48, 48));
    EXPECT_EQ(symbol.devicePixelRatio(), 2.0);
    EXPECT_EQ(symbol.pixelColor(24, 24), QColor(255, 0, 0));

    EXPECT_EQ(store.image("both", 3.0).size(), QSize(30, 30));                    // its own 10 points
    // 10.5 x 1.5 is 15.75 and 7.9 x 1.5 is 11.85; rounding to nearest would give 16 x 12 and fail
    // here.
    EXPECT_EQ(store.image("both", QSizeF(10.5, 7.9), 1.5).size(), QSize(15, 11)); // truncated
    // The PNG is 8 pixels a side, so a requested size scales a bitmap too.
    EXPECT_EQ(store.image("plain", QSizeF(4, 4), 1.0).size(), QSize(4, 4));
}

TEST_F(ImageStoreResources, TemplateTintKeepsTheAlpha) {
    // The source is red at alpha 128. Its colour must be replaced by the tint altogether, leaving
    // no red, while the alpha stays as it was.
    const QImage tinted = ImageOps::tinted(store.image("plain"), QColor(0, 0, 255));
    const QColor pixel = tinted.pixelColor(3, 3);
    EXPECT_EQ(pixel.alpha(), 128);
    EXPECT_EQ(pixel.red(), 0);
    EXPECT_EQ(pixel.green(), 0);
    EXPECT_NEAR(pixel.blue(), 255, 1);
}

TEST(ImageOps, PlatformImagesConvertBothWays) {
    platform::Image grey(2, 1, platform::ImageLayout::kGrey, platform::Image::kZeroed);
    // One grey byte has to spread to red, green and blue alike.
    grey.row(0)[1] = 200;
    EXPECT_EQ(ImageOps::toQImage(grey).pixelColor(1, 0), QColor(200, 200, 200));

    platform::Image rgb(1, 1, platform::ImageLayout::kRGB, 8, platform::Image::kZeroed); // padded rows
    // The pixel fills three bytes and the rest of the row is padding, so the conversion has to go
    // by the image's row length and not by width times three.
    rgb.row(0)[0] = 10;
    rgb.row(0)[1] = 20;
    rgb.row(0)[2] = 30;
    EXPECT_EQ(ImageOps::toQImage(rgb).pixelColor(0, 0), QColor(10, 20, 30));

    QImage translucent(3, 2, QImage::Format_ARGB32);
    translucent.fill(QColor(255, 0, 0, 128));
    // Going in, the colour is multiplied by the alpha: 255 x 128 / 255 gives 128 for red. Coming
    // back it is divided out again, so the last pixel reads 255 at alpha 128 as before.
    const platform::Image back = ImageOps::fromQImage(translucent);
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(back.layout(), platform::ImageLayout::kRGBA);
    EXPECT_EQ(back.width(), 3);
    EXPECT_EQ(back.row(1)[0], 128); // premultiplied red
    EXPECT_EQ(back.row(1)[3], 128);
    EXPECT_EQ(ImageOps::toQImage(back).pixelColor(2, 1), QColor(255, 0, 0, 128));
    EXPECT_TRUE(ImageOps::fromQImage(QImage()).isNull());
}

TEST(ImageOps, EachFrameKeepsItsOwnDelay) {
    using toolkit::testing::GifFixture;
    using toolkit::testing::GifFrame;
    struct Case {
        const char* name;
        std::vector<GifFrame> frames;
        // Cutting the end damages the last frame alone; the frames before it must still be
        // returned with their delays.
        int cut; // bytes cut off the end
        std::vector<std::pair<QRgb, int>> expected;
    };
    // GIF delays count hundredths of a second and the frames read report milliseconds, so 10, 20
    // and 30 become 100, 200 and 300.
    const QRgb red = qRgb(255, 0, 0), green = qRgb(0, 255, 0), blue = qRgb(0, 0, 255);
    const Case cases[] = {
        {"intact", {{1, 10}, {2, 20}, {3, 30}}, 0, {{red, 100}, {green, 200}, {blue, 300}}},
        {"broken code in the middle",
         {{1, 10}, {2, 20, true}, {3, 30}},
         0,
         {{red, 100}, {green, 200}, {blue, 300}}},
        {"last frame cut short", {{1, 10}, {2, 20}, {3, 30}}, 20, {{red, 100}, {green, 200}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        velmora_test::TempFolder folder;
        QByteArray bytes = GifFixture::make(4, c.frames);
        bytes.chop(c.cut);
        writeFile(folder / "logo.gif", bytes);
        const std::vector<ImageOps::Frame> frames =
            ImageOps::readFrames(QString::fromStdString(folder / "logo.gif"));
        std::vector<std::pair<QRgb, int>> got;
        for (const ImageOps::Frame& frame : frames)
            got.emplace_back(frame.image.pixel(1, 1) | 0xff000000u, frame.delayMs);
        EXPECT_EQ(got, c.expected);
    }

    velmora_test::TempFolder folder;
    // The signature is right but no valid GIF follows, so the failure has to come from decoding
    // and not from a missing file.
    writeFile(folder / "junk.gif", "GIF89a not really");
    QString whyNot;
    platform::ScopedLogCapture log;
    EXPECT_TRUE(ImageOps::readFrames(QString::fromStdString(folder / "junk.gif"), &whyNot).empty());
    EXPECT_FALSE(whyNot.isEmpty());
    // The same string is passed again, so the second failure must replace the first reason. Both
    // failures return an empty list and log one error apiece, hence two at the end.
    EXPECT_TRUE(ImageOps::readFrames(QString::fromStdString(folder / "missing.gif"), &whyNot).empty());
    EXPECT_EQ(whyNot, "no such file");
    EXPECT_EQ(log.at(platform::kLogError).size(), 2u);
}

// Lookups are remembered once found; a miss is looked for again, so an image added
// after it is found, and a found one still reads the same.
TEST_F(ImageStoreResources, AnImageAddedAfterAMissIsFoundAndFoundOnesStayFound) {
    EXPECT_FALSE(store.hasImage(QStringLiteral("late")));
    // Written after the store has already missed the name; remembering the miss would make the
    // next check fail.
    writePng(skin("Common/late.png"), Qt::red);
    EXPECT_TRUE(store.hasImage(QStringLiteral("late")));
    // The second round asks for names already found, so a remembered result must give the same
    // green skin picture as the first lookup.
    for (int round = 0; round < 2; ++round) {
        const QImage shared = store.image(QStringLiteral("shared"));
        ASSERT_FALSE(shared.isNull());
        EXPECT_EQ(shared.pixelColor(0, 0), QColor(Qt::green)) << "round " << round;
        EXPECT_TRUE(store.hasSymbol(QStringLiteral("bell"))) << "round " << round;
    }
}
