#pragma once
// Draws the pictures of the sky dome and of the lens flare and writes them as WebP under
// "<data folder>/3D/": the clear sky, sun gradient, stars, sun disk and the ground and
// ambient colour strips as the engine draws them in code (so they can be made again from
// the sources at any time), and the three flare sprites, light shapes on black that the
// flare adds to the image.
//
// Deterministic; one thread.

#include <string>

#include "Platform/Image.h"

namespace tools {

// The flare sprites, RGB, `size` pixels square: a soft glow with a bright ring (drawn
// on the sun), a disk slightly brighter towards its rim, and a hexagon.
platform::Image flareHalo(int size = 128);
platform::Image flarePlainCircle(int size = 64);
platform::Image flareHexagon(int size = 64);

// Writes "3D/clear_sky.webp", "sun_gradient.webp", "stars2.webp", "sun_disk.webp",
// "clear_sky_base.webp", "sun_ambient_colors.webp", "flareHalo2.webp",
// "flarePlainCircle.webp" and "flareHexagone.webp". False, with the
// file in `error`, when one cannot be written.
bool generateSkyTextures(const std::string& dataFolder, std::string* error);

} // namespace tools
