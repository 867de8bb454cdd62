// The glyph atlas: where glyphs go in its grid, how a glyph larger than its cell is
// clipped, how a full atlas refuses glyphs, and its texture's registration. Headless GL
// (the atlas makes its texture); ASan catches any write outside the pixel buffer.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Engine3D/Render/Texture.h"
#include "Engine3D/Render/TextureManager.h"
#include "Engine3D/Text/TextureAtlas.h"
#include "GLTestSupport.h"
#include "Platform/LogCapture.h"

namespace {

using engine3D::GlyphEntry;
using engine3D::GlyphKey;
using engine3D::TextureAtlas;

class TextureAtlasGL : public engine3D::testing::GLTest {};

// A bitmap of `value` bytes whose first row is `firstRow` (to see which way up it lands).
std::vector<uint8_t> bitmap(int width, int height, uint8_t value, uint8_t firstRow) {
    std::vector<uint8_t> pixels(static_cast<std::size_t>(width * height), value);
    for (int c = 0; c < width; ++c) pixels[static_cast<std::size_t>(c)] = firstRow;
    return pixels;
}

TEST_F(TextureAtlasGL, GlyphsFillTheGridRowByRow) {
    // A font of pixel size 24: cells of 44, 23 to a row of 1024.
    TextureAtlas atlas("grid", 1024, 24, 24, 10);
    EXPECT_EQ(atlas.getCellWidth(), 44);
    EXPECT_EQ(atlas.getCapacity(), 23 * 23);
    for (uint32_t id = 0; id < 24; ++id) {
        const std::vector<uint8_t> pixels = bitmap(5, 7, static_cast<uint8_t>(id + 1), 200);
        ASSERT_NE(atlas.addGlyph({0, 1000 + id}, pixels.data(), 5, 7, 5), nullptr);
    }
    struct Case {
        uint32_t id;
        int32_t index, x, y;
    };
    for (const Case& c : {Case{1000, 0, 10, 10}, Case{1001, 1, 54, 10}, Case{1022, 22, 10 + 44 * 22, 10},
                          Case{1023, 23, 10, 54}}) {
        const GlyphEntry* entry = atlas.findGlyph({0, c.id});
        ASSERT_NE(entry, nullptr) << c.id;
        EXPECT_EQ(entry->index, c.index);
        EXPECT_EQ(entry->x, c.x);
        EXPECT_EQ(entry->y, c.y);
        EXPECT_EQ(entry->width, 5);
        EXPECT_EQ(entry->height, 7);
        // The bitmap's first row lands on the entry's row y.
        const std::vector<uint8_t>& pixels = atlas.getPixels();
        EXPECT_EQ(pixels[static_cast<std::size_t>(c.y) * 1024 + static_cast<std::size_t>(c.x)], 200);
        EXPECT_EQ(pixels[static_cast<std::size_t>(c.y + 6) * 1024 + static_cast<std::size_t>(c.x + 4)],
                  c.id - 1000 + 1);
        EXPECT_EQ(pixels[static_cast<std::size_t>(c.y + 7) * 1024 + static_cast<std::size_t>(c.x)], 0);
    }
    // The same glyph again is found, not added; every new glyph re-sent the atlas.
    const std::vector<uint8_t> other = bitmap(5, 7, 99, 99);
    EXPECT_EQ(atlas.addGlyph({0, 1000}, other.data(), 5, 7, 5), atlas.findGlyph({0, 1000}));
    EXPECT_EQ(atlas.getGlyphCount(), 24u);
    EXPECT_EQ(atlas.getUploadCount(), 1 + 24);
    // Glyph ids are per face.
    EXPECT_EQ(atlas.findGlyph({1, 1000}), nullptr);
}

// A bitmap larger than its cell keeps to its cell: in the middle of a row it would
// cover its neighbour, in the last cell it would run past the end of the buffer.
TEST_F(TextureAtlasGL, AGlyphLargerThanItsCellIsClippedToIt) {
    // 64 × 64 with cells of 20 (12 + 2 × 4): 3 × 3 cells.
    struct Case {
        const char* name;
        int32_t largeIndex;
    };
    for (const Case& c : {Case{"in the middle of a row", 1}, Case{"in the last cell", 8}}) {
        SCOPED_TRACE(c.name);
        TextureAtlas atlas(c.name, 64, 12, 12, 4);
        const std::vector<uint8_t> small = bitmap(12, 12, 0x40, 0x40);
        const std::vector<uint8_t> large = bitmap(50, 50, 0xFF, 0xFF);
        for (int32_t index = 0; index < 9; ++index) {
            if (index == c.largeIndex) continue;
            ASSERT_NE(atlas.addGlyph({0, static_cast<uint32_t>(index)}, small.data(), 12, 12, 12), nullptr);
        }
        const std::vector<uint8_t> before = atlas.getPixels();
        const GlyphEntry* entry = atlas.addGlyph({0, 100}, large.data(), 50, 50, 50);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->width, 16);
        EXPECT_EQ(entry->height, 16);

        const int32_t cellX = entry->x - 4, cellY = entry->y - 4;
        const std::vector<uint8_t>& after = atlas.getPixels();
        for (int32_t y = 0; y < 64; ++y) {
            for (int32_t x = 0; x < 64; ++x) {
                const std::size_t at = static_cast<std::size_t>(y * 64 + x);
                const bool inGlyph = x >= entry->x && x < cellX + 20 && y >= entry->y && y < cellY + 20;
                ASSERT_EQ(after[at], inGlyph ? 0xFF : before[at]) << x << ", " << y;
            }
        }
    }
}

