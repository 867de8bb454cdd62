// Image files: the two loading routes (".webp" names decoded with their own layout and
// flip, every other name from its file as premultiplied RGBA), encoding with crop,
// scaling and rotation, and the images made from pixels.
#include <gtest/gtest.h>
#include <zlib.h>

#include <memory>
#include <string>
#include <vector>

#include "ImageFileTestSupport.h"
#include "Platform/FileHelper.h"
#include "Platform/ImageDecoder.h"
#include "Platform/ImageFile.h"
#include "Platform/LogCapture.h"
#include "Platform/ResourceLocator.h"
#include "PlatformTestSupport.h"

using platform::Image;
using velmora_test::kBlue;
using velmora_test::kClear;
using velmora_test::kRed;
using velmora_test::Rgba;

namespace {

// What one loadImage() call handed back. The numbers start at -1, so one the loader left unwritten
// cannot pass for a real size or for an alpha flag of 0 or 1.
struct Loaded {
    std::unique_ptr<uint8_t[]> pixels;
    int width = -1;
    int height = -1;
    int hasAlpha = -1;

    // The buffer carries no layout of its own, so the alpha flag gives the bytes per pixel: 4 when
    // it is 1, otherwise 3. A wrong flag therefore also makes at() read the wrong bytes.
    int channels() const { return hasAlpha == 1 ? 4 : 3; }
    // Needs pixels to be there and x, y to lie inside the image; the tests assert on pixels before
    // they call this.
    Rgba at(int x, int y) const { return velmora_test::pixelAt(pixels.get(), width, channels(), x, y); }
};

// Runs the loader with the arguments most tests share: no bytes in memory and no flip. A failure
// shows as null pixels, which is for the caller to check.
Loaded load(const std::string& path, const std::string& bytes = {}, bool flip = false) {
    Loaded loaded;
    loaded.pixels =
        platform::ImageFile::loadImage(path, bytes, loaded.width, loaded.height, loaded.hasAlpha, flip);
    return loaded;
}

// The whole image as a pixel source.
platform::PixelSource sourceOf(const Image& image) {
    // Passes on the image's own pointer and row length without copying pixels here, so the image
    // must outlive the call that reads the source. The callers keep theirs in a local variable for
    // that reason.
    return {image.data(), image.width(), image.height(), image.bytesPerRow(), image.layout()};
}

// Top half red, bottom half blue; 16 × 16 so that lossy coding keeps the halves apart.
Image redOverBlue(platform::ImageLayout layout) {
    // Rows 0 to 7 are red and rows 8 to 15 blue. The tests sample the outermost rows, as far as
    // possible from the edge where lossy coding blends the two.
    return velmora_test::makeImage(16, 16, layout, [](int, int y) { return y < 8 ? kRed : kBlue; });
}

// The fixture has the same name as the class under test, which is why the tests spell that one
// platform::ImageFile. Google Test builds a new fixture for each test, so file names can repeat
// from one test to the next.
class ImageFile : public ::testing::Test {
protected:
    // Returns the full path, so that a call can sit directly inside load(). Cases in one test may
    // reuse a name: each loads its file before the next case writes over it.
    std::string write(const std::string& name, const std::string& bytes) {
        const std::string path = folder_ / name;
        velmora_test::writeFile(path, bytes);
        return path;
    }

    velmora_test::TempFolder folder_;
};

} // namespace

