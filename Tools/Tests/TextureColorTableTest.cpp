// The texture colour table: each texture's exported name, alpha-weighted mean colour and
// alpha flag; the table the build ships, as the model-service export reads it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "Common/RgbaImage.h"
#include "Core/Export/SketchFabUploader.h"
#include "Platform/FileHelper.h"
#include "Platform/LogCapture.h"
#include "Platform/Tests/TempFolder.h"
#include "Tests/ToolsTestSupport.h"
#include "TextureColors/TextureColorTable.h"

namespace {

// A 16 × 16 picture: the left half `left`, the right half `right` (RGBA, straight alpha).
tools::RgbaImage halves(const uint8_t (&left)[4], const uint8_t (&right)[4]) {
    // The left half is columns 0 to 7 and the right half columns 8 to 15, so each colour covers
    // 128 of the 256 pixels and a plain mean lies exactly halfway between the two.
    tools::RgbaImage image(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            for (int c = 0; c < 4; ++c) image.at(x, y)[c] = x < 8 ? left[c] : right[c];
    return image;
}

// Each case is saved as a real file and measured back through the decoder, because both the alpha
// flag and the name's extension come from what the decoder reports, not from the source's
// extension.
TEST(TextureColorTable, MeasuresTheExportedNameMeanColourAndAlphaFlag) {
    struct Case {
        const char* file;
        uint8_t left[4];
        uint8_t right[4];
        const char* name;
        int red, green, blue, alpha;
        bool hasAlpha;
    };
    // Stone averages 128 pixels of 0 and 128 of 200, which gives 100. For the fence, the mean
    // alpha is 128 * 255 / 256 = 127.5, rounded to 128, while the blue of the transparent half has
    // weight 0 and leaves the red at 255.
    const Case cases[] = {
        {"oak.webp", {200, 100, 50, 255}, {200, 100, 50, 255}, "oak.jpg", 200, 100, 50, 255, false},
        {"stone.webp", {0, 0, 0, 255}, {200, 200, 200, 255}, "stone.jpg", 100, 100, 100, 255, false},
        // The transparent half does not count: the fence is as red as its wire.
        {"fence.webp", {255, 0, 0, 255}, {0, 0, 255, 0}, "fence.png", 255, 0, 0, 128, true},
        // The name ends at its first dot.
        {"oak.floor.webp", {10, 20, 30, 255}, {10, 20, 30, 255}, "oak.jpg", 10, 20, 30, 255, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // A folder per case keeps the files of one case out of the next.
        velmora_test::TempFolder folder;
        ASSERT_TRUE(tools::saveRgbaImage(halves(c.left, c.right), folder / c.file, 100));
        const std::optional<tools::TextureColor> color = tools::measureTexture(folder / c.file);
        // The checks below dereference the result, so a failed decode has to end the test here.
        ASSERT_TRUE(color);
        EXPECT_EQ(color->name, c.name);
        EXPECT_EQ(color->hasAlpha, c.hasAlpha);
        // Lossy WebP moves colours by a few units.
        EXPECT_NEAR(color->red, c.red, 6);
        EXPECT_NEAR(color->green, c.green, 6);
        EXPECT_NEAR(color->blue, c.blue, 6);
        EXPECT_NEAR(color->alpha, c.alpha, 2);
    }
}

// Three separate folders: a table that is written, two files that clash on one name, and a file
// that does not decode. The error texts are compared whole, so rewording one in the table code
// means changing it here too.
TEST(TextureColorTable, WritesOneLinePerTextureAndRefusesWhatItCannotName) {
    const uint8_t gray[4] = {128, 128, 128, 255};
    {
        velmora_test::TempFolder folder;
        // Saved as b before a, so the expected order can't come from the order of creation.
        ASSERT_TRUE(tools::saveRgbaImage(halves(gray, gray), folder / "b.webp", 100));
        ASSERT_TRUE(tools::saveRgbaImage(halves(gray, gray), folder / "a.webp", 100));
        ASSERT_TRUE(tools::saveRgbaImage(halves(gray, gray), folder / "a.png", 100)); // not a texture
        std::string table;
        std::string error;
        ASSERT_TRUE(tools::makeTextureColorTable(folder.path(), table, &error)) << error;
        // The comparison is exact, unlike the tolerances above: a uniform grey of 128 has to come
        // back as 128 in every channel. The last field is the alpha flag, 0 for these opaque
        // pictures.
        EXPECT_EQ(table, "a.jpg;128;128;128;255;0\nb.jpg;128;128;128;255;0\n");
    }
    {
        velmora_test::TempFolder folder;
        ASSERT_TRUE(tools::saveRgbaImage(halves(gray, gray), folder / "oak.webp", 100));
        // Both names are cut at their first dot to "oak" and both pictures are opaque, so both
        // become oak.jpg. The error names oak.old.webp first because it sorts before oak.webp.
        ASSERT_TRUE(tools::saveRgbaImage(halves(gray, gray), folder / "oak.old.webp", 100));
        std::string table;
        std::string error;
        EXPECT_FALSE(tools::makeTextureColorTable(folder.path(), table, &error));
        EXPECT_EQ(error, "oak.old.webp and oak.webp are both exported as oak.jpg");
    }
    {
        velmora_test::TempFolder folder;
        // Only the start of a WebP header, with no picture data behind it.
        velmora_test::writeFile(folder / "broken.webp", "RIFF....WEBP");
        std::string table;
        std::string error;
        platform::ScopedLogCapture quiet;
        EXPECT_FALSE(tools::makeTextureColorTable(folder.path(), table, &error));
        EXPECT_EQ(error, "cannot decode " + (folder / "broken.webp"));
    }
}

using ShippedTextureColors = tools_test::ShippedData;

// Two checks in turn: the shipped table equals one made afresh from the shipped textures, byte for
// byte, and the uploader holds the same values. Changing a texture therefore requires writing the
// table again.
TEST_F(ShippedTextureColors, ListEveryShippedTextureAsTheExportReadsIt) {
    const std::string textures = std::string(VELMORA_DATA_DIR) + "/Database/Textures";
    std::string expected;
    std::string error;
    ASSERT_TRUE(tools::makeTextureColorTable(textures, expected, &error)) << error;
    EXPECT_EQ(velmora_test::readFile(std::string(VELMORA_DATA_DIR) + "/Database/colorFromTexture.csv"),
              expected)
        << "the build's table is not the one of the shipped textures";

    platform::ScopedLogCapture quiet;
    const utilities::SketchFabUploader uploader;
    size_t count = 0;
    for (const std::string& file :
         platform::FileHelper::entryList(textures, std::vector<std::string>{".webp"})) {
        SCOPED_TRACE(file);
        const std::optional<tools::TextureColor> color = tools::measureTexture(textures + "/" + file);
        ASSERT_TRUE(color);
        // Asserted before the at() calls below, which would throw on a name that is not there.
        ASSERT_TRUE(uploader.colorByTexture.count(color->name));
        // The fourth component is 255 even for a texture with a lower mean alpha, as that field of
        // the table is not used.
        EXPECT_EQ(uploader.colorByTexture.at(color->name),
                  (utilities::SketchFabUploader::Color{color->red, color->green, color->blue, 255}));
        EXPECT_EQ(uploader.textureHasAlpha.at(color->name), color->hasAlpha);
        ++count;
    }
    EXPECT_GT(count, 0u);
    // Each texture was found above, and the table could not have been made with two equal names,
    // so equal counts mean the uploader has no entry without a texture.
    EXPECT_EQ(uploader.colorByTexture.size(), count);
    EXPECT_TRUE(uploader.textureAliases.empty());
}

} // namespace