TEST_F(TextureAtlasGL, AFullAtlasRefusesGlyphsWithOneWarningEach) {
    struct Case {
        const char* name;
        uint32_t size;
        int32_t glyphSize;
        int32_t capacity;
    };
    for (const Case& c : {Case{"3 x 3 cells", 64, 12, 9}, Case{"a cell wider than the texture", 64, 80, 0}}) {
        SCOPED_TRACE(c.name);
        TextureAtlas atlas(c.name, c.size, c.glyphSize, c.glyphSize, 4);
        EXPECT_EQ(atlas.getCapacity(), c.capacity);
        const std::vector<uint8_t> pixels = bitmap(12, 12, 0xFF, 0xFF);
        for (int32_t id = 0; id < c.capacity; ++id)
            ASSERT_NE(atlas.addGlyph({0, static_cast<uint32_t>(id)}, pixels.data(), 12, 12, 12), nullptr);
        const std::vector<uint8_t> full = atlas.getPixels();
        const int32_t uploads = atlas.getUploadCount();

        platform::ScopedLogCapture log;
        for (int attempt = 0; attempt < 2; ++attempt) {
            EXPECT_EQ(atlas.addGlyph({2, 500}, pixels.data(), 12, 12, 12), nullptr);
            EXPECT_EQ(atlas.addGlyph({2, 501}, pixels.data(), 12, 12, 12), nullptr);
        }
        const std::vector<platform::LogEntry> warnings = log.at(platform::kLogWarning);
        ASSERT_EQ(warnings.size(), 2u);
        EXPECT_EQ(warnings[0].text, "Glyph atlas \"" + std::string(c.name) + "\" is full (" +
                                        std::to_string(c.capacity) +
                                        " glyphs); glyph 500 of face 2 is not drawn.");
        EXPECT_TRUE(atlas.wasRefused({2, 501}));
        EXPECT_EQ(atlas.findGlyph({2, 500}), nullptr);
        EXPECT_EQ(atlas.getGlyphCount(), static_cast<std::size_t>(c.capacity));
        EXPECT_EQ(atlas.getPixels(), full);
        EXPECT_EQ(atlas.getUploadCount(), uploads);
    }
}

TEST_F(TextureAtlasGL, ItsTextureIsRegisteredWhileTheAtlasLives) {
    engine3D::TextureManager& manager = engine3D::TextureManager::getInstance();
    std::shared_ptr<engine3D::Texture> texture;
    {
        TextureAtlas atlas("Atlas-Registered-10.000000", 1024, 10, 10, 10);
        texture = atlas.getTexture();
        EXPECT_EQ(texture->getFormat(), engine3D::Texture::eFormatAlpha);
        EXPECT_EQ(texture->getWidth(), 1024u);
        EXPECT_TRUE(texture->isUploaded());
        // Found in the cache by its name, although no file has it.
        EXPECT_EQ(manager.getTexture("Atlas-Registered-10.000000", {}, 5, 0, 1), texture);
        texture->bind();
        GLint minFilter = 0, wrapS = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrapS);
        EXPECT_EQ(minFilter, GL_LINEAR);
        EXPECT_EQ(wrapS, GL_CLAMP_TO_EDGE);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
    platform::ScopedLogCapture log;
    EXPECT_EQ(manager.getTexture("Atlas-Registered-10.000000", {}, 5, 0, 1), nullptr);
}

} // namespace
