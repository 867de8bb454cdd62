// The Linux font over the installed DejaVu files: the atlas grid at the scaled size, a
// full atlas and glyphs larger than their cells, characters drawn by a fallback face,
// glyphs rasterised once, the layout of lines (wrapping, centring, empty text), the
// quads' corner and texture-coordinate order, and a label drawn headless. ASan catches
// any write outside the atlas buffer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Engine3D/Geometry/DynamicStorage.h"
#include "Engine3D/Render/RenderDriver.h"
#include "Engine3D/Render/Texture.h"
#include "Engine3D/Render/VertexAttribute.h"
#include "Engine3D/Render/VertexData.h"
#include "Engine3D/Text/FontLinux.h"
#include "GLTestSupport.h"
#include "Platform/LogCapture.h"
#include "TextureTestSupport.h"

namespace {

using engine3D::DynamicStorage;
using engine3D::FontLinux;
using engine3D::GlyphEntry;
using engine3D::GlyphKey;
using Vec3 = math::Vector3<float>;

const char* const kFontName = "HelveticaNeue-Medium";

std::string utf8(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
    return out;
}

// The glyph keys of a text, in drawing order.
std::vector<GlyphKey> keysOf(FontLinux& font, const std::string& text) {
    std::vector<GlyphKey> keys;
    for (const engine3D::LaidOutLine& line : font.layout(text))
        for (const engine3D::LaidOutGlyph& glyph : line.glyphs) keys.push_back(glyph.key);
    return keys;
}

// A vertex of a built text: its position and texture coordinates.
struct Vertex {
    Vec3 position;
    float u, v;
};

std::vector<Vertex> verticesOf(const DynamicStorage& storage) {
    std::vector<Vertex> out;
    for (std::size_t i = 0; i < storage.vertexCount(); ++i) {
        float uv[4] = {};
        storage.layout().getAttribute(storage.vertexBytes(), i, engine3D::eVertexAttributeTexCoord0, uv);
        out.push_back({storage.getPosition(i), uv[0], uv[1]});
    }
    return out;
}

class FontLinuxGL : public engine3D::testing::GLTest {};

TEST_F(FontLinuxGL, TheScaledSizeSetsTheCellsAndGlyphsFillThemInOrder) {
    FontLinux font(kFontName, 12, 2);
    EXPECT_EQ(font.getPixelSize(), 24.0f);
    EXPECT_EQ(font.getAtlas().getCellWidth(), 44);
    EXPECT_EQ(font.getAtlas().getCellHeight(), 44);
    EXPECT_EQ(font.getAtlas().getName(), "HelveticaNeue-Medium-12.000000");
    EXPECT_EQ(font.getTexture(), font.getAtlas().getTexture());

    const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWX";
    DynamicStorage storage;
    font.buildText(letters, storage, 0, 0, nullptr, nullptr);
    const std::vector<GlyphKey> keys = keysOf(font, letters);
    ASSERT_EQ(keys.size(), 24u);
    const GlyphEntry* last = font.getAtlas().findGlyph(keys[23]);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->index, 23);
    EXPECT_EQ(last->x, 10);
    EXPECT_EQ(last->y, 54);
    EXPECT_EQ(storage.vertexCount(), 24u * 6);
}

