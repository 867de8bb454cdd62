/*
 * Compares successive frames to find where the picture changes, fits a rectangle round a subject
 * inside a window, and thins a frame list to a time limit. The functions share no state and each
 * works from its arguments alone. An empty result from the comparison, handed on as the subject of
 * the fitting, gives the whole window. Thinning drops repeated pictures first, and spreads further
 * losses over the list only if the total is still too long.
 */
#include "GifFraming.h"

#include <QRgb>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace helpmedia {

QRect changedArea(const std::vector<QImage>& frames, const QImage& within, int tolerance, int stride) {
    QRect changed;
    // A stride of zero would keep both pixel loops from ever advancing.
    stride = std::max(stride, 1);
    const QImage where = within.isNull() ? QImage() : within.convertToFormat(QImage::Format_Grayscale8);
    for (size_t i = 1; i < frames.size(); ++i) {
        // RGB32 gives each pixel one QRgb, which the row casts below rely on.
        const QImage a = frames[i - 1].convertToFormat(QImage::Format_RGB32);
        const QImage b = frames[i].convertToFormat(QImage::Format_RGB32);
        // One mismatched pair discards the areas already found, not just its own.
        if (a.size() != b.size() || a.isNull() || (!where.isNull() && where.size() != a.size())) return {};
        // The box starts inside out, so the first changed pixel sets all four sides; right still
        // at -1 means none was found.
        int left = a.width(), top = a.height(), right = -1, bottom = -1;
        for (int y = 0; y < a.height(); y += stride) {
            const auto* rowA = reinterpret_cast<const QRgb*>(a.constScanLine(y));
            const auto* rowB = reinterpret_cast<const QRgb*>(b.constScanLine(y));
            const uchar* rowWhere = where.isNull() ? nullptr : where.constScanLine(y);
            for (int x = 0; x < a.width(); x += stride) {
                if (rowWhere && rowWhere[x] == 0) continue;
                const QRgb p = rowA[x], q = rowB[x];
                // With a tolerance of 48, a shift of 16 in all three channels sums to 48 and is
                // ignored; 49 counts.
                const int difference = std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                                       std::abs(qBlue(p) - qBlue(q));
                if (difference <= tolerance) continue;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
        if (right >= 0) {
            // A changed pixel stands for the stride's square about it.
            const QRect found = QRect(QPoint(left, top), QPoint(right + stride - 1, bottom + stride - 1))
                                    .intersected(a.rect());
            changed = changed.united(found);
        }
    }
    return changed;
}

namespace {

// `length` grown to `wanted` about its middle: the new start.
int grownStart(int start, int length, int wanted) {
    // Start 100, length 50, wanted 80 gives 85; a smaller `wanted` moves the start inward instead.
    return start - (wanted - length) / 2;
}

} // namespace

QRect framing(QRect subject, QRect bounds, const FramingRules& rules) {
    if (subject.isEmpty() || bounds.isEmpty()) return bounds;
    QRect out = subject.adjusted(-rules.margin, -rules.margin, rules.margin, rules.margin);
    int width = std::max(out.width(), rules.minSize.width());
    int height = std::max(out.height(), rules.minSize.height());
    if (double(width) / height < rules.minRatio) width = static_cast<int>(std::ceil(height * rules.minRatio));
    // A 732 by 300 box at 16:9 becomes 412 high.
    if (double(width) / height > rules.maxRatio) height = static_cast<int>(std::ceil(width / rules.maxRatio));
    // Where the window cannot hold that much, the side is cut to the window's.
    width = std::min(width, bounds.width());
    // This cut comes last, so it may break the ratios, but it guarantees that the moves below can
    // fit the box.
    height = std::min(height, bounds.height());
    out = QRect(grownStart(out.left(), out.width(), width), grownStart(out.top(), out.height(), height),
                width, height);
    if (out.left() < bounds.left()) out.moveLeft(bounds.left());
    if (out.top() < bounds.top()) out.moveTop(bounds.top());
    if (out.right() > bounds.right()) out.moveRight(bounds.right());
    if (out.bottom() > bounds.bottom()) out.moveBottom(bounds.bottom());
    return out;
}

std::vector<GifFrame> shortened(std::vector<GifFrame> frames, int maxMs, int keepStill) {
    const auto total = [](const std::vector<GifFrame>& list) {
        int ms = 0;
        for (const GifFrame& frame : list) ms += frame.delayMs;
        return ms;
    };
    if (total(frames) <= maxMs || frames.empty()) return frames;
    // Still stretches first: they show nothing of the action.
    std::vector<GifFrame> moving;
    int still = 0;
    QImage previous; // shared, not copied
    for (size_t i = 0; i < frames.size(); ++i) {
        // Counts repeats, not pictures: with `keepStill` 5, nine equal frames mid-list leave six.
        still = (i > 0 && frames[i].image == previous) ? still + 1 : 0;
        previous = frames[i].image;
        // The last frame is kept whatever it repeats: it shows the outcome.
        if (still <= keepStill || i + 1 == frames.size()) moving.push_back(std::move(frames[i]));
    }
    if (total(moving) <= maxMs) return moving;
    // Then frames left out evenly, the first and the last kept.
    const int last = moving.back().delayMs;
    const int each = std::max(1, moving.front().delayMs);
    // Every frame but the last is costed at the first one's delay. At least two are kept, so the
    // division by `room - 1` below is never by zero.
    const size_t room = static_cast<size_t>(std::max(2, (maxMs - last) / each + 1));
    if (moving.size() <= room) return moving;
    std::vector<GifFrame> kept;
    for (size_t k = 0; k < room; ++k) {
        // For 100 frames and room for 60, k = 1 picks 1, k = 58 picks 97 and the last picks 99; no
        // index repeats, as there are more frames than room.
        const size_t index = (k + 1 == room) ? moving.size() - 1 : k * (moving.size() - 1) / (room - 1);
        kept.push_back(moving[index]);
    }
    return kept;
}

} // namespace helpmedia
