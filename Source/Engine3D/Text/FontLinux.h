#pragma once
// The font of the Linux build, over FreeType, HarfBuzz and fontconfig. It draws a font
// name with the installed file the FontFileTable gives it, at the size in points (one
// pixel per point), and takes characters that file lacks from the faces fontconfig ranks
// next. Text is laid out in a frame 500 points wide and high (wrapping at 500 points),
// each glyph it has not drawn before is rasterised once into its glyph atlas (1024 × 1024,
// cells of the pixel size plus a margin of 10), and each line becomes one quad per glyph,
// centred on x = 0 and the whole block on y = 0.
//
// Owned by the FontCache (tests may own one); main thread, with the engine's GL context
// current. A font keeps one atlas and one atlas texture for its whole life: labels and
// materials hold that texture.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Engine3D/Text/Font.h"
#include "Engine3D/Text/FontFaces.h"
#include "Engine3D/Text/TextLayout.h"
#include "Engine3D/Text/TextureAtlas.h"

namespace engine3D {

class FontLinux : public Font {
public:
    static constexpr uint32_t kAtlasSize = 1024;
    static constexpr int32_t kAtlasMargin = 10;
    // The frame text is laid out in, in points.
    static constexpr double kFrameSize = 500.0;

    // The font `name` at `size` points; the atlas cells are ceil(size × scale) pixels
    // plus the margins. An unusable size or a missing file gives a font that draws
    // nothing (after an ERROR).
    FontLinux(const std::string& name, float size, float scale);
    ~FontLinux() override;

    const std::string& getName() const override { return mName; }
    std::shared_ptr<Texture> getTexture() const override;
    // Quads in the corner order (right, top), (left, top), (left, bottom), (right,
    // bottom), with the atlas coordinates of the glyph's bitmap in the same order; glyphs
    // the atlas refuses are left out.
    void buildText(const std::string& text, DynamicStorage& storage, int32_t settingA, int32_t settingB,
                   float* width, float* height) override;
    float getSize() const override { return mSize; }
    float getPixelSize() const override { return static_cast<float>(mPixelSize); }
    float getScale() const override { return mScale; }

    // The lines of `text` as buildText lays them out, before centring.
    std::vector<LaidOutLine> layout(const std::string& text);
    const TextureAtlas& getAtlas() const { return *mAtlas; }
    // The file and family of a face the font has drawn with (0 the main face).
    std::string getFaceFile(uint32_t face) const { return mFaces->getFile(face); }
    std::string getFaceFamily(uint32_t face) const { return mFaces->getFamily(face); }
    // How many glyphs were rasterised.
    int32_t getRasterisedCount() const { return mRasterisedCount; }

private:
    const GlyphBounds& boundsOf(GlyphKey key);
    // The glyph's atlas entry, rasterising it first when the atlas lacks it; null when
    // the atlas refuses it.
    const GlyphEntry* entryOf(GlyphKey key);

    std::string mName;
    float mScale;
    float mSize;
    int32_t mPixelSize;
    std::unique_ptr<FontFaces> mFaces;
    std::unique_ptr<TextureAtlas> mAtlas;
    std::map<GlyphKey, GlyphBounds> mBounds;
    std::vector<uint8_t> mScratch;
    int32_t mRasterisedCount = 0;
};

} // namespace engine3D
