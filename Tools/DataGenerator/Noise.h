#pragma once
// Tileable value noise for the procedural textures: a lattice of pseudo-random values
// that wraps at the given period, smoothly interpolated, and sums of octaves of it.
// Deterministic for a seed, so that every build draws the same textures.
//
// Stateless functions; any thread.

#include <cstdint>

namespace tools {

// A pseudo-random value in [0, 1) for integer coordinates and a seed.
float latticeValue(int32_t x, int32_t y, uint32_t seed);

// Smooth noise in [0, 1) at (x, y), whose lattice repeats every `periodX` cells along x
// and `periodY` along y (so a texture that many cells across tiles without a seam).
float valueNoise(float x, float y, int32_t periodX, int32_t periodY, uint32_t seed);

// `octaves` layers of valueNoise, each of twice the frequency and half the weight of
// the previous one, normalised to [0, 1). (u, v) in [0, 1) spans the tile once;
// `baseCells` is the lattice size of the first layer.
float fractalNoise(float u, float v, int32_t baseCells, int octaves, uint32_t seed);

// Distance from (u, v) in [0, 1) to the nearest of `cells` x `cells` jittered points
// (one per cell, wrapping), in cell units, and the id of that point's cell.
float cellDistance(float u, float v, int32_t cells, uint32_t seed, int32_t* cellId);

// A seed from a name.
uint32_t seedOf(const char* name);

} // namespace tools