// Glyphs of the installed faces (Latin, Greek, Cyrillic, arrows, mathematical operators)
// until the atlas is full: the rest are refused with one WARNING each and left out of the
// geometry. At scale 0.5 many glyphs are larger than their cells and are clipped to them.
TEST_F(FontLinuxGL, AFullAtlasRefusesTheRestOfTheGlyphs) {
    std::vector<std::string> characters;
    const std::vector<std::pair<char32_t, char32_t>> ranges = {
        {0x41, 0x5A},   {0x61, 0x7A},   {0x391, 0x3A1},   {0x3A3, 0x3A9},
        {0x3B1, 0x3C9}, {0x410, 0x44F}, {0x2190, 0x21FF}, {0x2200, 0x22FF},
    };
    for (const auto& range : ranges)
        for (char32_t c = range.first; c <= range.second; ++c) characters.push_back(utf8(c));

    struct Case {
        const char* name;
        float size, scale;
        int32_t capacity;
    };
    for (const Case& c : {Case{"cells larger than the glyphs", 20, 5, 8 * 8},
                          Case{"glyphs larger than their cells", 64, 0.5f, 19 * 19}}) {
        SCOPED_TRACE(c.name);
        FontLinux font(kFontName, c.size, c.scale);
        const engine3D::TextureAtlas& atlas = font.getAtlas();
        ASSERT_EQ(atlas.getCapacity(), c.capacity);
        std::set<GlyphKey> distinct;
        std::size_t quads = 0;
        platform::ScopedLogCapture log;
        for (const std::string& character : characters) {
            for (const GlyphKey& key : keysOf(font, character)) distinct.insert(key);
            DynamicStorage storage;
            font.buildText(character, storage, 0, 0, nullptr, nullptr);
            quads += storage.vertexCount() / 6;
        }
        ASSERT_GT(distinct.size(), static_cast<std::size_t>(c.capacity));
        EXPECT_EQ(atlas.getGlyphCount(), static_cast<std::size_t>(c.capacity));
        EXPECT_EQ(quads, static_cast<std::size_t>(c.capacity));
        EXPECT_EQ(log.at(platform::kLogWarning).size(),
                  distinct.size() - static_cast<std::size_t>(c.capacity));

        // Every glyph keeps to its own cell.
        bool clipped = false;
        const int32_t cell = atlas.getCellWidth(), margin = atlas.getMargin();
        for (const GlyphKey& key : distinct) {
            const GlyphEntry* entry = atlas.findGlyph(key);
            if (!entry) continue;
            const int32_t cellX = (entry->x - margin) / cell * cell,
                          cellY = (entry->y - margin) / cell * cell;
            EXPECT_LE(entry->x + entry->width, cellX + cell);
            EXPECT_LE(entry->y + entry->height, cellY + cell);
            clipped = clipped || entry->height == cell - margin;
        }
        EXPECT_EQ(clipped, c.scale < 1);
    }
}

// A glyph is known by its face and id: U+2336 (APL I-beam), which DejaVu Sans lacks, is
// drawn by DejaVu Sans Mono with the same glyph id that U+1DB9 (modifier letter small v
// with hook) has in DejaVu Sans; keyed by id alone, the second would reuse the first's
// bitmap.
TEST_F(FontLinuxGL, ACharacterTheMainFaceLacksGetsItsOwnEntry) {
    FontLinux font(kFontName, 24, 1);
    const std::string fallback = utf8(0x2336), sameId = utf8(0x1DB9);
    const std::vector<GlyphKey> fallbackKeys = keysOf(font, fallback), mainKeys = keysOf(font, sameId);
    ASSERT_EQ(fallbackKeys.size(), 1u);
    ASSERT_EQ(mainKeys.size(), 1u);
    EXPECT_EQ(mainKeys[0].face, 0u);
    ASSERT_NE(fallbackKeys[0].face, 0u);
    const std::string file = font.getFaceFile(fallbackKeys[0].face);
    EXPECT_EQ(file.substr(file.rfind('/') + 1), "DejaVuSansMono.ttf");
    EXPECT_EQ(font.getFaceFamily(fallbackKeys[0].face), "DejaVu Sans Mono");
    ASSERT_EQ(mainKeys[0].glyph, fallbackKeys[0].glyph) << "the fixture needs two glyphs that share an id";

    DynamicStorage storage;
    float width = 0, height = 0;
    font.buildText(sameId + fallback, storage, 0, 0, &width, &height);
    EXPECT_EQ(font.getAtlas().getGlyphCount(), 2u);
    const GlyphEntry* mainEntry = font.getAtlas().findGlyph(mainKeys[0]);
    const GlyphEntry* fallbackEntry = font.getAtlas().findGlyph(fallbackKeys[0]);
    ASSERT_TRUE(mainEntry && fallbackEntry);
    EXPECT_NE(mainEntry->x, fallbackEntry->x);
    // The second quad samples the fallback glyph's cell.
    const std::vector<Vertex> vertices = verticesOf(storage);
    ASSERT_EQ(vertices.size(), 12u);
    EXPECT_FLOAT_EQ(vertices[7].u, static_cast<float>(fallbackEntry->x) / 1024);
    // Two different bitmaps.
    auto bitmapOf = [&font](const GlyphEntry& entry) {
        std::vector<uint8_t> out;
        for (int32_t r = 0; r < entry.height; ++r)
            for (int32_t c = 0; c < entry.width; ++c)
                out.push_back(font.getAtlas().getPixels()[static_cast<std::size_t>(entry.y + r) * 1024 +
                                                          static_cast<std::size_t>(entry.x + c)]);
        return out;
    };
    EXPECT_NE(bitmapOf(*mainEntry), bitmapOf(*fallbackEntry));
}

