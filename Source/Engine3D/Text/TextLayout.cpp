/*
 * Turns a UTF-8 string into lines of glyphs placed in a frame. layoutText decodes the bytes to
 * code points, cuts them into paragraphs, shapes each paragraph into one glyph list, then takes
 * lines off that list until it is used up or the frame is full. A glyph's cluster ties the steps
 * together: it is an index into the paragraph's code points, so the line breaker can look up the
 * character behind a glyph.
 */
#include "Engine3D/Text/TextLayout.h"

#include <algorithm>

#include "Engine3D/Text/FontFaces.h"

namespace engine3D {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Spaces after which a line may break (the no-break spaces are not among them).
bool isBreakingSpace(char32_t c) {
    // The gap in the range is U+2007, the figure space, which does not allow a break.
    return c == 0x20 || c == 0x09 || c == 0x1680 || (c >= 0x2000 && c <= 0x2006) ||
           (c >= 0x2008 && c <= 0x200A) || c == 0x205F || c == 0x3000;
}

// Paragraphs at "\n", "\r\n" and "\r"; a separator at the very end opens no new paragraph.
std::vector<std::u32string> splitParagraphs(const std::u32string& text) {
    std::vector<std::u32string> paragraphs;
    if (text.empty()) return paragraphs;
    std::u32string current;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        if (c != U'\n' && c != U'\r') {
            current.push_back(c);
            continue;
        }
        if (c == U'\r' && i + 1 < text.size() && text[i + 1] == U'\n') ++i;
        // Pushed even when empty, so that a blank line keeps its height: "a\n\nb" gives "a", ""
        // and "b".
        paragraphs.push_back(std::move(current));
        current.clear();
    }
    if (!current.empty()) paragraphs.push_back(std::move(current));
    return paragraphs;
}

// The paragraph's glyphs, shaped run by run, a run being the code points one face draws.
std::vector<ShapedGlyph> shapeParagraph(FontFaces& faces, const std::u32string& paragraph) {
    std::vector<ShapedGlyph> glyphs;
    std::size_t runStart = 0;
    uint32_t runFace = 0;
    for (std::size_t i = 0; i < paragraph.size(); ++i) {
        const uint32_t face = faces.faceFor(paragraph[i], runFace);
        // The first test avoids an empty run when the very first character already belongs to
        // another face than 0.
        if (i > runStart && face != runFace) {
            faces.shape(runFace, paragraph, runStart, i - runStart, glyphs);
            runStart = i;
        }
        runFace = face;
    }
    // The last run has no face change after it, so it is shaped here. An empty paragraph arrives
    // with a length of 0.
    faces.shape(runFace, paragraph, runStart, paragraph.size() - runStart, glyphs);
    return glyphs;
}

// Where the line that starts at glyph `start` ends (one past its last glyph): before the
// first glyph whose right edge passes `width`, moved back to the last break after a
// space, or else to a cluster boundary; at least one glyph.
std::size_t lineEnd(const std::u32string& paragraph, const std::vector<ShapedGlyph>& glyphs,
                    const std::vector<double>& penBefore, std::size_t start, double width) {
    std::size_t lastBreak = start;
    for (std::size_t k = start; k < glyphs.size(); ++k) {
        const bool space = isBreakingSpace(paragraph[glyphs[k].cluster]);
        // A space may pass the width, so trailing spaces hang over the edge instead of starting a
        // line. With width 10 and advances of 3, "ab cd" overflows at "c" (9 + 3 = 12) and breaks
        // before it.
        if (!space && k > start && penBefore[k] + glyphs[k].advance - penBefore[start] > width) {
            if (lastBreak > start) return lastBreak;
            // No space to break at: step back until the cut lies between two clusters, but not
            // below start + 1, so that the caller's loop moves forward.
            std::size_t end = k;
            while (end > start + 1 && glyphs[end].cluster == glyphs[end - 1].cluster) --end;
            return end;
        }
        if (space && k + 1 < glyphs.size() && !isBreakingSpace(paragraph[glyphs[k + 1].cluster]))
            lastBreak = k + 1;
    }
    return glyphs.size();
}

} // namespace

std::u32string decodeUtf8(const std::string& text) {
    std::u32string out;
    out.reserve(text.size());
    const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char lead = byte(i);
        std::size_t length = 0;
        char32_t minimum = 0;
        char32_t value = 0;
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            minimum = 0x80;
            value = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            minimum = 0x800;
            value = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            minimum = 0x10000;
            value = lead & 0x07;
        }
        // A length of 0 marks a byte that cannot lead a sequence. The size test keeps the loop
        // below from reading past the end.
        bool valid = length != 0 && i + length <= text.size();
        for (std::size_t k = 1; valid && k < length; ++k) {
            valid = (byte(i + k) & 0xC0) == 0x80;
            value = (value << 6) | (byte(i + k) & 0x3F);
        }
        // Refuses overlong forms (E0 80 80 gives 0, below 0x800), surrogates and values past
        // U+10FFFF. E2 82 AC passes as U+20AC.
        valid = valid && value >= minimum && value <= 0x10FFFF && !(value >= 0xD800 && value <= 0xDFFF);
        out.push_back(valid ? value : kReplacement);
        // A bad sequence costs one byte, so a good character inside it survives: E2 82 41 gives
        // U+FFFD twice, then "A".
        i += valid ? length : 1;
    }
    return out;
}

std::vector<LaidOutLine> layoutText(FontFaces& faces, const std::string& text, double frameWidth,
                                    double frameHeight) {
    std::vector<LaidOutLine> lines;
    if (!faces.isValid()) return lines;
    double top = frameHeight;
    for (const std::u32string& paragraph : splitParagraphs(decodeUtf8(text))) {
        const std::vector<ShapedGlyph> glyphs = shapeParagraph(faces, paragraph);
        std::vector<double> penBefore(glyphs.size() + 1, 0.0);
        for (std::size_t k = 0; k < glyphs.size(); ++k) penBefore[k + 1] = penBefore[k] + glyphs[k].advance;

        std::size_t start = 0;
        // The body runs at least once, which gives an empty paragraph its line without glyphs.
        do {
            const std::size_t end =
                glyphs.empty() ? 0 : lineEnd(paragraph, glyphs, penBefore, start, frameWidth);
            // The line's height: the largest of the faces that draw it (the main face for
            // an empty line).
            FaceMetrics metrics = faces.getMetrics(0);
            for (std::size_t k = start; k < end; ++k) {
                const FaceMetrics m = faces.getMetrics(glyphs[k].face);
                metrics.ascent = std::max(metrics.ascent, m.ascent);
                metrics.descent = std::max(metrics.descent, m.descent);
                metrics.leading = std::max(metrics.leading, m.leading);
            }
            LaidOutLine line;
            line.originY = top - metrics.ascent;
            // Ends the whole layout, later paragraphs included. With a frame of 500, ascent 12,
            // descent 3 and leading 1, the first baseline is at 488, its bottom at 485 and the
            // next top at 484.
            if (line.originY - metrics.descent < 0) return lines;
            for (std::size_t k = start; k < end; ++k)
                line.glyphs.push_back({GlyphKey{glyphs[k].face, glyphs[k].glyph},
                                       penBefore[k] - penBefore[start] + glyphs[k].offsetX,
                                       glyphs[k].offsetY});
            lines.push_back(std::move(line));
            top = lines.back().originY - metrics.descent - metrics.leading;
            start = end;
        } while (start < glyphs.size());
    }
    return lines;
}

} // namespace engine3D
