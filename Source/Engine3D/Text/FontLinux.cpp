/*
 * Turns a string into textured quads, one for each glyph that has a place in the atlas. buildText
 * lays the text out, unites the glyph outlines of each line into its bounds, appends the line's
 * quads, and at the end shifts the whole block vertically. Bounds and atlas entries are looked up
 * by glyph key and worked out only on the first request, so repeated text costs no new
 * rasterising. Horizontal placement is settled line by line, but the vertical shift has to wait
 * until the bounds of the last line are known.
 */
#include "Engine3D/Text/FontLinux.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "Engine3D/Geometry/DynamicStorage.h"
#include "Engine3D/Text/FontCache.h"
#include "Engine3D/Text/FontFileTable.h"

namespace engine3D {

namespace {

// A rectangle in points, y up.
struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

// The smallest rectangle around both: {0, 0, 4, 4} and {3, -1, 5, 2} give {0, -1, 8, 5}. A
// rectangle of no size still counts as a point.
Rect unite(const Rect& a, const Rect& b) {
    const double left = std::min(a.x, b.x);
    const double bottom = std::min(a.y, b.y);
    const double right = std::max(a.x + a.width, b.x + b.width);
    const double top = std::max(a.y + a.height, b.y + b.height);
    return {left, bottom, right - left, top - bottom};
}

// ceil(size × scale), kept to sizes an atlas can hold (0 for an unusable product).
int32_t pixelSizeOf(float size, float scale) {
    // Size 12.5 at scale 1.5 is 18.75 and becomes 19.
    const double product = std::ceil(static_cast<double>(size) * static_cast<double>(scale));
    // The negated test also catches NaN, and the minimum is taken before the cast so that a huge
    // product cannot overflow the integer.
    if (!(product > 0)) return 0;
    return static_cast<int32_t>(std::min(product, static_cast<double>(FontLinux::kAtlasSize)));
}

} // namespace

// The faces open at `size`, while `scale` only affects the atlas cells. The atlas reads
// mPixelSize, so that field must be declared before mAtlas. If the file is not installed the path
// is empty and the set of faces is invalid, but the atlas is still made.
FontLinux::FontLinux(const std::string& name, float size, float scale)
    : mName(name), mScale(scale), mSize(size), mPixelSize(pixelSizeOf(size, scale)),
      mFaces(std::make_unique<FontFaces>(FontFileTable::pathFor(name), size)),
      mAtlas(std::make_unique<TextureAtlas>(FontCache::makeKey(name, size), kAtlasSize, mPixelSize,
                                            mPixelSize, kAtlasMargin)) {}

FontLinux::~FontLinux() = default;

std::shared_ptr<Texture> FontLinux::getTexture() const {
    return mAtlas->getTexture();
}

std::vector<LaidOutLine> FontLinux::layout(const std::string& text) {
    return layoutText(*mFaces, text, kFrameSize, kFrameSize);
}

const GlyphBounds& FontLinux::boundsOf(GlyphKey key) {
    const auto found = mBounds.find(key);
    if (found != mBounds.end()) return found->second;
    return mBounds.emplace(key, mFaces->getBounds(key)).first->second;
}

const GlyphEntry* FontLinux::entryOf(GlyphKey key) {
    if (const GlyphEntry* entry = mAtlas->findGlyph(key)) return entry;
    // A refused glyph is not rasterised again; callers get null and draw nothing for it.
    if (mAtlas->wasRefused(key)) return nullptr;
    int32_t width = 0;
    int32_t height = 0;
    mFaces->rasterise(key, mScratch, width, height);
    ++mRasterisedCount;
    return mAtlas->addGlyph(key, mScratch.data(), width, height, width);
}

void FontLinux::buildText(const std::string& text, DynamicStorage& storage, int32_t /*settingA*/,
                          int32_t /*settingB*/, float* width, float* height) {
    const std::vector<LaidOutLine> lines = layout(text);
    const double atlasSize = static_cast<double>(kAtlasSize);
    Rect textBounds;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const LaidOutLine& line = lines[i];
        // The union of the glyph outlines; a line without any is the point at its origin.
        bool inked = false;
        Rect lineBounds{line.originX, line.originY, 0, 0};
        for (const LaidOutGlyph& glyph : line.glyphs) {
            const GlyphBounds& b = boundsOf(glyph.key);
            if (b.empty()) continue;
            const Rect r{line.originX + glyph.x + b.x, line.originY + glyph.y + b.y, b.width, b.height};
            // The first outline replaces the origin point instead of joining it: if the ink starts
            // 1 point right of the origin, the bounds start there too.
            lineBounds = inked ? unite(lineBounds, r) : r;
            inked = true;
        }
        // The first line sets the bounds, so the default rectangle at (0, 0) never stretches them.
        textBounds = i == 0 ? lineBounds : unite(textBounds, lineBounds);

        // Each line moves left by half its own inked width: with 40 points of ink, a glyph at x =
        // 0 lands at -20.
        const float halfWidth = static_cast<float>(lineBounds.width / 2);
        for (const LaidOutGlyph& glyph : line.glyphs) {
            const GlyphBounds& b = boundsOf(glyph.key);
            const GlyphEntry* entry = entryOf(glyph.key);
            // A glyph without an entry gets no quad, though its outline has already counted in the
            // bounds.
            if (!entry) continue;
            const double x = line.originX + glyph.x + b.x;
            const double y = line.originY + glyph.y + b.y;
            const float left = static_cast<float>(x) - halfWidth;
            // The far edges use the entry's size, not the outline's, so the quad matches the area
            // of the atlas it samples.
            const float right = static_cast<float>(x + entry->width) - halfWidth;
            const float bottom = static_cast<float>(y);
            const float top = static_cast<float>(y + entry->height);
            const float uLeft = static_cast<float>(entry->x / atlasSize);
            const float uRight = static_cast<float>((entry->x + entry->width) / atlasSize);
            // Atlas rows run downwards, so the top edge has the smaller v although its y is
            // larger.
            const float vTop = static_cast<float>(entry->y / atlasSize);
            const float vBottom = static_cast<float>((entry->y + entry->height) / atlasSize);
            storage.addQuad({math::Vector3<float>{right, top, 0.0f},
                             {left, top, 0.0f},
                             {left, bottom, 0.0f},
                             {right, bottom, 0.0f}},
                            {{uRight, vTop}, {uLeft, vTop}, {uLeft, vBottom}, {uRight, vBottom}});
        }
    }

    if (width) *width = lines.empty() ? 0.0f : static_cast<float>(textBounds.width);
    if (height) *height = lines.empty() ? 0.0f : static_cast<float>(textBounds.height);
    // Leaves only after the sizes are written, so an empty layout still reports 0 by 0.
    if (lines.empty()) return;
    // The block centred vertically on y = 0.
    const double centre = textBounds.y + textBounds.height / 2;
    // Moves every vertex in the storage, which is why it must arrive empty. A block from y = -6 to
    // 4 has its centre at -1 and ends up from -5 to 5.
    for (std::size_t v = 0; v < storage.vertexCount(); ++v) {
        math::Vector3<float> position = storage.getPosition(v);
        position.y = static_cast<float>(static_cast<double>(position.y) - centre);
        storage.setPosition(v, position);
    }
}

} // namespace engine3D
