/*
 * Opens font files with FreeType, shapes runs of text with HarfBuzz, and measures and rasterises
 * glyph outlines. The constructor puts the main face at index 0; faceFor then picks an index for
 * each code point, loading a fallback face through addFace when it needs one, and the other
 * methods take that index. Faces are appended and never removed, so an index stays good once given
 * out. Bounds and bitmaps both start at loadOutline, which fills the face's single glyph slot that
 * the caller reads straight afterwards.
 */
#include "Engine3D/Text/FontFaces.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BBOX_H
#include FT_BITMAP_H
#include FT_OUTLINE_H
#include <hb-ft.h>
#include <hb.h>

#include <cmath>
#include <limits>

#include "Platform/Logger.h"

namespace engine3D {

namespace {

// Larger sizes and bitmaps are refused: no label needs them, and they keep byte counts small.
constexpr float kMaxSize = 4096.0f;
constexpr double kMaxBitmapSide = 4096.0;
// What addFace returns on failure; 0 cannot serve, being the index of the main face.
constexpr uint32_t kNoFace = std::numeric_limits<uint32_t>::max();

// The process's FreeType library, made at first use and kept to the end (faces of fonts
// that live as long as the process refer to it). Null when FreeType cannot start.
FT_Library freeTypeLibrary() {
    // The initialiser runs once, so a failed start is logged once and not tried again.
    static FT_Library library = [] {
        FT_Library made = nullptr;
        if (FT_Init_FreeType(&made) != 0) {
            VMR_LOG_ERROR("FreeType could not be initialised; no text is drawn.");
            return static_cast<FT_Library>(nullptr);
        }
        return made;
    }();
    return library;
}

// FreeType's 26.6 fixed point counts 64ths: 96 becomes 1.5.
double pointsOf(FT_Pos value26dot6) {
    return static_cast<double>(value26dot6) / 64.0;
}

} // namespace

struct FontFaces::Face {
    std::string file;
    int index = 0;
    FT_Face face = nullptr;
    hb_font_t* shaper = nullptr;

    // The shaper holds a reference of its own to the FreeType face, so both must be released
    // before the face goes. Either may be null when addFace gave up half-way.
    ~Face() {
        if (shaper) hb_font_destroy(shaper);
        if (face) FT_Done_Face(face);
    }
};

// A font from fontconfig's ranking that need not be open: its character set lets faceFor pass over
// it without loading the file.
struct FontFaces::Candidate {
    std::string file;
    int index = 0;
    FcCharSet* charset = nullptr;