TEST_F(FontLinuxGL, BuildingTheSameTextAgainRasterisesNothing) {
    FontLinux font(kFontName, 18, 2);
    const std::string text = "Kitchen 12.5 m²\nÉtage – Ώ Ж";
    DynamicStorage first;
    float width = 0, height = 0;
    font.buildText(text, first, 0, 0, &width, &height);
    const int32_t rasterised = font.getRasterisedCount();
    const int32_t uploads = font.getAtlas().getUploadCount();
    EXPECT_EQ(static_cast<std::size_t>(rasterised), font.getAtlas().getGlyphCount());

    // The two integer settings of the caller change nothing.
    DynamicStorage second;
    float widthAgain = 0, heightAgain = 0;
    font.buildText(text, second, 7, -3, &widthAgain, &heightAgain);
    EXPECT_EQ(font.getRasterisedCount(), rasterised);
    EXPECT_EQ(font.getAtlas().getUploadCount(), uploads);
    EXPECT_EQ(widthAgain, width);
    EXPECT_EQ(heightAgain, height);
    ASSERT_EQ(second.vertexCount(), first.vertexCount());
    const std::vector<Vertex> a = verticesOf(first), b = verticesOf(second);
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].position, b[i].position) << i;
        EXPECT_EQ(a[i].u, b[i].u) << i;
        EXPECT_EQ(a[i].v, b[i].v) << i;
    }
}

TEST_F(FontLinuxGL, TextWithoutLinesAddsNothing) {
    FontLinux font(kFontName, 12, 1);
    DynamicStorage storage;
    float width = -1, height = -1;
    font.buildText("", storage, 0, 0, &width, &height);
    EXPECT_EQ(storage.vertexCount(), 0u);
    EXPECT_EQ(width, 0.0f);
    EXPECT_EQ(height, 0.0f);
    EXPECT_EQ(font.getAtlas().getGlyphCount(), 0u);
    EXPECT_EQ(font.getAtlas().getUploadCount(), 1);
}

// One quad per glyph: corners (right, top), (left, top), (left, bottom), (right, bottom)
// with the glyph's atlas rectangle in the same order, the atlas size taken as 1024.
TEST_F(FontLinuxGL, EachGlyphIsOneQuadOverItsAtlasRectangle) {
    FontLinux font(kFontName, 30, 1);
    DynamicStorage storage;
    float width = 0, height = 0;
    font.buildText("L", storage, 0, 0, &width, &height);
    const std::vector<Vertex> v = verticesOf(storage);
    ASSERT_EQ(v.size(), 6u);
    const GlyphEntry* entry = font.getAtlas().findGlyph(keysOf(font, "L")[0]);
    ASSERT_NE(entry, nullptr);
    // Triangles (c0, c1, c2) and (c2, c3, c0).
    const Vertex corners[4] = {v[0], v[1], v[2], v[4]};
    const float uLeft = static_cast<float>(entry->x) / 1024,
                uRight = static_cast<float>(entry->x + entry->width) / 1024;
    const float vTop = static_cast<float>(entry->y) / 1024,
                vBottom = static_cast<float>(entry->y + entry->height) / 1024;
    const float expectedUV[4][2] = {{uRight, vTop}, {uLeft, vTop}, {uLeft, vBottom}, {uRight, vBottom}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(corners[i].u, expectedUV[i][0]) << i;
        EXPECT_FLOAT_EQ(corners[i].v, expectedUV[i][1]) << i;
    }
    EXPECT_EQ(v[3].position, v[2].position);
    EXPECT_EQ(v[5].position, v[0].position);
    const float right = corners[0].position.x, left = corners[1].position.x;
    const float top = corners[0].position.y, bottom = corners[2].position.y;
    EXPECT_FLOAT_EQ(right - left, static_cast<float>(entry->width));
    EXPECT_FLOAT_EQ(top - bottom, static_cast<float>(entry->height));
    EXPECT_EQ(corners[1].position.y, top);
    EXPECT_EQ(corners[3].position, (Vec3{right, bottom, 0}));
    // One line: centred on x = 0 but for its first glyph's side bearing, the block on y = 0.
    EXPECT_NEAR((left + right) / 2, 0.0f, 0.15f * font.getSize());
    EXPECT_NEAR(bottom, -height / 2, 1e-3f);
    EXPECT_NEAR(width, right - left, 1.0f);
}

