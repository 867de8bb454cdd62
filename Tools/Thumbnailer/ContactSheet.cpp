/*
 * Lays thumbnails out row by row in square cells on an opaque light grey sheet. Each one is scaled
 * to fill its cell by averaging the pixels under each cell pixel, then blended over the grey by
 * its alpha.
 */
#include "Thumbnailer/ContactSheet.h"

#include <algorithm>

namespace tools {

RgbaImage contactSheet(const std::vector<RgbaImage>& thumbnails, int columns, int cellSize) {
    const int count = static_cast<int>(thumbnails.size());
    // Rounds up: 7 thumbnails in 3 columns give (7 + 2) / 3 = 3 rows. An empty list still gives
    // one row, and columns must be above zero.
    const int rows = std::max(1, (count + columns - 1) / columns);
    RgbaImage sheet(columns * cellSize, rows * cellSize);
    for (size_t i = 0; i < sheet.pixels.size(); ++i) sheet.pixels[i] = (i % 4 == 3) ? 255 : 236;
    for (int n = 0; n < count; ++n) {
        const RgbaImage& thumbnail = thumbnails[static_cast<size_t>(n)];
        // An empty thumbnail keeps its place as a plain grey cell, so the later ones do not move
        // up.
        if (thumbnail.width <= 0) continue;
        const int originX = (n % columns) * cellSize;
        const int originY = (n / columns) * cellSize;
        for (int y = 0; y < cellSize; ++y) {
            for (int x = 0; x < cellSize; ++x) {
                // Box filter of the thumbnail pixels under this cell pixel.
                const int x0 = x * thumbnail.width / cellSize;
                // At least one source pixel is read even when enlarging: at 64 pixels into 128, x
                // = 0 would otherwise give the empty range 0 to 0.
                const int x1 = std::max(x0 + 1, (x + 1) * thumbnail.width / cellSize);
                const int y0 = y * thumbnail.height / cellSize;
                const int y1 = std::max(y0 + 1, (y + 1) * thumbnail.height / cellSize);
                float sum[4] = {0, 0, 0, 0};
                for (int ty = y0; ty < y1; ++ty)
                    for (int tx = x0; tx < x1; ++tx) {
                        const uint8_t* p = thumbnail.at(tx, ty);
                        const float alpha = p[3] / 255.0f;
                        // Weighting by alpha keeps the colour of transparent pixels out of the
                        // mean.
                        for (int c = 0; c < 3; ++c) sum[c] += p[c] * alpha;
                        sum[3] += alpha;
                    }
                const float area = static_cast<float>((x1 - x0) * (y1 - y0));
                uint8_t* out = sheet.at(originX + x, originY + y);
                // The share of the background still seen is 1 - coverage: black at half coverage
                // gives 236 * 0.5 = 118. The sheet's own alpha stays at 255.
                const float coverage = sum[3] / area;
                for (int c = 0; c < 3; ++c)
                    out[c] = static_cast<uint8_t>(
                        std::clamp(sum[c] / area + out[c] * (1.0f - coverage), 0.0f, 255.0f));
            }
        }
    }
    return sheet;
}

} // namespace tools