    ~Candidate() {
        if (charset) FcCharSetDestroy(charset);
    }
};

FontFaces::FontFaces(const std::string& file, float size) : mSize(size) {
    // Written as a negation so that a NaN size is refused too. Returning here leaves mFaces empty,
    // which is what isValid tests.
    if (!(size > 0.0f && size <= kMaxSize)) {
        VMR_LOG_ERROR("Font file \"%s\" cannot be drawn at size %f.", file.c_str(),
                      static_cast<double>(size));
        return;
    }
    if (file.empty() || addFace(file, 0) == kNoFace)
        VMR_LOG_ERROR("Font file \"%s\" could not be loaded; its text is not drawn.", file.c_str());
}

FontFaces::~FontFaces() = default;

uint32_t FontFaces::addFace(const std::string& file, int index) {
    // Characters that lead to the same file and index share one face and so one number, which
    // keeps their glyph keys equal.
    for (std::size_t i = 0; i < mFaces.size(); ++i)
        if (mFaces[i]->file == file && mFaces[i]->index == index) return static_cast<uint32_t>(i);
    FT_Library library = freeTypeLibrary();
    if (!library) return kNoFace;

    auto face = std::make_unique<Face>();
    face->file = file;
    face->index = index;
    if (FT_New_Face(library, file.c_str(), index, &face->face) != 0) {
        face->face = nullptr;
        return kNoFace;
    }
    // One pixel per point: 72 dots per inch.
    if (FT_Set_Char_Size(face->face, 0, static_cast<FT_F26Dot6>(std::lround(mSize * 64.0f)), 72, 72) != 0)
        return kNoFace;
    // Made after the size is set, because the shaper takes its scale from the face at creation.
    face->shaper = hb_ft_font_create_referenced(face->face);
    // Advances as the outlines are drawn: unhinted, in fractions of a point.
    hb_ft_font_set_load_flags(face->shaper, FT_LOAD_NO_HINTING);
    // Only a complete face gets in, so the other methods use its handles without null checks.
    mFaces.push_back(std::move(face));
    return static_cast<uint32_t>(mFaces.size() - 1);
}

std::string FontFaces::getFile(uint32_t face) const {
    return face < mFaces.size() ? mFaces[face]->file : std::string();
}

std::string FontFaces::getFamily(uint32_t face) const {
    if (face >= mFaces.size() || !mFaces[face]->face->family_name) return std::string();
    return mFaces[face]->face->family_name;
}

void FontFaces::findCandidates() {
    if (mCandidatesFound) return;
    // Set before the search, so that an empty ranking is not asked for again.
    mCandidatesFound = true;
    FcPattern* pattern = FcPatternCreate();
    const std::string family = getFamily(0);
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    // FcTrue trims fonts that add no characters to those ranked before them.
    FcFontSet* fonts = FcFontSort(nullptr, pattern, FcTrue, nullptr, &result);
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        FcChar8* file = nullptr;
        int index = 0;
        FcCharSet* charset = nullptr;
        if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) != FcResultMatch) continue;
        if (FcPatternGetCharSet(fonts->fonts[i], FC_CHARSET, 0, &charset) != FcResultMatch) continue;
        FcPatternGetInteger(fonts->fonts[i], FC_INDEX, 0, &index);
        auto candidate = std::make_unique<Candidate>();
        candidate->file = reinterpret_cast<const char*>(file);
        candidate->index = index;
        // Takes a reference of its own, since the pattern's character set goes with the font set
        // destroyed below.
        candidate->charset = FcCharSetCopy(charset);
        mCandidates.push_back(std::move(candidate));
    }
    if (fonts) FcFontSetDestroy(fonts);
    FcPatternDestroy(pattern);
}

uint32_t FontFaces::faceFor(char32_t codepoint, uint32_t previous) {
    // Glyph index 0 means the face lacks the character. Face 0 is read unchecked, hence the need
    // for a valid set.
    if (FT_Get_Char_Index(mFaces[0]->face, codepoint) != 0) return 0;
    if (previous != 0 && previous < mFaces.size() &&
        FT_Get_Char_Index(mFaces[previous]->face, codepoint) != 0)
        return previous;
    // Looked up after `previous`, so a character may be drawn by the face of its run even when
    // another face is remembered for it.
    const auto known = mFallbacks.find(codepoint);
    if (known != mFallbacks.end()) return known->second;

    findCandidates();
    uint32_t chosen = 0;
    for (const std::unique_ptr<Candidate>& candidate : mCandidates) {
        if (!FcCharSetHasChar(candidate->charset, codepoint)) continue;
        const uint32_t face = addFace(candidate->file, candidate->index);
        // The character set only preselects; the opened face has the last word. Face 0 is ruled
        // out because it was already found to lack the character.
        if (face != kNoFace && face != 0 && FT_Get_Char_Index(mFaces[face]->face, codepoint) != 0) {
            chosen = face;
            break;
        }
    }
    // A failed search is remembered as 0, which saves walking the ranking again for a character no
    // candidate has.
    mFallbacks.emplace(codepoint, chosen);
    return chosen;
}

void FontFaces::shape(uint32_t face, const std::u32string& text, std::size_t start, std::size_t length,
                      std::vector<ShapedGlyph>& out) {
    if (face >= mFaces.size() || length == 0) return;
    hb_buffer_t* buffer = hb_buffer_create();
    // Passing the whole text with an offset makes clusters count from its beginning: a run with
    // start 3 and length 2 yields clusters 3 and 4, not 0 and 1.
    hb_buffer_add_utf32(buffer, reinterpret_cast<const uint32_t*>(text.data()), static_cast<int>(text.size()),
                        static_cast<unsigned int>(start), static_cast<int>(length));
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(mFaces[face]->shaper, buffer, nullptr, 0);
    unsigned int count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, nullptr);
    for (unsigned int i = 0; i < count; ++i) {
        ShapedGlyph glyph;
        glyph.face = face;
        // After shaping, this field holds the glyph id and no longer the character.
        glyph.glyph = infos[i].codepoint;
        glyph.cluster = infos[i].cluster;
        glyph.advance = pointsOf(positions[i].x_advance);
        glyph.offsetX = pointsOf(positions[i].x_offset);
        glyph.offsetY = pointsOf(positions[i].y_offset);
        out.push_back(glyph);
    }
    // The info and position arrays belong to the buffer, so it can go only after the loop has
    // copied them.
    hb_buffer_destroy(buffer);
}