TEST_F(ImageFile, WebpKeepsItsOwnLayoutAndAlphaFlag) {
    // Half-transparent orange on the left, so the alpha channel is kept by the encoder.
    const Rgba orange = {200, 100, 50, 128};
    // Columns 0 to 7 are translucent and 8 to 15 opaque. The check below reads column 2, well away
    // from the border between them.
    const Image withAlpha = velmora_test::makeImage(16, 8, platform::ImageLayout::kRGBA, [&](int x, int) {
        return x < 8 ? orange : Rgba{40, 160, 80, 255};
    });
    const Image opaque = velmora_test::solidImage(16, 8, platform::ImageLayout::kRGB, {40, 160, 80, 255});
    struct Case {
        const char* name;
        const Image& image;
        bool fromMemory;
        int hasAlpha;
        Rgba leftPixel; // premultiplied
    };
    // Premultiplied means colour × alpha / 255: for the orange, 200 × 128 / 255 is about 100, 100
    // gives 50 and 50 gives 25. Opaque pixels keep their values.
    const Case cases[] = {
        {"with alpha, from the file", withAlpha, false, 1, {100, 50, 25, 128}},
        {"with alpha, from memory", withAlpha, true, 1, {100, 50, 25, 128}},
        {"opaque, from the file", opaque, false, 0, {40, 160, 80, 255}},
        {"opaque, from memory", opaque, true, 0, {40, 160, 80, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string bytes = velmora_test::encode(c.image, "webp", 100);
        // Bytes in memory go with a name that exists nowhere: the file system is not read.
        const Loaded loaded =
            c.fromMemory ? load(folder_ / "nowhere/picture.webp", bytes) : load(write("picture.webp", bytes));
        // An assertion that ends the test, not an expectation, because at() below reads through
        // this pointer.
        ASSERT_TRUE(loaded.pixels);
        EXPECT_EQ(loaded.width, 16);
        EXPECT_EQ(loaded.height, 8);
        EXPECT_EQ(loaded.hasAlpha, c.hasAlpha);
        EXPECT_TRUE(velmora_test::near(loaded.at(2, 4), c.leftPixel, 8));
    }
}

TEST_F(ImageFile, FlipTurnsOnlyWebpUpsideDown) {
    struct Case {
        const char* name;
        const char* format;
        bool flip;
        Rgba firstRow;
    };
    // The flipped PNG and JPEG still expect red first: the flag has no effect on their route. The
    // unflipped rows show that the flag, and not the decoder, turns the WebP over.
    const Case cases[] = {
        {"picture.webp", "webp", false, kRed}, {"picture.webp", "webp", true, kBlue},
        {"picture.png", "png", false, kRed},   {"picture.png", "png", true, kRed},
        {"picture.jpg", "jpg", true, kRed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.flip ? " flipped" : ""));
        const Loaded loaded =
            load(write(c.name, velmora_test::encode(redOverBlue(platform::ImageLayout::kRGB), c.format)), {},
                 c.flip);
        ASSERT_TRUE(loaded.pixels);
        // The opposite end must hold the other colour, which tells a real flip from an image that
        // came out in one colour.
        const Rgba lastRow = c.firstRow == kRed ? kBlue : kRed;
        EXPECT_TRUE(velmora_test::near(loaded.at(8, 0), c.firstRow, 12));
        EXPECT_TRUE(velmora_test::near(loaded.at(8, 15), lastRow, 12));
    }
}

TEST_F(ImageFile, OtherFormatsAlwaysComeAsPremultipliedRgba) {
    const Rgba translucentGreen = {0, 200, 0, 100};
    struct Case {
        const char* name;
        platform::ImageLayout layout;
        Rgba colour;
        Rgba expected; // premultiplied
        int tolerance;
    };
    // The tolerance follows the coding: 0 for opaque PNG, which is lossless, 1 where
    // premultiplying rounds (200 × 100 / 255 = 78.4, stored as 78), more for the lossy formats. A
    // grey image takes its value from the first component, and the loader repeats it in all three
    // colours.
    const Case cases[] = {
        {"rgb.png", platform::ImageLayout::kRGB, {10, 20, 30, 255}, {10, 20, 30, 255}, 0},
        {"rgba.png", platform::ImageLayout::kRGBA, translucentGreen, {0, 78, 0, 100}, 1},
        {"grey.png", platform::ImageLayout::kGrey, {90, 0, 0, 255}, {90, 90, 90, 255}, 0},
        {"rgb.jpg", platform::ImageLayout::kRGB, {10, 120, 200, 255}, {10, 120, 200, 255}, 6},
        {"grey.jpg", platform::ImageLayout::kGrey, {90, 0, 0, 255}, {90, 90, 90, 255}, 3},
        // The content decides the decoder, not the name.
        {"webp-inside.png", platform::ImageLayout::kRGBA, translucentGreen, {0, 78, 0, 100}, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The text after the last dot, so "rgb.png" gives "png".
        const std::string extension = std::string(c.name).substr(std::string(c.name).rfind('.') + 1);
        // "webp-inside.png" is the exception: it is encoded as WebP under a PNG name, so only a
        // decoder chosen by content can read it.
        const std::string format = std::string(c.name).starts_with("webp") ? "webp" : extension;
        const std::string path = write(
            c.name, velmora_test::encode(velmora_test::solidImage(6, 5, c.layout, c.colour), format, 95));
        // Bytes given with these names are not used: the file is read.
        const Loaded loaded = load(path, "not an image");
        ASSERT_TRUE(loaded.pixels);
        EXPECT_EQ(loaded.width, 6);
        EXPECT_EQ(loaded.height, 5);
        // Set even for the opaque and grey sources, since this route gives four bytes per pixel
        // whatever the file held.
        EXPECT_EQ(loaded.hasAlpha, 1);
        EXPECT_TRUE(velmora_test::near(loaded.at(3, 2), c.expected, c.tolerance));
    }
}

TEST_F(ImageFile, AnimatedWebpGivesItsFirstFrame) {
    const std::string red =
        velmora_test::encode(velmora_test::solidImage(8, 8, platform::ImageLayout::kRGB, kRed), "webp", 100);
    const std::string blue =
        velmora_test::encode(velmora_test::solidImage(8, 8, platform::ImageLayout::kRGB, kBlue), "webp", 100);
    // The frames differ in colour, so showing the last frame, or a mix of the two, would fail the
    // red checks below.
    const std::string animation = velmora_test::animatedWebp(8, 8, {red, blue});

    platform::ScopedLogCapture capture;
    const Loaded loaded = load(write("animation.webp", animation));
    ASSERT_TRUE(loaded.pixels);
    EXPECT_EQ(loaded.width, 8);
    EXPECT_EQ(loaded.height, 8);
    EXPECT_EQ(loaded.hasAlpha, 0);
    // All four corners, so the frame has to cover the whole canvas.
    for (int y : {0, 7})
        for (int x : {0, 7}) EXPECT_TRUE(velmora_test::near(loaded.at(x, y), kRed, 12));
    // Leaving out the later frames is normal behaviour and is not reported.
    EXPECT_TRUE(capture.entries.empty());
}

TEST_F(ImageFile, LoadFailuresAreLoggedWithThePath) {
    struct Case {
        const char* name;
        // Null and "" are different cases: with null nothing is written, while "" makes a file of
        // zero bytes.
        const char* contents; // null: no file
        std::string message;
    };
    // The wording depends on the route: a missing ".webp" has a message of its own, and text under
    // a ".webp" name adds libwebp's status, where 3 is VP8_STATUS_BITSTREAM_ERROR.
    const Case cases[] = {
        {"missing.webp", nullptr, "Image file: \"%s\" doesn't exists"},
        {"missing.png", nullptr, "Failed to load image file: \"%s\""},
        {"empty.webp", "", "Failed to load image file: \"%s\""},
        {"text.webp", "plain text, no image", "Failed to load image file: \"%s\", WebPGetFeatures error 3"},
        {"text.png", "plain text, no image", "Failed to load image file: \"%s\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = c.contents ? write(c.name, c.contents) : folder_ / c.name;
        // Starts after the file is written, so it holds only what the load logs.
        platform::ScopedLogCapture capture;
        const Loaded loaded = load(path);
        EXPECT_FALSE(loaded.pixels);
        // One failure gives exactly one entry, with no second report from a later step. The
        // assertion also guards entries[0] below.
        ASSERT_EQ(capture.entries.size(), 1u);
        std::string expected = c.message;
        // Puts the real path in place of the two characters "%s". Each message in the table
        // contains them, so find() has a position to return.
        expected.replace(expected.find("%s"), 2, path);
        EXPECT_TRUE(capture.contains(platform::kLogError, expected)) << capture.entries[0].text;
    }
}

TEST_F(ImageFile, FallsBackToTheResourceFolder) {
    velmora_test::IsolatedEnvironment isolated;
    // The data folder is set by this variable, and the pictures go under its GUI folder. The loads
    // below name them by relative path only.
    isolated.env.set("VELMORA_DATA_PATH", isolated.root / "Data");
    const std::string picture =
        velmora_test::encode(velmora_test::solidImage(3, 2, platform::ImageLayout::kRGB, kRed), "png");
    velmora_test::writeFile(isolated.root / "Data/GUI/picture.png", picture);
    velmora_test::writeFile(
        isolated.root / "Data/GUI/picture.webp",
        velmora_test::encode(velmora_test::solidImage(3, 2, platform::ImageLayout::kRGB, kRed), "webp"));
    // Nothing below names these two objects, but they must stay in scope during the loads. They
    // are destroyed before the isolated environment, which was declared first.
    velmora_test::RecordingFacade facade;
    platform::ResourceLocator locator;
    // One name for each loading route, so both have to fall back.
    for (const char* name : {"GUI/picture.png", "GUI/picture.webp"}) {
        SCOPED_TRACE(name);
        const Loaded loaded = load(name);
        ASSERT_TRUE(loaded.pixels);
        EXPECT_EQ(loaded.width, 3);
        EXPECT_EQ(loaded.height, 2);
    }
}

TEST_F(ImageFile, EncodesOnlyTheThreeLowerCaseFormats) {
    const Image source = redOverBlue(platform::ImageLayout::kRGBA);
    struct Case {
        std::string format;
        bool ok;
    };
    // The refused names show that the match is exact: upper case does not count, "jpeg" is not
    // another name for "jpg", and an empty format has no default.
    const Case cases[] = {{"png", true},   {"jpg", true},  {"webp", true}, {"JPG", false},
                          {"jpeg", false}, {"PNG", false}, {"bmp", false}, {"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        // Starts with stray bytes on purpose: the encoder must replace them. If it appended, the
        // file written below would not begin with its signature and would not load.
        std::vector<uint8_t> out = {1, 2, 3};
        // Shrunk to 8 × 6 on the way.
        const bool ok = platform::ImageFile::encodeImage(
            sourceOf(source), {.outputWidth = 8, .outputHeight = 6}, c.format, 70, out);
        EXPECT_EQ(ok, c.ok);
        if (!c.ok) continue;
        const std::string bytes(out.begin(), out.end());
        const Loaded loaded = load(write("back." + c.format, bytes));
        ASSERT_TRUE(loaded.pixels);
        EXPECT_EQ(loaded.width, 8);
        EXPECT_EQ(loaded.height, 6);
        // Six rows stand for sixteen, about 2.7 source rows each: row 0 covers rows 0 to 2.7, all
        // red, and row 5 covers 13.3 to 16, all blue. The wide tolerance leaves room for scaling
        // and for lossy coding at quality 70.
        EXPECT_TRUE(velmora_test::near(loaded.at(4, 0), kRed, 24));
        EXPECT_TRUE(velmora_test::near(loaded.at(4, 5), kBlue, 24));
    }
}

TEST_F(ImageFile, JpegQualityReachesTheEncoder) {
    // Noise compresses badly, so the quality shows in the size.
    const Image noise = velmora_test::makeImage(32, 32, platform::ImageLayout::kRGB, [](int x, int y) {
        // Neighbouring pixels jump about: along the first row v goes 0, 138, 25. The remainder
        // stays within 0 to 250, so 255 - v cannot go negative.
        const int v = (x * 7919 + y * 104729) % 251;
        return Rgba{v, 255 - v, (v * 3) % 256, 255};
    });
    std::vector<size_t> sizes;
    for (int quality : {10, 70, 100}) {
        std::vector<uint8_t> out;
        // The output size equals the input size, so no scaling happens and quality is the only
        // thing that changes between the runs.
        ASSERT_TRUE(platform::ImageFile::encodeImage(sourceOf(noise), {.outputWidth = 32, .outputHeight = 32},
                                                     "jpg", quality, out));
        sizes.push_back(out.size());
    }
    // Strictly less, because a quality that was ignored would give three equal sizes.
    EXPECT_LT(sizes[0], sizes[1]);
    EXPECT_LT(sizes[1], sizes[2]);
}

TEST_F(ImageFile, SaveImageToFileNamesTheFormatByExtension) {
    const Image source = velmora_test::solidImage(4, 4, platform::ImageLayout::kRGB, kBlue);
    struct Case {
        std::string name;
        bool ok;
    };
    // "new/folder" does not exist beforehand, so saving has to create it. "a.jpeg" and "a" have no
    // supported extension and are refused.
    for (const Case& c : {Case{"new/folder/a.png", true}, Case{"a.webp", true}, Case{"a.jpg", true},
                          Case{"a.jpeg", false}, Case{"a", false}}) {
        SCOPED_TRACE(c.name);
        const std::string path = folder_ / c.name;
        EXPECT_EQ(platform::ImageFile::saveImageToFile(sourceOf(source),
                                                       {.outputWidth = 4, .outputHeight = 4}, path, 90),
                  c.ok);
        // A refused save must leave no file behind, not even an empty one.
        EXPECT_EQ(platform::FileHelper::exists(path), c.ok);
        if (c.ok) {
            EXPECT_TRUE(load(path).pixels);
        }
    }
}

TEST(ImageFromPixels, QuarterTurnKeepsTheSizeAndLeavesUncoveredCornersClear) {
    // Left half red, right half blue; 8 × 4 turned by 90 degrees within an 8 × 4 frame.
    const Image source = velmora_test::makeImage(8, 4, platform::ImageLayout::kRGBA,
                                                 [](int x, int) { return x < 4 ? kRed : kBlue; });
    // The turned picture is 4 wide and 8 high, centred in the 8 × 4 frame. It covers columns 2 to
    // 5, its top and bottom two rows are cut off, and columns 0, 1, 6 and 7 get nothing.
    const Image turned = platform::ImageFile::imageFromPixels(
        sourceOf(source), {.outputWidth = 8, .outputHeight = 4, .rotation = 90.0f});
    ASSERT_FALSE(turned.isNull());
    EXPECT_EQ(turned.width(), 8);
    EXPECT_EQ(turned.height(), 4);
    EXPECT_EQ(turned.layout(), platform::ImageLayout::kRGBA);
    const auto at = [&](int x, int y) { return velmora_test::pixelAt(turned.data(), 8, 4, x, y); };
    for (int y = 0; y < 4; ++y)
        for (int x : {0, 1, 6, 7}) EXPECT_EQ(at(x, y), kClear) << x << "," << y;
    // Counter-clockwise: the right half (blue) is now on top.
    EXPECT_EQ(at(4, 0), kBlue);
    // Of the turned picture, frame rows 0 and 1 show blue and rows 2 and 3 red. A clockwise turn
    // would swap them.
    EXPECT_EQ(at(3, 3), kRed);
}

TEST(ImageFromPixels, CropAloneGivesTheCropSizeInTheSameLayout) {
    // Each pixel encodes its own position, red = 40x and green = 60y, so a shifted crop shows up
    // as a wrong colour.
    const Image source = velmora_test::makeImage(6, 4, platform::ImageLayout::kRGB, [](int x, int y) {
        return Rgba{x * 40, y * 60, 7, 255};
    });
    // Output size equal to the input: no redraw, the crop comes back at its own size.
    const Image cropped = platform::ImageFile::imageFromPixels(
        sourceOf(source), {.outputWidth = 6, .outputHeight = 4, .crop = platform::PixelRect{2, 1, 3, 2}});
    ASSERT_FALSE(cropped.isNull());
    EXPECT_EQ(cropped.width(), 3);
    EXPECT_EQ(cropped.height(), 2);
    EXPECT_EQ(cropped.layout(), platform::ImageLayout::kRGB);
    // The rectangle is x, y, width, height. Crop pixel (0, 0) is source pixel (2, 1), giving 80
    // and 60; crop pixel (2, 1) is source (4, 2), giving 160 and 120.
    EXPECT_EQ(velmora_test::pixelAt(cropped.data(), 3, 3, 0, 0), (Rgba{80, 60, 7, 255}));
    EXPECT_EQ(velmora_test::pixelAt(cropped.data(), 3, 3, 2, 1), (Rgba{160, 120, 7, 255}));
}

TEST(ImageFromPixels, RedrawnGreyComesOutAsOpaqueRgba) {
    const Image grey = velmora_test::solidImage(4, 4, platform::ImageLayout::kGrey, {100, 0, 0, 255});
    struct Case {
        const char* name;
        int width;
        int height;
        float rotation;
    };
    // Either change alone forces a redraw: the first case alters only the size, the second only
    // the rotation. Both must give up the grey layout for RGBA.
    for (const Case& c : {Case{"scaled", 8, 6, 0.0f}, Case{"turned", 4, 4, 180.0f}}) {
        SCOPED_TRACE(c.name);
        const Image image = platform::ImageFile::imageFromPixels(
            sourceOf(grey), {.outputWidth = c.width, .outputHeight = c.height, .rotation = c.rotation});
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.layout(), platform::ImageLayout::kRGBA);
        EXPECT_EQ(velmora_test::pixelAt(image.data(), c.width, 4, 1, 1), (Rgba{100, 100, 100, 255}));
    }
}

TEST(ImageFromPixels, RefusesWhatCannotBeAnImage) {
    const Image source = velmora_test::solidImage(4, 4, platform::ImageLayout::kRGBA, kRed);
    // Describes the same real 4 × 4 pixels with a chosen size and row length, so a case can be
    // wrong in its description while the pointer stays valid.
    const auto rgba = [&](int width, int height, int bytesPerRow) {
        return platform::PixelSource{source.data(), width, height, bytesPerRow, platform::ImageLayout::kRGBA};
    };
    struct Case {
        const char* name;
        platform::PixelSource pixels;
        platform::PixelRendering rendering;
    };
    // Four RGBA pixels need 16 bytes, so rows of 12 are too short. The crop at (5, 5) starts
    // beyond the 4 × 4 image. An output width of 0 differs from the input width, so it asks for a
    // redraw into nothing.
    const Case cases[] = {
        {"no pixels", {nullptr, 4, 4, 16, platform::ImageLayout::kRGBA}, {4, 4}},
        {"zero width", rgba(0, 4, 16), {4, 4, 0.0f, platform::PixelRect{0, 0, 0, 4}}},
        {"rows shorter than the width", rgba(4, 4, 12), {4, 4}},
        {"crop outside the image", rgba(4, 4, 16), {4, 4, 0.0f, platform::PixelRect{5, 5, 2, 2}}},
        {"zero output size with a redraw", rgba(4, 4, 16), {0, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(platform::ImageFile::imageFromPixels(c.pixels, c.rendering).isNull());
    }
}

namespace {

// A PNG signature and header stating width × height, with no pixel data.
std::string pngHeaderOnly(uint32_t width, uint32_t height) {
    // PNG stores its numbers with the highest byte first: 20000, which is 0x4E20, becomes 00 00 4E
    // 20.
    auto big32 = [](std::string& out, uint32_t value) {
        for (int shift = 24; shift >= 0; shift -= 8)
            out.push_back(static_cast<char>((value >> shift) & 0xff));
    };
    // The chunk type goes in the same string as the data because the checksum covers both, but not
    // the length.
    std::string body = "IHDR";
    big32(body, width);
    big32(body, height);
    // The explicit length keeps the zero bytes; without it the string would end at the first of
    // them, after two bytes.
    body += std::string("\x08\x06\x00\x00\x00", 5); // 8-bit RGBA, no interlace
    std::string png = "\x89PNG\r\n\x1a\n";
    // The length counts the data alone: 4 bytes of width, 4 of height and the 5 above.
    big32(png, 13);
    png += body;
    // A correct checksum lets a reader get as far as the stated size, rather than refuse the
    // header as damaged. The result is 8 + 4 + 17 + 4 = 33 bytes.
    big32(png, static_cast<uint32_t>(
                   crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
    return png;
}

} // namespace

// An archive entry has no path: its bytes alone are decoded, by content, within the size limits.
TEST_F(ImageFile, BytesWithoutAPathAreDecodedByContent) {
    const Rgba translucentGreen = {0, 200, 0, 100};
    struct Case {
        const char* name;
        std::string bytes;
        bool decoded;
        Rgba expected; // premultiplied
        int tolerance;
    };
    // The last case states 400 million pixels, 1.6 GB as RGBA, in 33 bytes, so it has to be
    // refused on the stated size.
    const Case cases[] = {
        {"png",
         velmora_test::encode(velmora_test::solidImage(6, 5, platform::ImageLayout::kRGBA, translucentGreen),
                              "png"),
         true,
         {0, 78, 0, 100},
         1},
        {"jpeg",
         velmora_test::encode(
             velmora_test::solidImage(6, 5, platform::ImageLayout::kRGB, {10, 120, 200, 255}), "jpg", 95),
         true,
         {10, 120, 200, 255},
         6},
        {"webp",
         velmora_test::encode(velmora_test::solidImage(6, 5, platform::ImageLayout::kRGB, {40, 160, 80, 255}),
                              "webp", 100),
         true,
         {40, 160, 80, 255},
         6},
        {"not an image", "plain text, no image", false, {}, 0},
        {"a header stating more pixels than allowed", pngHeaderOnly(20000, 20000), false, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::ScopedLogCapture capture;
        const Loaded loaded = load("", c.bytes);
        ASSERT_EQ(static_cast<bool>(loaded.pixels), c.decoded);
        if (!c.decoded) {
            // The same rule as for files: a failed load logs one error and nothing else.
            ASSERT_EQ(capture.entries.size(), 1u);
            EXPECT_EQ(capture.entries[0].level, platform::kLogError);
            continue;
        }
        EXPECT_EQ(loaded.width, 6);
        EXPECT_EQ(loaded.height, 5);
        // This holds for the WebP too: without a ".webp" name it comes as RGBA, although the
        // opaque image has no alpha of its own.
        EXPECT_EQ(loaded.hasAlpha, 1);
        EXPECT_TRUE(velmora_test::near(loaded.at(3, 2), c.expected, c.tolerance));
    }
}

// The size an image declares, read from its header alone: a header stating far more
// pixels than its bytes could ever hold is read as it states, and nothing is decoded.
TEST(ImageDecoder, ReadsTheDeclaredSizeFromTheHeaderAlone) {
    const auto image = velmora_test::solidImage(6, 5, platform::ImageLayout::kRGB, {40, 160, 80, 255});
    const std::string jpeg = velmora_test::encode(image, "jpg", 90);
    struct Case {
        const char* name;
        std::string bytes;
        bool read;
        int width;
        int height;
    };
    // A side of 0x80000000 is one more than a 32-bit int, or PNG itself, can hold. The cut at 20
    // bytes falls after the signature (8), length (4), type (4) and width (4), so the height is
    // missing. Four bytes of JPEG stop before any frame header.
    const Case cases[] = {
        {"png", velmora_test::encode(image, "png"), true, 6, 5},
        {"jpeg", jpeg, true, 6, 5},
        {"webp", velmora_test::encode(image, "webp", 90), true, 6, 5},
        {"a png header alone, stating 8192 x 8192", pngHeaderOnly(8192, 8192), true, 8192, 8192},
        {"a png header stating sides beyond 31 bits", pngHeaderOnly(0x80000000u, 4), false, 0, 0},
        {"a png cut inside its header", pngHeaderOnly(8192, 8192).substr(0, 20), false, 0, 0},
        {"a jpeg cut before its frame header", jpeg.substr(0, 4), false, 0, 0},
        {"not an image", "plain text, no image", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int width = 0;
        int height = 0;
        const bool read = platform::ImageDecoder::readSize(reinterpret_cast<const uint8_t*>(c.bytes.data()),
                                                           c.bytes.size(), width, height);
        EXPECT_EQ(read, c.read);
        // After a failed read the test makes no demand on width and height, so callers should go
        // by the return value.
        if (!read) continue;
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
    }
}