TEST_F(FontLinuxGL, TwoLinesAreCentredAsABlock) {
    FontLinux font(kFontName, 20, 1);
    DynamicStorage storage;
    float width = 0, height = 0;
    font.buildText("Living room\nKitchen", storage, 0, 0, &width, &height);
    const std::vector<Vertex> v = verticesOf(storage);
    const std::size_t firstLine = std::string("Livingroom").size() * 6 + 6; // the space has a quad too
    ASSERT_EQ(v.size(), firstLine + std::string("Kitchen").size() * 6);

    auto span = [&](std::size_t from, std::size_t to, float Vec3::*axis) {
        float low = 1e9f, high = -1e9f;
        for (std::size_t i = from; i < to; ++i) {
            low = std::min(low, v[i].position.*axis);
            high = std::max(high, v[i].position.*axis);
        }
        return std::pair<float, float>{low, high};
    };
    const auto [bottom, top] = span(0, v.size(), &Vec3::y);
    // The block's bounds are the glyph outlines; the quads are whole bitmap pixels.
    EXPECT_NEAR(bottom, -height / 2, 1e-3f);
    EXPECT_NEAR(top, height / 2, 1.0f);
    EXPECT_GT(height, 2 * 20 * 0.9f);
    const auto [firstBottom, firstTop] = span(0, firstLine, &Vec3::y);
    const auto [secondBottom, secondTop] = span(firstLine, v.size(), &Vec3::y);
    EXPECT_GT(firstBottom, secondTop - 10);
    EXPECT_GT(firstTop, secondTop);
    for (const auto& [from, to] : {std::pair{std::size_t{0}, firstLine}, std::pair{firstLine, v.size()}}) {
        const auto [left, right] = span(from, to, &Vec3::x);
        // Centred but for the first glyph's side bearing.
        EXPECT_NEAR((left + right) / 2, 0.0f, 0.15f * font.getSize()) << "line from vertex " << from;
    }
    EXPECT_NEAR(width, span(0, firstLine, &Vec3::x).second - span(0, firstLine, &Vec3::x).first, 1.0f);
}

// Lines wrap at 500 points, at spaces or, for a longer word, between glyphs; lines that
// would end below the 500-point frame are not laid out.
TEST_F(FontLinuxGL, LinesWrapAndStopAtTheFrame) {
    FontLinux font(kFontName, 12, 1);
    std::string words, longWord(80, 'W'), manyLines;
    for (int i = 0; i < 120; ++i) words += "word ";
    for (int i = 0; i < 60; ++i) manyLines += "line\n";
    struct Case {
        const char* name;
        std::string text;
        std::size_t minLines, maxLines;
    };
    for (const Case& c : {Case{"words", words, 7, 10}, Case{"one long word", longWord, 2, 3},
                          Case{"more lines than fit", manyLines, 30, 40}}) {
        SCOPED_TRACE(c.name);
        const std::vector<engine3D::LaidOutLine> lines = font.layout(c.text);
        EXPECT_GE(lines.size(), c.minLines);
        EXPECT_LE(lines.size(), c.maxLines);
        DynamicStorage storage;
        float width = 0, height = 0;
        font.buildText(c.text, storage, 0, 0, &width, &height);
        EXPECT_LE(width, 500.0f);
        EXPECT_LE(height, 500.0f);
        EXPECT_GT(width, 0.0f);
        for (std::size_t i = 1; i < lines.size(); ++i) EXPECT_LT(lines[i].originY, lines[i - 1].originY);
    }
}

