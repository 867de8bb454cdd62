/*
 * Packs glyph bitmaps into a grid held in CPU memory and keeps a texture in step with it. A
 * glyph's cell follows from its insertion index alone, and entries are not removed, so a cell
 * keeps its glyph for the atlas's life.
 */
#include "Engine3D/Text/TextureAtlas.h"

#include <algorithm>
#include <cstring>

#include "Engine3D/Render/Texture.h"
#include "Engine3D/Render/TextureManager.h"
#include "Platform/Logger.h"

namespace engine3D {

// Negative sizes and margins count as 0. A 20 × 20 glyph with margin 10 gets a 40 × 40 cell; a
// size of 1024 then gives 25 cells per row and 625 in all.
TextureAtlas::TextureAtlas(const std::string& name, uint32_t size, int32_t width, int32_t height,
                           int32_t margin)
    : mName(name), mSize(size), mCellWidth(std::max(width, 0) + 2 * std::max(margin, 0)),
      mCellHeight(std::max(height, 0) + 2 * std::max(margin, 0)), mMargin(std::max(margin, 0)),
      mPixels(static_cast<std::size_t>(size) * size, 0), mTexture(std::make_shared<Texture>()) {
    mTexture->create(name, size, size, true, Texture::eFormatAlpha, 0, {}, false);
    upload();
    mTexture->setMinFilter(0);
    mTexture->setMagFilter(0);
    mTexture->setWrapS(0);
    mTexture->setWrapT(0);
    TextureManager::getInstance().addTexture(mTexture);
}

TextureAtlas::~TextureAtlas() {
    TextureManager::getInstance().removeTexture(mTexture);
}

// A cell of width 0, or one wider than the texture, gives 0, and addGlyph then refuses new glyphs.
int32_t TextureAtlas::cellsPerRow() const {
    return mCellWidth > 0 ? static_cast<int32_t>(mSize / static_cast<uint32_t>(mCellWidth)) : 0;
}

int32_t TextureAtlas::cellsPerColumn() const {
    return mCellHeight > 0 ? static_cast<int32_t>(mSize / static_cast<uint32_t>(mCellHeight)) : 0;
}

int32_t TextureAtlas::getCapacity() const {
    return cellsPerRow() * cellsPerColumn();
}

const GlyphEntry* TextureAtlas::findGlyph(GlyphKey key) const {
    const auto found = mGlyphs.find(key);
    return found == mGlyphs.end() ? nullptr : &found->second;
}

const GlyphEntry* TextureAtlas::addGlyph(GlyphKey key, const uint8_t* pixels, int32_t width, int32_t height,
                                         int32_t stride) {
    if (const GlyphEntry* held = findGlyph(key)) return held;

    const int32_t index = static_cast<int32_t>(mGlyphs.size());
    const int32_t perRow = cellsPerRow();
    // With 25 cells per row, index 30 lands in row 1, column 5; with cells of 40 and margin 10 its
    // bitmap starts at x 210, y 50.
    const int32_t row = perRow > 0 ? index / perRow : 0;
    const int32_t column = perRow > 0 ? index - row * perRow : 0;
    if (perRow == 0 || row >= cellsPerColumn()) {
        if (mRefused.insert(key).second)
            VMR_LOG_WARNING("Glyph atlas \"%s\" is full (%d glyphs); glyph %u of face %u is not drawn.",
                            mName.c_str(), index, key.glyph, key.face);
        return nullptr;
    }

    GlyphEntry entry;
    entry.index = index;
    entry.x = mMargin + mCellWidth * column;
    entry.y = mMargin + mCellHeight * row;
    // The bitmap keeps to its cell: what passes the cell's far edges is cut off.
    entry.width = std::clamp(width, 0, mCellWidth - mMargin);
    entry.height = std::clamp(height, 0, mCellHeight - mMargin);
    // Without a bitmap the glyph still takes a cell and an entry, so later lookups find it.
    if (pixels) {
        for (int32_t r = 0; r < entry.height; ++r) {
            uint8_t* target = mPixels.data() + static_cast<std::size_t>(entry.y + r) * mSize +
                              static_cast<std::size_t>(entry.x);
            std::memcpy(target, pixels + static_cast<std::ptrdiff_t>(r) * stride,
                        static_cast<std::size_t>(entry.width));
        }
    }
    // Map nodes do not move on insertion, so entry pointers handed out earlier stay valid.
    const GlyphEntry& stored = mGlyphs.emplace(key, entry).first->second;
    upload();
    return &stored;
}

void TextureAtlas::upload() {
    mTexture->update(mPixels);
    ++mUploadCount;
}

} // namespace engine3D
