#pragma once
// The faces that draw one font's text at one size, over FreeType and HarfBuzz: the main
// face (the font's file) and, for characters it lacks, the faces fontconfig ranks next
// for it, loaded when first needed. Face 0 is the main face; the others are numbered in
// the order they were first needed and keep their number for the font's life, so glyph
// keys (face, glyph id) stay valid.
//
// Sizes are in points at one pixel per point: glyph outlines, advances and metrics come
// out in the units of the text layout, and a rasterised glyph has one pixel per point.
//
// Owned by its font; main thread. FreeType and fontconfig handles never leave this class.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Engine3D/Text/TextureAtlas.h"

namespace engine3D {

// A glyph as shaped: its face and id, the code point index of its cluster, its advance and
// offset in points.
struct ShapedGlyph {
    uint32_t face = 0;
    uint32_t glyph = 0;
    uint32_t cluster = 0;
    double advance = 0;
    double offsetX = 0;
    double offsetY = 0;
};

// A glyph outline's bounds in points, relative to its pen position, y up.
struct GlyphBounds {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
};

// Vertical metrics of a face in points: above and below the baseline, and the gap between lines.
struct FaceMetrics {
    double ascent = 0;
    double descent = 0;
    double leading = 0;
};

class FontFaces {
public:
    // Loads the main face from `file` at `size` points. Without it (a missing file, an
    // unusable size) the set is invalid, after an ERROR.
    FontFaces(const std::string& file, float size);
    ~FontFaces();
    FontFaces(const FontFaces&) = delete;
    FontFaces& operator=(const FontFaces&) = delete;

    bool isValid() const { return !mFaces.empty(); }
    std::size_t getFaceCount() const { return mFaces.size(); }
    // The file and family name of a face (empty for an unknown index).
    std::string getFile(uint32_t face) const;
    std::string getFamily(uint32_t face) const;

    // The face that draws `codepoint`: the main face when it has the character, else
    // `previous` when that face has it (runs stay whole), else the first face fontconfig
    // ranks for the main face's family that has it, else the main face (its missing
    // glyph). Only for a valid set.
    uint32_t faceFor(char32_t codepoint, uint32_t previous);
    // Shapes text[start, start + length) with the face, the whole text as context;
    // appends the glyphs in drawing order, clusters as indices into `text`.
    void shape(uint32_t face, const std::u32string& text, std::size_t start, std::size_t length,
               std::vector<ShapedGlyph>& out);
    FaceMetrics getMetrics(uint32_t face) const;
    // The outline's bounds (empty for a glyph without outline or a face it lacks).
    GlyphBounds getBounds(GlyphKey key);
    // Rasterises the outline, its bounds' lower-left corner at pixel (0, 0): a zeroed
    // coverage bitmap of ceil(width) × ceil(height) bytes, top row first. Empty for a
    // glyph without outline.
    void rasterise(GlyphKey key, std::vector<uint8_t>& pixels, int32_t& width, int32_t& height);

private:
    struct Face;
    struct Candidate;

    // Adds the face of a file (and face index in it), or finds it when already held.
    uint32_t addFace(const std::string& file, int index);
    void findCandidates();
    bool loadOutline(GlyphKey key);

    float mSize;
    std::vector<std::unique_ptr<Face>> mFaces;
    // fontconfig's ranking for the main face's family, read on the first missing character.
    std::vector<std::unique_ptr<Candidate>> mCandidates;
    bool mCandidatesFound = false;
    // Characters the main face lacks and the face found for them (0: none has them).
    std::map<char32_t, uint32_t> mFallbacks;
};

} // namespace engine3D
