/*
 * Quantises frames to one palette, then encodes them as a GIF held in memory. The colours of the
 * frames are counted together in coarse cells, the cells are divided into boxes whose mean colours
 * form the palette, and a table then maps each counted cell to a palette index. From there the
 * work is on indices alone: a frame is compared with the indices on show, and its changes become a
 * piece that giflib writes out through a callback. The steps depend on this order, since the table
 * answers only for pixels that were counted before. A single image can go through the same
 * quantising without the GIF stage.
 */
#include "GifWriter.h"

#include <gif_lib.h>

#include <QColor>
#include <QFile>
#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "Platform/AtomicFileWriter.h"

namespace helpmedia {

namespace {

// Colours are counted at five bits a channel: 32768 cells, enough for captured frames,
// and small enough that every cell finds its nearest palette entry by a plain search.
constexpr int kCellBits = 5;
constexpr int kCells = 1 << (3 * kCellBits);
// giflib takes only colour maps whose size is a power of two, so the map has 256 slots even though
// at most 255 are filled.
constexpr int kPaletteSize = 256;
constexpr int kCentisecond = 10;

// Red takes bits 10 to 14, green 5 to 9 and blue 0 to 4; alpha is ignored. For example (255, 128,
// 7) gives 31, 16 and 0, which is cell 32256.
int cellOf(QRgb rgb) {
    return ((qRed(rgb) >> 3) << 10) | ((qGreen(rgb) >> 3) << 5) | (qBlue(rgb) >> 3);
}
// The middle of the cell's span of eight values, for red (0), green (1) or blue (2). Cell 32256
// gives 252, 132 and 4.
int channel(int cell, int which) {
    return ((cell >> (10 - 5 * which)) & 31) * 8 + 4;
}

// How many pixels fall in each cell, and the sum of their exact channels, so that a
// palette entry is the mean of the very colours it stands for.
struct Histogram {
    std::vector<std::int64_t> counts = std::vector<std::int64_t>(kCells, 0);
    std::vector<std::array<std::int64_t, 3>> sums =
        std::vector<std::array<std::int64_t, 3>>(kCells, {0, 0, 0});