// A label drawn with a test program through VertexData::draw, sampling the single-channel
// atlas: white where the atlas has glyph coverage, the blue background elsewhere.
TEST_F(FontLinuxGL, ALabelDrawnShowsItsGlyphsAndTheBackgroundElsewhere) {
    // The program's shader cache writes into the test's own folders.
    engine3D::testing::ResourceEnvironment resources;
    FontLinux font(kFontName, 28, 1);
    DynamicStorage storage;
    float width = 0, height = 0;
    // Quadrant blocks: large inked and empty areas, one of each in every corner.
    font.buildText(utf8(0x2599) + utf8(0x259C), storage, 0, 0, &width, &height);
    ASSERT_EQ(storage.vertexCount(), 12u);
    const std::unique_ptr<engine3D::VertexData> data = storage.createVertexData(false, true, true);
    engine3D::testing::TexturedQuadProgram program(engine3D::testing::TexturedQuadProgram::kCoverage);
    ASSERT_TRUE(program.isLinked());

    // One point to one pixel, the origin at the centre of the 64 × 64 framebuffer.
    const int size = context->width();
    ASSERT_LT(width, static_cast<float>(size) - 4);
    math::Matrix4<float> transform = math::Matrix4<float>::identity();
    transform.at(0, 0) = 2.0f / static_cast<float>(size);
    transform.at(1, 1) = 2.0f / static_cast<float>(context->height());
    engine3D::RenderDriver::bindFramebuffer(context->framebuffer());
    glViewport(0, 0, size, context->height());
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    program.draw(*data, font.getTexture()->getGLName(), transform);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    std::vector<uint8_t> pixels;
    ASSERT_TRUE(engine3D::RenderDriver::readPixels(0, 0, size, context->height(), pixels));

    // Each pixel centre: inside a quad, the atlas texel under it tells glyph or not
    // (pixels at glyph edges, where the texels around differ, are not judged).
    const std::vector<Vertex> v = verticesOf(storage);
    const std::vector<uint8_t>& atlas = font.getAtlas().getPixels();
    int glyphPixels = 0, backgroundPixels = 0;
    for (int row = 0; row < context->height(); ++row) {
        for (int column = 0; column < size; ++column) {
            const float x = static_cast<float>(column) + 0.5f - static_cast<float>(size) / 2;
            const float y = static_cast<float>(context->height() - 1 - row) + 0.5f -
                            static_cast<float>(context->height()) / 2;
            bool inside = false;
            int low = 255, high = 0;
            for (std::size_t q = 0; q < v.size(); q += 6) {
                const Vertex& rightTop = v[q];
                const Vertex& leftBottom = v[q + 2];
                if (x < leftBottom.position.x || x >= rightTop.position.x || y < leftBottom.position.y ||
                    y >= rightTop.position.y)
                    continue;
                inside = true;
                const int texelX =
                    static_cast<int>(std::floor(leftBottom.u * 1024 + (x - leftBottom.position.x)));
                const int texelY =
                    static_cast<int>(std::floor(leftBottom.v * 1024 - (y - leftBottom.position.y)));
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int value = atlas[static_cast<std::size_t>(texelY + dy) * 1024 +
                                                static_cast<std::size_t>(texelX + dx)];
                        low = std::min(low, value);
                        high = std::max(high, value);
                    }
            }
            const uint8_t* p =
                pixels.data() + (static_cast<std::size_t>(row) * static_cast<std::size_t>(size) +
                                 static_cast<std::size_t>(column)) *
                                    4;
            SCOPED_TRACE(testing::Message() << "pixel " << column << ", " << row);
            if (inside && low >= 250) {
                ++glyphPixels;
                EXPECT_GE(p[0], 240);
                EXPECT_GE(p[2], 240);
            } else if (!inside || high == 0) {
                ++backgroundPixels;
                EXPECT_EQ(p[0], 0);
                EXPECT_EQ(p[1], 0);
                EXPECT_EQ(p[2], 255);
            }
        }
    }
    EXPECT_GT(glyphPixels, 400);
    EXPECT_GT(backgroundPixels, 2000);
}

} // namespace
