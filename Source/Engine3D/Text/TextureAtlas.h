#pragma once
// A single-channel texture that holds the glyph bitmaps of one font in a grid of equal
// cells, filled row by row in the order glyphs are first drawn. Each cell is the glyph
// size asked for plus a margin on every side, so that linear filtering never reaches a
// neighbour. The CPU copy of the pixels is kept and the whole texture is sent to GL again
// after each new glyph.
//
// Glyphs are keyed by the face that draws them and their glyph id in that face, so a
// fallback face's glyph never stands in for the main face's glyph of the same id. A glyph
// larger than its cell is clipped to the cell; when the grid is full the glyph is refused
// (one WARNING per glyph). Nothing is ever written outside the glyph's own cell.
//
// The texture is registered with the TextureManager under the atlas's name. Owned by its
// font; main thread, with the engine's GL context current.

#include <compare>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace engine3D {

class Texture;

// A glyph: the index of the face that draws it (0 the font's main face) and its id there.
struct GlyphKey {
    uint32_t face = 0;
    uint32_t glyph = 0;
    auto operator<=>(const GlyphKey&) const = default;
};

// Where a glyph's bitmap lies in the atlas: its size in pixels (clipped to the cell), its
// top-left pixel (the bitmap's first row is atlas row y) and the order of insertion.
struct GlyphEntry {
    int32_t width = 0;
    int32_t height = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t index = 0;
};

class TextureAtlas {
public:
    // A size × size atlas of cells (width + 2·margin) × (height + 2·margin), zeroed, its
    // texture (linear filtering, clamped) made and registered under `name`.
    TextureAtlas(const std::string& name, uint32_t size, int32_t width, int32_t height, int32_t margin);
    // Removes the texture from the TextureManager.
    virtual ~TextureAtlas();
    TextureAtlas(const TextureAtlas&) = delete;
    TextureAtlas& operator=(const TextureAtlas&) = delete;

    // The glyph's entry, or null.
    const GlyphEntry* findGlyph(GlyphKey key) const;
    // Copies a bitmap of width × height bytes, rows `stride` bytes apart with the top row
    // first, into the next free cell and sends the atlas to GL. The entry of a glyph
    // already held is returned unchanged. Null, with a WARNING the first time for this
    // glyph, when the next cell lies outside the texture.
    const GlyphEntry* addGlyph(GlyphKey key, const uint8_t* pixels, int32_t width, int32_t height,
                               int32_t stride);
    // Whether the glyph was refused because the atlas is full.
    bool wasRefused(GlyphKey key) const { return mRefused.count(key) != 0; }

    const std::shared_ptr<Texture>& getTexture() const { return mTexture; }
    const std::string& getName() const { return mName; }
    uint32_t getSize() const { return mSize; }
    int32_t getCellWidth() const { return mCellWidth; }
    int32_t getCellHeight() const { return mCellHeight; }
    int32_t getMargin() const { return mMargin; }
    // How many glyphs the grid holds in all.
    int32_t getCapacity() const;
    std::size_t getGlyphCount() const { return mGlyphs.size(); }
    // The CPU copy of the pixels, size × size bytes, row 0 first.
    const std::vector<uint8_t>& getPixels() const { return mPixels; }
    // How many times the pixels were sent to GL (the first upload included).
    int32_t getUploadCount() const { return mUploadCount; }

private:
    int32_t cellsPerRow() const;
    int32_t cellsPerColumn() const;
    void upload();

    std::string mName;
    uint32_t mSize;
    int32_t mCellWidth;
    int32_t mCellHeight;
    int32_t mMargin;
    std::vector<uint8_t> mPixels;
    std::shared_ptr<Texture> mTexture;
    std::map<GlyphKey, GlyphEntry> mGlyphs;
    std::set<GlyphKey> mRefused;
    int32_t mUploadCount = 0;
};

} // namespace engine3D