    // The rows are read as QRgb, so the image must have 32-bit pixels; callers convert to RGB32
    // first. Counts add up over calls, so a colour seen in many frames weighs more.
    void add(const QImage& rgb) {
        for (int y = 0; y < rgb.height(); ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
            for (int x = 0; x < rgb.width(); ++x) {
                const int cell = cellOf(row[x]);
                ++counts[cell];
                sums[cell][0] += qRed(row[x]);
                sums[cell][1] += qGreen(row[x]);
                sums[cell][2] += qBlue(row[x]);
            }
        }
    }
};

// A group of cells that will share one palette entry. The other three fields are derived from
// `cells` by measure() and are stale once the cells change.
struct Box {
    std::vector<int> cells;
    std::int64_t weight = 0;
    int longestAxis = 0;
    int range = 0;
};

void measure(Box& box, const std::vector<std::int64_t>& counts) {
    std::array<int, 3> low{255, 255, 255}, high{0, 0, 0};
    box.weight = 0;
    for (int cell : box.cells) {
        box.weight += counts[cell];
        for (int c = 0; c < 3; ++c) {
            low[c] = std::min(low[c], channel(cell, c));
            high[c] = std::max(high[c], channel(cell, c));
        }
    }
    // Starting below zero lets a box of a single cell, whose range is 0, still set its axis. On a
    // tie the earlier axis stays, red before green before blue.
    box.range = -1;
    for (int c = 0; c < 3; ++c)
        if (high[c] - low[c] > box.range) {
            box.range = high[c] - low[c];
            box.longestAxis = c;
        }
}

// Median cut: the box that weighs most (by pixels times its longest side) is split at
// its weighted median along that side, until there are `colours` boxes or none can split.
std::vector<QRgb> medianCut(const Histogram& histogram, int colours) {
    const std::vector<std::int64_t>& counts = histogram.counts;
    Box all;
    for (int cell = 0; cell < kCells; ++cell)
        if (counts[cell] > 0) all.cells.push_back(cell);
    measure(all, counts);
    std::vector<Box> boxes{all};
    while (static_cast<int>(boxes.size()) < colours) {
        auto widest = boxes.end();
        double best = 0;
        for (auto it = boxes.begin(); it != boxes.end(); ++it) {
            if (it->cells.size() < 2) continue;
            // A few pixels spread widely can outrank many close together: 100 pixels over a range
            // of 200 score 20100, 1000 pixels over a range of 8 score 9000.
            const double score = double(it->weight) * (it->range + 1);
            if (score > best) {
                best = score;
                widest = it;
            }
        }
        if (widest == boxes.end()) break;
        // Moved out before the erase, which destroys the element and invalidates the iterator.
        Box box = std::move(*widest);
        boxes.erase(widest);
        const int axis = box.longestAxis;
        std::sort(box.cells.begin(), box.cells.end(),
                  [axis](int a, int b) { return channel(a, axis) < channel(b, axis); });
        std::int64_t half = 0;
        // `split` is the number of cells in the lower half. With counts 60, 20, 20 the first cell
        // already reaches half of 100, so the split is 1.
        size_t split = 1;
        for (; split < box.cells.size(); ++split) {
            half += counts[box.cells[split - 1]];
            if (2 * half >= box.weight) break;
        }
        // When the last cell holds most of the weight, the loop runs off the end: counts 10, 10,
        // 80 leave 3, which is cut back to 2. Both halves thus keep at least one cell, and the
        // loop over boxes makes progress each time.
        split = std::clamp<size_t>(split, 1, box.cells.size() - 1);
        Box low, high;
        low.cells.assign(box.cells.begin(), box.cells.begin() + static_cast<long>(split));
        high.cells.assign(box.cells.begin() + static_cast<long>(split), box.cells.end());
        measure(low, counts);
        measure(high, counts);
        boxes.push_back(std::move(low));
        boxes.push_back(std::move(high));
    }
    std::vector<QRgb> palette;
    for (const Box& box : boxes) {
        std::array<double, 3> sum{};
        for (int cell : box.cells)
            for (int c = 0; c < 3; ++c) sum[c] += double(histogram.sums[cell][c]);
        // An empty histogram leaves one box without cells; dividing by 1 then gives a black entry
        // rather than a division by zero.
        const double weight = std::max<double>(1, double(box.weight));
        // Adding 0.5 rounds to nearest, as the conversion to int truncates. The exact sums matter
        // here: pure red alone in its cell comes back as 255, where the cell's middle would give
        // 252.
        palette.push_back(
            qRgb(int(sum[0] / weight + 0.5), int(sum[1] / weight + 0.5), int(sum[2] / weight + 0.5)));
    }
    return palette;
}

// The palette index of every counted cell: its nearest entry.
std::vector<std::uint8_t> nearestEntries(const std::vector<std::int64_t>& counts,
                                         const std::vector<QRgb>& palette) {
    // Cells that were never counted keep index 0, so the table is valid only for images that went
    // into the histogram.
    std::vector<std::uint8_t> index(kCells, 0);
    for (int cell = 0; cell < kCells; ++cell) {
        if (counts[cell] == 0) continue;
        int best = std::numeric_limits<int>::max();
        for (size_t i = 0; i < palette.size(); ++i) {
            const int dr = qRed(palette[i]) - channel(cell, 0);
            const int dg = qGreen(palette[i]) - channel(cell, 1);
            const int db = qBlue(palette[i]) - channel(cell, 2);
            // Squared distance weighted by channel: an error of 10 costs 400 in green, 300 in red
            // and 200 in blue. The largest possible sum, 9 × 252², fits easily in an int.
            const int distance = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
            if (distance < best) {
                best = distance;
                // The palette has at most 255 entries, so the index is at most 254 and cannot
                // collide with the transparent one.
                index[cell] = static_cast<std::uint8_t>(i);
            }
        }
    }
    return index;
}

// giflib's output callback. `UserData` is the byte array given to EGifOpen(), and returning the
// full length tells giflib that the write succeeded.
int appendBytes(GifFileType* gif, const GifByteType* bytes, int length) {
    static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(bytes), length);
    return length;
}

// Always returns false, so a bool function can return it directly; encode() discards that value
// with a comma and returns an empty array.
bool fail(QString* whyNot, const QString& reason) {
    if (whyNot) *whyNot = reason;
    return false;
}

// One frame's pixels as palette indices, row after row.
std::vector<std::uint8_t> indicesOf(const QImage& image, const std::vector<std::uint8_t>& nearest) {
    std::vector<std::uint8_t> out(static_cast<size_t>(image.width()) * static_cast<size_t>(image.height()));
    size_t at = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) out[at++] = nearest[cellOf(row[x])];
    }
    return out;
}

