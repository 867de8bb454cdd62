#pragma once
// The pictures the sky dome draws with, drawn by code so that the shipped ones can be
// made again at any time (the data generator saves them as WebP under "3D/"):
// - the clear sky: u is the sun's depth (0 with the sun at the zenith, 0.5 on the
//   horizon, 1 at the nadir), v the elevation on the dome (0 at the horizon); blue by
//   day, orange-red around sunset, dark at night;
// - the sun gradient: the glow around the sun on the same sun-depth axis, bright by day,
//   warm at sunset, none at night;
// - the stars: scattered white points from a fixed-seed generator on black;
// - the sun disk: a soft white disk in the red channel;
// - two colour strips of one row on the same sun-depth axis, read by the day-time
//   simulation: the ground colour ("clear_sky_base") and the scene's ambient light
//   ("sun_ambient_colors"). Pixel x of a strip of width W holds the colour at depth
//   x / (W − 1), the way the simulation reads it, so both ends are exact.

#include "Platform/Image.h"

namespace engine3D::skyTextures {

platform::Image clearSky(int width = 64, int height = 32);
platform::Image sunGradient(int width = 64, int height = 32);
platform::Image stars(int size = 256);
platform::Image sunDisk(int size = 64);
// As many colours as the clear sky is wide.
platform::Image groundColours(int width = 64);
platform::Image ambientColours(int width = 64);

} // namespace engine3D::skyTextures
