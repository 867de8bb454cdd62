/*
 * Turns a catalogue material into pictures: a tiling colour texture with its height field, a
 * normal map and a small preview. The material's pattern is first resolved to a function of (u, v)
 * that gives colour, alpha and height, and that function is then sampled once per pixel. Noise is
 * seeded from the material's id, so results repeat from run to run. The height field feeds the
 * normal map, and the finished colour texture feeds the preview, so the drawing step comes first.
 */
#include "DataGenerator/TextureGenerator.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "DataGenerator/Noise.h"

namespace tools {

namespace {

using Colour = math::Vector3<float>;

constexpr float kPi = 3.14159265f;

// What a pattern returns for one point. Values may stray outside 0 to 1, as drawTexture clamps
// them when it stores them.
struct Sample {
    Colour colour;
    float alpha = 1.0f;
    float height = 0.5f;
};

using Pattern = std::function<Sample(float u, float v)>;

// t is not clamped: outside 0 to 1 the result goes past a or b.
Colour mix(const Colour& a, const Colour& b, float t) {
    return a + (b - a) * t;
}

// The edges may be given in falling order, which reverses the ramp: with 0.25 and 0, x = 0 gives
// 1, 0.125 gives 0.5 and 0.25 gives 0. Equal edges would divide by zero.
float smoothstep(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

float fract(float x) {
    // floor, unlike a cast, rounds towards minus infinity, so -0.25 gives 0.75 and the pattern
    // continues evenly below zero.
    return x - std::floor(x);
}

// Distance from x to the nearest integer.
float distanceToLine(float x) {
    // For example 2.9 gives a fraction of 0.9 and so 0.1. The result is at most 0.5, halfway
    // between two lines.
    const float f = fract(x);
    return std::min(f, 1.0f - f);
}

uint8_t toByte(float value) {
    return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

// Grain running along v, for wood of any colour.
float woodGrain(float u, float v, float lines, uint32_t seed) {
    const float warp = 0.9f * fractalNoise(u, v, 4, 3, seed);
    // The noise bends the lines sideways. `lines` should be a whole number, otherwise the grain
    // does not meet itself at u = 0 and u = 1.
    const float ring = distanceToLine(u * lines + warp * 3.0f);
    // The counts 64 and 4 repeat the factors applied to u and v, as in the other valueNoise calls
    // here; change them in pairs. Many cells across and few along draw the fibres out along v.
    const float fibres = valueNoise(u * 64.0f, v * 4.0f, 64, 4, seed + 5u);
    return 0.75f * smoothstep(0.25f, 0.0f, ring) + 0.25f * fibres;
}

// A rectangular bond: `columns` x `rows` bricks, odd rows shifted by half a brick; the
// sample's position in its brick in [0, 1) and the brick's id.
struct Brick {
    float x;
    float y;
    int32_t id;
    float joint; // distance to the nearest joint in brick-height units
};

// Takes u and v in [0, 1). With `shifted`, use an even number of rows, so that the half-brick
// offset also alternates from the last row to the first when the texture repeats.
Brick brickAt(float u, float v, int columns, int rows, bool shifted) {
    const float row = v * static_cast<float>(rows);
    const int32_t r = static_cast<int32_t>(std::floor(row));
    float column = u * static_cast<float>(columns) + (shifted && (r % 2) ? 0.5f : 0.0f);
    // The modulo joins the two halves of a brick cut by the texture's edge. With 4 columns in an
    // odd row, u = 0.95 gives column 4.3 and wraps to 0, the same brick and id as u = 0.05 (column
    // 0.7). Without it the halves would get different shades.
    const int32_t c = static_cast<int32_t>(std::floor(column)) % columns;
    Brick brick;
    brick.x = fract(column);
    brick.y = fract(row);
    brick.id = r * columns + c;
    const float aspect = static_cast<float>(rows) / static_cast<float>(columns);
    brick.joint = std::min(std::min(brick.y, 1.0f - brick.y), std::min(brick.x, 1.0f - brick.x) / aspect);
    return brick;
}

Pattern patternOf(const CatalogueMaterial& m) {
    // Two materials with the same pattern and different ids get different noise. The lambdas below
    // capture by value, because they are called after this function has returned.
    const uint32_t seed = seedOf(m.id.c_str());
    const Colour base = m.base;
    const Colour accent = m.accent;
    switch (m.pattern) {
    case TexturePattern::Paint:
        return [=](float u, float v) {
            const float n = fractalNoise(u, v, 8, 4, seed);
            return Sample{base * (0.97f + 0.06f * n), 1.0f, n};
        };
    case TexturePattern::Wood:
        return [=](float u, float v) {
            const float g = woodGrain(u, v, 6.0f, seed);
            // The grain lines take the accent colour and, with height 1 - g, lie lower than the
            // wood between them.
            return Sample{mix(base, accent, g), 1.0f, 1.0f - g};
        };
    case TexturePattern::Planks:
        return [=](float u, float v) {
            // Four boards across, each cut in two lengths at a random place.
            const int32_t board = static_cast<int32_t>(u * 4.0f);
            // Shifts the whole board along v by its own amount, so that the cuts of neighbouring
            // boards do not line up. fract keeps the shift periodic.
            const float cut = latticeValue(board, 0, seed);
            const float along = fract(v + cut);
            // Numbers the pieces 0 to 7. For u = 0.6 (board 2), a cut of 0.3 and v = 0.9, `along`
            // is 0.2 and the piece is 4.
            const int32_t piece = board * 2 + (along < 0.5f ? 0 : 1);
            const float shade = 0.85f + 0.3f * latticeValue(piece, 1, seed);
            // The piece number changes the seed, so the grain breaks at a cut instead of running
            // on into the next piece.
            const float g = woodGrain(u, v, 12.0f, seed + static_cast<uint32_t>(piece));
            const float joint =
                std::min(distanceToLine(u * 4.0f) * 8.0f, distanceToLine(along * 2.0f) * 2.0f);
            // 0 in a joint and 1 on the wood. It darkens the joint to 60 per cent and also sinks
            // it in the height.
            const float groove = smoothstep(0.0f, 0.04f, joint);
            return Sample{mix(base * shade, accent, g) * (0.6f + 0.4f * groove), 1.0f,
                          groove * (0.9f + 0.1f * g)};
        };
    case TexturePattern::Chevron:
        return [=](float u, float v) {
            // Columns of slanted boards, the slant alternating from column to column.
            const float x = u * 4.0f;
            const int32_t column = static_cast<int32_t>(x);
            const float local = fract(x);
            // The slant makes the boards meet in a point. At the end of an even column the added
            // term is 0, as at the start of the odd one after it; at the end of the odd column it
            // is 1, as at the start of the next even one.
            const float slanted = v * 8.0f + ((column % 2) ? local : 1.0f - local);
            // `slanted` stays within 0 to 9, so 16 numbers per column keep the ids of two columns
            // apart.
            const int32_t piece = column * 16 + static_cast<int32_t>(std::floor(slanted));
            const float shade = 0.85f + 0.3f * latticeValue(piece & 0xFFFF, 2, seed);
            const float g = woodGrain(local * 0.25f, v, 8.0f, seed);
            const float joint = std::min(distanceToLine(x) * 6.0f, distanceToLine(slanted));
            const float groove = smoothstep(0.0f, 0.05f, joint);
            return Sample{mix(base * shade, accent, g) * (0.6f + 0.4f * groove), 1.0f, groove};
        };
    case TexturePattern::Tiles:
    case TexturePattern::Terracotta:
    case TexturePattern::Mosaic: {
        // The three patterns share one square grid and differ only in tiles per side and in how
        // much the shade varies from tile to tile.
        const int count = m.pattern == TexturePattern::Tiles        ? 4
                          : m.pattern == TexturePattern::Terracotta ? 3
                                                                    : 16;
        const float variation = m.pattern == TexturePattern::Mosaic       ? 0.45f
                                : m.pattern == TexturePattern::Terracotta ? 0.25f
                                                                          : 0.04f;
        return [=](float u, float v) {
            const Brick tile = brickAt(u, v, count, count, false);
            // Centred on 1, so variation does not change the average brightness: with 0.45 a
            // lattice value of 0 gives 0.775 and 1 gives 1.225.
            const float shade = 1.0f - variation * 0.5f + variation * latticeValue(tile.id, 3, seed);
            // The distance is a fraction of a tile here, as the tiles are square: up to 0.02 is
            // pure grout, from 0.05 on pure tile.
            const float grout = smoothstep(0.02f, 0.05f, tile.joint);
            const float n = fractalNoise(u, v, 8, 3, seed);
            const Colour face = base * (shade * (0.96f + 0.08f * n));
            return Sample{mix(accent, face, grout), 1.0f, 0.4f + 0.6f * grout};
        };
    }
    case TexturePattern::MetroTiles:
        return [=](float u, float v) {
            const Brick tile = brickAt(u, v, 4, 8, true);
            // The bevel keeps rising to 0.12, well after the grout has ended at 0.04, so the
            // tile's rim slopes in the height and is slightly darker.
            const float bevel = smoothstep(0.03f, 0.12f, tile.joint);
            const float grout = smoothstep(0.02f, 0.04f, tile.joint);
            const Colour face = base * (0.9f + 0.1f * bevel);
            return Sample{mix(accent, face, grout), 1.0f, 0.3f + 0.7f * bevel};
        };
    case TexturePattern::CementTiles:
        return [=](float u, float v) {
            const Brick tile = brickAt(u, v, 2, 2, false);
            const float dx = tile.x - 0.5f;
            const float dy = tile.y - 0.5f;
            // A ring and a four-pointed star on each tile.
            const float radius = std::sqrt(dx * dx + dy * dy);
            // A falling ramp on both sides of the circle of radius 0.32: full on the line, gone
            // 0.03 away from it.
            const float ring = smoothstep(0.03f, 0.0f, std::fabs(radius - 0.32f));
            // The sum bounds the star's length and the product pinches it towards the axes. (0.15,
            // 0.02) has sum 0.17 and product 0.003 and is inside; (0.1, 0.1) has product 0.01 and
            // is outside.
            const float star =
                (std::fabs(dx) + std::fabs(dy) < 0.22f && std::fabs(dx * dy) < 0.004f) ? 1.0f : 0.0f;
            // Small squares in the tile's corners; where four tiles meet they join into one.
            const float corner = (std::fabs(dx) > 0.42f && std::fabs(dy) > 0.42f) ? 1.0f : 0.0f;
            const float motif = std::max(std::max(ring, star), corner);
            const float grout = smoothstep(0.005f, 0.015f, tile.joint);
            const float n = fractalNoise(u, v, 16, 3, seed);
            // The joint is a darker base colour, since the accent is already used for the motif.
            return Sample{mix(base * 0.7f, mix(base, accent, motif) * (0.95f + 0.1f * n), grout), 1.0f,
                          grout};
        };
    case TexturePattern::Linen:
    case TexturePattern::Wool:
        return [=](float u, float v) {
            // 96 whole waves across the texture, so the threads meet at its edges.
            const float warp = 0.5f + 0.5f * std::sin(u * 2.0f * kPi * 96.0f);
            const float weft = 0.5f + 0.5f * std::sin(v * 2.0f * kPi * 96.0f);
            const float weave = 0.5f * (warp + weft);
            const float slub = fractalNoise(u, v, 16, 3, seed);
            float t = 0.35f * weave + 0.4f * slub;
            // For wool the blend is replaced: cells of a 128 by 128 grid above 0.6 become strong
            // flecks of accent, the others stay near the base. The height remains the weave for
            // both. Reading `m` here copies the material into the lambda, so it does not depend on
            // the caller's object.
            if (m.pattern == TexturePattern::Wool)
                t = latticeValue(static_cast<int32_t>(u * 128.0f), static_cast<int32_t>(v * 128.0f), seed) >
                            0.6f
                        ? 0.9f
                        : 0.3f * slub;
            return Sample{mix(base, accent, t), 1.0f, weave};
        };
    case TexturePattern::Velvet:
        return [=](float u, float v) {
            const float sheen = fractalNoise(u, v, 4, 4, seed);
            return Sample{mix(base, accent, sheen * 0.6f), 1.0f, sheen};
        };
    case TexturePattern::Leather:
        return [=](float u, float v) {
            // The id of the nearest cell is not needed, hence the null.
            const float pore = cellDistance(u, v, 48, seed, nullptr);
            const float crease = smoothstep(0.0f, 0.5f, pore);
            const float n = fractalNoise(u, v, 4, 3, seed + 3u);
            // The accent reaches at most 40 per cent, at the cell centres where `crease` is 0.
            return Sample{mix(accent, base, 0.6f + 0.4f * crease) * (0.9f + 0.2f * n), 1.0f, crease};
        };
    case TexturePattern::Ashlar:
        return [=](float u, float v) {
            const Brick block = brickAt(u, v, 2, 4, true);
            const float shade = 0.88f + 0.24f * latticeValue(block.id, 4, seed);
            const float n = fractalNoise(u, v, 8, 5, seed);
            // 0 in the mortar, 1 on the stone, so the joints take the accent and sink to height 0.
            const float mortar = smoothstep(0.02f, 0.06f, block.joint);
            return Sample{mix(accent, base * shade * (0.9f + 0.2f * n), mortar), 1.0f,
                          mortar * (0.8f + 0.2f * n)};
        };
    case TexturePattern::Slate:
        return [=](float u, float v) {
            const Brick slate = brickAt(u, v, 3, 4, true);
            // 8 cells along u against 64 along v give thin streaks along u, like split layers.
            const float layers = valueNoise(u * 8.0f, v * 64.0f, 8, 64, seed);
            const float shade = 0.85f + 0.3f * latticeValue(slate.id, 5, seed);
            const float edge = smoothstep(0.0f, 0.06f, slate.joint);
            // Height rises with the position in the slate from 0.7 to 1 and falls back at the next
            // row, which gives the relief of overlapping courses.
            return Sample{mix(accent, base * shade * (0.9f + 0.2f * layers), edge), 1.0f,
                          edge * (0.7f + 0.3f * slate.y)};
        };
    case TexturePattern::Marble:
        return [=](float u, float v) {
            const float turbulence = fractalNoise(u, v, 4, 5, seed);
            // A vein lies where the sine crosses zero. Going once across u or v adds 3 pi to the
            // angle, which at most flips the sine's sign, and the absolute value hides that, so
            // the veins meet at the edges. The noise makes them wander.
            const float vein = std::fabs(std::sin((u + v + 2.5f * turbulence) * kPi * 3.0f));
            const float line = smoothstep(0.12f, 0.0f, vein);
            // The constant height gives a flat normal map: the veins are colour only.
            return Sample{mix(base, accent, 0.7f * line), 1.0f, 0.5f};
        };
    case TexturePattern::Concrete:
    case TexturePattern::Plaster:
        return [=](float u, float v) {
            const float n = fractalNoise(u, v, 4, 6, seed);
            // Only plaster has trowel strokes. For concrete the term is 0, which limits its accent
            // to 0.8 and its height to 0.6 of the noise.
            const float strokes = m.pattern == TexturePattern::Plaster
                                      ? valueNoise(u * 6.0f, v * 24.0f, 6, 24, seed + 9u)
                                      : 0.0f;
            return Sample{mix(base, accent, 0.8f * n + 0.2f * strokes), 1.0f, 0.6f * n + 0.4f * strokes};
        };
    case TexturePattern::BrushedMetal:
        return [=](float u, float v) {
            // 256 cells across u and only 4 along v draw the noise out into fine lines along v.
            const float streak = valueNoise(u * 256.0f, v * 4.0f, 256, 4, seed);
            const float wide = fractalNoise(u, v, 2, 2, seed + 1u);
            return Sample{mix(base, accent, 0.5f * streak + 0.3f * wide), 1.0f, streak};
        };
    case TexturePattern::Iron:
        return [=](float u, float v) {
            const float n = fractalNoise(u, v, 8, 5, seed);
            // Only the noise peaks above 0.72 rust, which leaves isolated patches, and these take
            // at most half of the accent colour.
            const float rust = smoothstep(0.72f, 0.8f, fractalNoise(u, v, 16, 3, seed + 2u));
            return Sample{mix(base * (0.85f + 0.3f * n), accent, 0.5f * rust), 1.0f, n};
        };
    case TexturePattern::Glass:
        return [=](float u, float v) {
            const float n = fractalNoise(u, v, 2, 2, seed);
            // Alpha stays 1: the pane's transparency is not in the texture. materialThumbnail, for
            // one, takes it as a separate opacity.
            return Sample{mix(base, accent, n), 1.0f, 0.5f};
        };
    case TexturePattern::FrostedGlass:
        return [=](float u, float v) {
            const float n = valueNoise(u * 64.0f, v * 64.0f, 64, 64, seed);
            return Sample{mix(base, accent, n), 1.0f, n};
        };
    case TexturePattern::DiamondMesh:
        return [=](float u, float v) {
            // The sum and the difference of u and v give two crossing families of diagonals; the
            // whole factor 4 lets them continue across the edges.
            const float a = distanceToLine((u + v) * 4.0f);
            const float b = distanceToLine((u - v) * 4.0f);
            // Alpha is either 0 or 1, so the holes are cut out, not blended.
            const float wire = std::min(a, b) < 0.045f ? 1.0f : 0.0f;
            // The factor is 1 on the wire's centre line and 0.85 at its edge. Further out it drops
            // below zero, which becomes black when stored, under an alpha of 0.
            return Sample{base * (0.85f + 0.15f * (1.0f - std::min(a, b) / 0.045f)), wire, wire};
        };
    case TexturePattern::WeldedMesh:
        return [=](float u, float v) {
            // The limit is a share of a mesh opening: 0.03 is 0.0075 of the texture in u, with 4
            // openings, and 0.015 in v, with 2.
            const float d = std::min(distanceToLine(u * 4.0f), distanceToLine(v * 2.0f));
            const float wire = d < 0.03f ? 1.0f : 0.0f;
            return Sample{base * (0.85f + 0.15f * (1.0f - d / 0.03f)), wire, wire};
        };
    case TexturePattern::Grass:
        return [=](float u, float v) {
            const float patches = fractalNoise(u, v, 4, 4, seed);
            // Cells four times finer across u than along v give upright strokes, which also form
            // the height.
            const float blades = valueNoise(u * 128.0f, v * 32.0f, 128, 32, seed + 4u);
            return Sample{mix(accent, base, 0.5f * patches + 0.5f * blades), 1.0f, blades};
        };
    case TexturePattern::Gravel:
        return [=](float u, float v) {
            int32_t cell = 0;
            const float d = cellDistance(u, v, 24, seed, &cell);
            // A falling ramp: full pebble up to 0.2 from the cell's centre, none beyond 0.55,
            // where the dark accent shows as the gap.
            const float pebble = smoothstep(0.55f, 0.2f, d);
            const float shade = 0.8f + 0.4f * latticeValue(cell, 6, seed);
            // The factor 1 - 0.5 * d lowers the pebble away from its centre, so it is rounded
            // rather than flat.
            return Sample{mix(accent * 0.6f, base * shade, pebble), 1.0f, pebble * (1.0f - 0.5f * d)};
        };
    }
    // Reached only by a pattern value that has no case above: plain base colour, opaque, flat.
    return [=](float, float) { return Sample{base, 1.0f, 0.5f}; };
}

} // namespace

TextureSet drawTexture(const CatalogueMaterial& material) {
    const int size = material.textureSize;
    // Built once, before the loops, as the seed and the choice of pattern are the same for all
    // pixels.
    const Pattern pattern = patternOf(material);
    TextureSet set;
    set.colour = RgbaImage(size, size);
    // One float per pixel, row by row. The cast comes before the product so that it is computed in
    // size_t, not int.
    set.height.resize(static_cast<size_t>(size) * size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Sampling at pixel centres keeps u and v strictly between 0 and 1, so that casts such
            // as u * 4 to a board number stay at 3 or less.
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size);
            const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(size);
            const Sample s = pattern(u, v);
            uint8_t* p = set.colour.at(x, y);
            p[0] = toByte(s.colour.x);
            p[1] = toByte(s.colour.y);
            p[2] = toByte(s.colour.z);
            p[3] = toByte(s.alpha);
            set.height[static_cast<size_t>(y) * size + x] = std::clamp(s.height, 0.0f, 1.0f);
        }
    }
    return set;
}

RgbaImage normalMapFromHeight(const std::vector<float>& height, int size, float strength) {
    RgbaImage map(size, size);
    const auto h = [&](int x, int y) {
        // Neighbours wrap around, so the normals also match where the texture repeats. Adding
        // `size` first is needed because % keeps the sign: for -1 and 256 it gives 255.
        return height[static_cast<size_t>((y + size) % size) * size + static_cast<size_t>((x + size) % size)];
    };
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Rows run top to bottom while the texture's v runs up: the y slope is negated.
            const float dx = (h(x + 1, y) - h(x - 1, y)) * strength;
            const float dy = (h(x, y - 1) - h(x, y + 1)) * strength;
            // The normal leans away from rising height. Its z of 1 before scaling means the length
            // on the next line cannot be zero; a larger `strength` tilts it more.
            Colour n{-dx, -dy, 1.0f};
            n = n * (1.0f / std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z));
            uint8_t* p = map.at(x, y);
            // Maps -1..1 to 0..1. Flat ground is stored as 128, 128, 255; a dx of 1 gives x =
            // -0.707 and z = 0.707, stored as 37 and 218.
            p[0] = toByte(0.5f + 0.5f * n.x);
            p[1] = toByte(0.5f + 0.5f * n.y);
            p[2] = toByte(0.5f + 0.5f * n.z);
            p[3] = 255;
        }
    }
    return map;
}

