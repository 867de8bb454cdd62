#pragma once
// Lays a UTF-8 text out into lines of positioned glyphs, in points, y up: paragraphs at
// line feeds, each wrapped greedily at spaces to the frame's width (a word wider than the
// frame is broken between glyph clusters), runs split by the face that draws them, lines
// stacked from the frame's top by their faces' ascent, descent and leading. A line whose
// bottom would fall below the frame is not laid out, nor are those after it.
//
// Stateless; main thread (it shapes with the font's faces).

#include <string>
#include <vector>

#include "Engine3D/Text/TextureAtlas.h"

namespace engine3D {

class FontFaces;

// A glyph at its pen position relative to its line's origin.
struct LaidOutGlyph {
    GlyphKey key;
    double x = 0;
    double y = 0;
};

// One line: the origin of its baseline in the frame (x 0: lines start on the left) and
// its glyphs in drawing order.
struct LaidOutLine {
    double originX = 0;
    double originY = 0;
    std::vector<LaidOutGlyph> glyphs;
};

std::vector<LaidOutLine> layoutText(FontFaces& faces, const std::string& text, double frameWidth,
                                    double frameHeight);

// The code points of UTF-8 text; each byte that starts no valid sequence becomes U+FFFD.
std::u32string decodeUtf8(const std::string& text);

} // namespace engine3D
