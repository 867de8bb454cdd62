#pragma once
// Draws the catalogue materials' textures: a tileable colour picture per pattern (wood,
// planks, tiles, stone, fabric, leather, paint, metal, glass, wire mesh, grass, gravel),
// with a height field from which the normal map is made, and the browser thumbnail.
//
// Stateless functions; any thread.

#include <vector>

#include "Common/RgbaImage.h"
#include "DataGenerator/CatalogueMaterials.h"

namespace tools {

struct TextureSet {
    RgbaImage colour;
    // One height per pixel in [0, 1], same size as the colour.
    std::vector<float> height;
};

TextureSet drawTexture(const CatalogueMaterial& material);

// A tangent-space normal map (x right, y up, z out of the surface, each mapped from
// [-1, 1] to [0, 255]) of a tileable height field; `strength` scales the slopes.
RgbaImage normalMapFromHeight(const std::vector<float>& height, int size, float strength);

// The browser thumbnail: the texture scaled to `size` square and laid over a light grey
// where it is see-through (the catalogue shows it on any background).
RgbaImage materialThumbnail(const RgbaImage& texture, float opacity, int size);

} // namespace tools