// A rectangle of the animation to draw over what is shown, its pixels row after row without
// padding. The delay stays in milliseconds until it is written.
struct Piece {
    int left = 0, top = 0, width = 0, height = 0;
    std::vector<std::uint8_t> pixels;
    int delayMs = 0;
    bool transparent = false;
};

// The changed rectangle of `next` over `shown` (whose pixels it then takes), unchanged
// pixels made transparent; none when nothing changed.
bool changedPiece(std::vector<std::uint8_t>& shown, const std::vector<std::uint8_t>& next, int width,
                  int height, Piece& piece) {
    // The bounds start inside out, and `right` still at -1 means no difference was found. A square
    // 8 wide moving from x = 2 to x = 20 changes columns 2 to 27, so the piece is 26 wide.
    int left = width, right = -1, top = height, bottom = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const size_t at = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
            // Indices are compared, not colours: two shades that share a palette entry count as
            // unchanged.
            if (shown[at] == next[at]) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    if (right < 0) return false;
    piece.left = left;
    piece.top = top;
    piece.width = right - left + 1;
    piece.height = bottom - top + 1;
    piece.transparent = true;
    piece.pixels.clear();
    piece.pixels.reserve(static_cast<size_t>(piece.width) * static_cast<size_t>(piece.height));
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) {
            const size_t at = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
            if (shown[at] == next[at]) {
                piece.pixels.push_back(GifWriter::kTransparentIndex);
            } else {
                piece.pixels.push_back(next[at]);
                // Outside the rectangle the two already agree, so after this loop `shown` equals
                // `next` and is ready for the following frame.
                shown[at] = next[at];
            }
        }
    return true;
}

} // namespace