RgbaImage materialThumbnail(const RgbaImage& texture, float opacity, int size) {
    RgbaImage thumbnail(size, size);
    const float background = 0.85f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Box filter over the texture pixels this thumbnail pixel covers.
            const int x0 = x * texture.width / size;
            // At least one pixel is taken, so a texture smaller than the thumbnail still works: 32
            // pixels into 64 gives for x = 4 the range 2 to 2, widened to 3. Reducing 256 to 64
            // averages pixels 4 to 7 for x = 1.
            const int x1 = std::max(x0 + 1, (x + 1) * texture.width / size);
            const int y0 = y * texture.height / size;
            const int y1 = std::max(y0 + 1, (y + 1) * texture.height / size);
            float sum[4] = {0, 0, 0, 0};
            for (int ty = y0; ty < y1; ++ty)
                for (int tx = x0; tx < x1; ++tx)
                    for (int c = 0; c < 4; ++c) sum[c] += texture.at(tx, ty)[c] / 255.0f;
            const float count = static_cast<float>((x1 - x0) * (y1 - y0));
            // The mean coverage of the texture, for example of a wire mesh, multiplied by the
            // material's own opacity.
            const float alpha = sum[3] / count * opacity;
            uint8_t* p = thumbnail.at(x, y);
            // Blends over a light grey. A mean colour of 0.5 with alpha 0.4 gives 0.2 + 0.51 =
            // 0.71.
            for (int c = 0; c < 3; ++c) p[c] = toByte(sum[c] / count * alpha + background * (1.0f - alpha));
            // The background is already blended in, so the preview itself is opaque.
            p[3] = 255;
        }
    }
    return thumbnail;
}

} // namespace tools
