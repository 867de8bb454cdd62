/*
 * Hashes lattice points into repeatable pseudo-random values, which valueNoise blends,
 * fractalNoise sums over octaves and cellDistance uses to jitter points. Coordinates are wrapped
 * before hashing, so opposite tile edges read the same values.
 */
#include "DataGenerator/Noise.h"

#include <cmath>

namespace tools {

namespace {

// C++ remainders keep the sign of the value: -1 with period 4 gives -1, corrected to 3. The period
// must be positive.
int32_t wrap(int32_t value, int32_t period) {
    const int32_t r = value % period;
    return r < 0 ? r + period : r;
}

// Zero slope at 0 and 1 hides the cell borders.
float smooth(float t) {
    return t * t * (3.0f - 2.0f * t);
}

} // namespace

float latticeValue(int32_t x, int32_t y, uint32_t seed) {
    uint32_t h =
        static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // A float holds 24 bits exactly, so the result never rounds up to 1.
    return static_cast<float>(h & 0xFFFFFFu) / 16777216.0f;
}

float valueNoise(float x, float y, int32_t periodX, int32_t periodY, uint32_t seed) {
    const float fx = std::floor(x);
    const float fy = std::floor(y);
    const int32_t x0 = static_cast<int32_t>(fx);
    const int32_t y0 = static_cast<int32_t>(fy);
    const float tx = smooth(x - fx);
    const float ty = smooth(y - fy);
    const auto at = [&](int32_t i, int32_t j) {
        return latticeValue(wrap(i, periodX), wrap(j, periodY), seed);
    };
    const float top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * tx;
    const float bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * tx;
    return top + (bottom - top) * ty;
}

// Needs at least one octave, or the division is 0 / 0. Three octaves weigh 1 + 0.5 + 0.25 = 1.75.
float fractalNoise(float u, float v, int32_t baseCells, int octaves, uint32_t seed) {
    float sum = 0.0f;
    float weight = 1.0f;
    float total = 0.0f;
    int32_t cells = baseCells;
    for (int o = 0; o < octaves; ++o) {
        sum += weight * valueNoise(u * static_cast<float>(cells), v * static_cast<float>(cells), cells, cells,
                                   seed + 97u * static_cast<uint32_t>(o));
        total += weight;
        weight *= 0.5f;
        cells *= 2;
    }
    return sum / total;
}

float cellDistance(float u, float v, int32_t cells, uint32_t seed, int32_t* cellId) {
    const float x = u * static_cast<float>(cells);
    const float y = v * static_cast<float>(cells);
    const int32_t cx = static_cast<int32_t>(std::floor(x));
    const int32_t cy = static_cast<int32_t>(std::floor(y));
    float best = 1e9f;
    for (int32_t j = cy - 1; j <= cy + 1; ++j) {
        for (int32_t i = cx - 1; i <= cx + 1; ++i) {
            const int32_t wi = wrap(i, cells);
            const int32_t wj = wrap(j, cells);
            // The hash takes the wrapped cell but the position keeps the unwrapped one, so
            // distances stay right across the seam.
            const float px = static_cast<float>(i) + 0.15f + 0.7f * latticeValue(wi, wj, seed);
            const float py = static_cast<float>(j) + 0.15f + 0.7f * latticeValue(wi, wj, seed + 1u);
            const float d = std::sqrt((px - x) * (px - x) + (py - y) * (py - y));
            if (d < best) {
                best = d;
                if (cellId) *cellId = wj * cells + wi;
            }
        }
    }
    return best;
}

// 32-bit FNV-1a over the bytes.
uint32_t seedOf(const char* name) {
    uint32_t h = 2166136261u;
    for (const char* c = name; *c; ++c) h = (h ^ static_cast<unsigned char>(*c)) * 16777619u;
    return h;
}

} // namespace tools