QByteArray GifWriter::encode(const std::vector<GifFrame>& frames, int colours, QString* whyNot) {
    if (frames.empty()) return fail(whyNot, QStringLiteral("no frames")), QByteArray();
    if (colours < 2 || colours > kMaxColours)
        return fail(whyNot, QStringLiteral("%1 colours: a GIF takes 2 to %2").arg(colours).arg(kMaxColours)),
               QByteArray();
    const QSize size = frames.front().image.size();
    std::vector<QImage> images;
    for (const GifFrame& frame : frames) {
        // Tested before the size, so that a null first frame is reported as having no pixels.
        if (frame.image.isNull()) return fail(whyNot, QStringLiteral("a frame has no pixels")), QByteArray();
        if (frame.image.size() != size)
            return fail(whyNot, QStringLiteral("the frames are not all of one size")), QByteArray();
        images.push_back(frame.image.convertToFormat(QImage::Format_RGB32));
    }

    // Every frame is counted before the palette is chosen, since one table has to serve them all.
    Histogram histogram;
    for (const QImage& image : images) histogram.add(image);
    const std::vector<QRgb> palette = medianCut(histogram, colours);
    const std::vector<std::uint8_t> nearest = nearestEntries(histogram.counts, palette);

    // The pieces: the first frame whole, then what each frame changes; a frame that
    // changes nothing lengthens the one before.
    const int width = size.width(), height = size.height();
    std::vector<Piece> pieces;
    std::vector<std::uint8_t> shown = indicesOf(images.front(), nearest);
    // The piece takes a copy, because changedPiece() goes on altering `shown`.
    pieces.push_back(Piece{0, 0, width, height, shown, frames.front().delayMs, false});
    for (size_t i = 1; i < images.size(); ++i) {
        Piece piece;
        if (changedPiece(shown, indicesOf(images[i], nearest), width, height, piece)) {
            piece.delayMs = frames[i].delayMs;
            pieces.push_back(std::move(piece));
        } else {
            // There is a piece to lengthen, as the first frame was pushed above. Summing
            // milliseconds rounds only once: two delays of 14 ms become 3 hundredths, not 1 + 1.
            pieces.back().delayMs += frames[i].delayMs;
        }
    }

    QByteArray bytes;
    int error = 0;
    GifFileType* gif = EGifOpen(&bytes, appendBytes, &error);
    if (!gif) return fail(whyNot, QString::fromLatin1(GifErrorString(error))), QByteArray();
    // Must come before the screen descriptor, which writes the signature; the loop and delay
    // extensions belong to GIF89a.
    EGifSetGifVersion(gif, true);
    std::array<GifColorType, kPaletteSize> entries{};
    for (size_t i = 0; i < palette.size(); ++i)
        entries[i] = GifColorType{static_cast<GifByteType>(qRed(palette[i])),
                                  static_cast<GifByteType>(qGreen(palette[i])),
                                  static_cast<GifByteType>(qBlue(palette[i]))};
    // giflib copies the entries, and the map stays ours to free after the file is closed.
    ColorMapObject* map = GifMakeMapObject(kPaletteSize, entries.data());
    bool ok = map && EGifPutScreenDesc(gif, width, height, 8, 0, map) == GIF_OK;
    // The application extension that makes readers loop forever.
    static const GifByteType kLoopName[] = "NETSCAPE2.0";
    // Sub-block number 1, then the repeat count in two bytes, low byte first; a count of 0 means
    // without end.
    static const GifByteType kLoopForever[] = {1, 0, 0};
    ok = ok && EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
         EGifPutExtensionBlock(gif, 11, kLoopName) == GIF_OK &&
         EGifPutExtensionBlock(gif, 3, kLoopForever) == GIF_OK && EGifPutExtensionTrailer(gif) == GIF_OK;
    for (const Piece& piece : pieces) {
        if (!ok) break;
        GraphicsControlBlock control{};
        // Each piece must stay on screen, because the transparent pixels of the next one let it
        // show through.
        control.DisposalMode = DISPOSE_DO_NOT;
        control.UserInputFlag = false;
        // Rounded to the nearest hundredth of a second: 14 ms gives 1, 15 ms gives 2.
        control.DelayTime = (piece.delayMs + kCentisecond / 2) / kCentisecond;
        control.TransparentColor = piece.transparent ? kTransparentIndex : NO_TRANSPARENT_COLOR;
        GifByteType extension[4];
        const size_t length = EGifGCBToExtension(&control, extension);
        // The control block applies to the image that follows it, so it goes first. A null map
        // makes the image use the shared palette.
        ok =
            EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) == GIF_OK &&
            EGifPutImageDesc(gif, piece.left, piece.top, piece.width, piece.height, false, nullptr) == GIF_OK;
        for (int y = 0; ok && y < piece.height; ++y)
            ok = EGifPutLine(
                     gif,
                     const_cast<GifPixelType*>(piece.pixels.data() +
                                               static_cast<size_t>(y) * static_cast<size_t>(piece.width)),
                     piece.width) == GIF_OK;
    }
    // Read before closing, which frees `gif`.
    if (!ok) error = gif->Error;
    int closeError = 0;
    // Closing writes the end of the file, so it can fail too. It runs even after an error, to
    // release giflib's memory, but the earlier error is the one reported.
    if (EGifCloseFile(gif, &closeError) != GIF_OK && ok) {
        ok = false;
        error = closeError;
    }
    GifFreeMapObject(map);
    if (!ok) return fail(whyNot, QString::fromLatin1(GifErrorString(error))), QByteArray();
    return bytes;
}

QImage GifWriter::withPalette(const QImage& image, int colours) {
    if (image.isNull() || colours < 2 || colours > kMaxColours) return QImage();
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    Histogram histogram;
    histogram.add(rgb);
    const std::vector<QRgb> palette = medianCut(histogram, colours);
    const std::vector<std::uint8_t> nearest = nearestEntries(histogram.counts, palette);
    QImage out(rgb.size(), QImage::Format_Indexed8);
    // The table keeps the palette's order, so the indices from nearestEntries() fit it unchanged.
    // It may hold fewer than `colours` entries when the image fills fewer cells.
    out.setColorTable(QList<QRgb>(palette.begin(), palette.end()));
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        // Taken row by row, as QImage pads its rows to four bytes.
        uchar* line = out.scanLine(y);
        for (int x = 0; x < rgb.width(); ++x) line[x] = nearest[cellOf(row[x])];
    }
    return out;
}

bool GifWriter::write(const QString& path, const std::vector<GifFrame>& frames, int colours,
                      QString* whyNot) {
    const QByteArray bytes = encode(frames, colours, whyNot);
    // Encoding ends before the disk is touched, so refused input leaves the file at `path` as it
    // was; encode() has already set the reason.
    if (bytes.isEmpty()) return false;
    if (!platform::AtomicFileWriter::write(
            QFile::encodeName(path).toStdString(),
            std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())), 0644))
        return fail(whyNot, QStringLiteral("%1 could not be written").arg(path));
    return true;
}

} // namespace helpmedia