FaceMetrics FontFaces::getMetrics(uint32_t face) const {
    FaceMetrics metrics;
    if (face >= mFaces.size()) return metrics;
    const FT_Face ft = mFaces[face]->face;
    // Without design units there is nothing to scale, so the metrics of the selected size are
    // used.
    if (ft->units_per_EM == 0) {
        metrics.ascent = pointsOf(ft->size->metrics.ascender);
        metrics.descent = -pointsOf(ft->size->metrics.descender);
        metrics.leading = pointsOf(ft->size->metrics.height) - metrics.ascent - metrics.descent;
    } else {
        // Design units to points: at size 12 with 2048 units per em, ascender 1536 gives 9,
        // descender -512 gives 3, and height 2560 gives 15, leaving a leading of 3. FreeType's
        // descender is negative below the baseline, hence the sign change.
        const double scale = static_cast<double>(mSize) / ft->units_per_EM;
        metrics.ascent = ft->ascender * scale;
        metrics.descent = -ft->descender * scale;
        metrics.leading = ft->height * scale - metrics.ascent - metrics.descent;
    }
    // A height smaller than ascent plus descent would otherwise give a negative gap.
    if (metrics.leading < 0) metrics.leading = 0;
    return metrics;
}

// Overwrites the face's glyph slot, so an outline is good only until the next load on that face. A
// space loads without error but has no points, and so returns false.
bool FontFaces::loadOutline(GlyphKey key) {
    if (key.face >= mFaces.size()) return false;
    const FT_Face face = mFaces[key.face]->face;
    if (FT_Load_Glyph(face, key.glyph, FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) != 0) return false;
    return face->glyph->format == FT_GLYPH_FORMAT_OUTLINE && face->glyph->outline.n_points > 0;
}

GlyphBounds FontFaces::getBounds(GlyphKey key) {
    GlyphBounds bounds;
    if (!loadOutline(key)) return bounds;
    FT_BBox box;
    FT_Outline_Get_BBox(&mFaces[key.face]->face->glyph->outline, &box);
    bounds.x = pointsOf(box.xMin);
    bounds.y = pointsOf(box.yMin);
    bounds.width = pointsOf(box.xMax - box.xMin);
    bounds.height = pointsOf(box.yMax - box.yMin);
    return bounds;
}

void FontFaces::rasterise(GlyphKey key, std::vector<uint8_t>& pixels, int32_t& width, int32_t& height) {
    pixels.clear();
    width = 0;
    height = 0;
    if (!loadOutline(key)) return;
    FT_Outline& outline = mFaces[key.face]->face->glyph->outline;
    FT_BBox box;
    FT_Outline_Get_BBox(&outline, &box);
    // Rounded up so the last partly covered column and row fit: a box 6.25 points wide needs 7
    // pixels.
    const double w = std::ceil(pointsOf(box.xMax - box.xMin));
    const double h = std::ceil(pointsOf(box.yMax - box.yMin));
    // A flat or oversized outline leaves through here with no pixels and both sides still 0.
    if (!(w > 0 && h > 0 && w <= kMaxBitmapSide && h <= kMaxBitmapSide)) return;
    width = static_cast<int32_t>(w);
    height = static_cast<int32_t>(h);
    pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);

    // The bounds' lower-left corner on the bitmap's lower-left corner; the bitmap's first
    // row is its top (positive pitch).
    FT_Outline_Translate(&outline, -box.xMin, -box.yMin);
    // The bitmap borrows the memory of `pixels`, so it must not be released through FreeType. Rows
    // are packed, with the pitch equal to the width.
    FT_Bitmap bitmap;
    FT_Bitmap_Init(&bitmap);
    bitmap.rows = static_cast<unsigned int>(height);
    bitmap.width = static_cast<unsigned int>(width);
    bitmap.pitch = width;
    bitmap.buffer = pixels.data();
    bitmap.num_grays = 256;
    bitmap.pixel_mode = FT_PIXEL_MODE_GRAY;
    FT_Outline_Get_Bitmap(freeTypeLibrary(), &outline, &bitmap);
}

} // namespace engine3D
